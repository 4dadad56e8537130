#pragma once

#include "app/commands/Command.h"

namespace cli {

// replace BASE REMEASURED --spectral-out S --lab-out L: the patches measured again put in place of
// theirs, each named with how far it moved.
class ReplaceCommand : public Command {
public:
    ReplaceCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    QCommandLineOption m_spectralOut;
    QCommandLineOption m_labOut;
};

} // namespace cli
