#pragma once

#include "app/commands/BuildSteps.h"
#include "app/commands/Command.h"

namespace cli {

// spec FILE -o OUT: the spec file from an optimized file, built as the window builds it.
class SpecCommand : public Command {
public:
    SpecCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    BuildOptions m_build;
};

} // namespace cli
