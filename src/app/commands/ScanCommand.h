#pragma once

#include "app/commands/Command.h"

namespace cli {

// scan FILE [--kind spectral|lab|optimized]: imports one file as the window would and prints the
// counts it shows.
class ScanCommand : public Command {
public:
    ScanCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    QCommandLineOption m_kind;
};

} // namespace cli
