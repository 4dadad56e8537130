#pragma once

#include "app/commands/BuildSteps.h"
#include "app/commands/Command.h"
#include "app/commands/Inputs.h"

namespace cli {

// smooth --spectral FILE --lab FILE -o OUT: the smoothing file, built as the window builds it.
class SmoothCommand : public Command {
public:
    SmoothCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    PairOptions m_pair;
    BuildOptions m_build;
};

} // namespace cli
