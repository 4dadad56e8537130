#pragma once

#include "app/commands/Command.h"

namespace cli {

// convert EXPORT --spectral-out S --lab-out L: an instrument's export as the road's spectral and
// L*a*b* files, with what was recognised and changed.
class ConvertCommand : public Command {
public:
    ConvertCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    QCommandLineOption m_spectralOut;
    QCommandLineOption m_labOut;
    QCommandLineOption m_format;
    QCommandLineOption m_swatchDir;
    QCommandLineOption m_unscrambled;
};

} // namespace cli
