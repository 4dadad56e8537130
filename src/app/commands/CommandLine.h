#pragma once

#include "app/commands/ExitCode.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace cli {

class Command;

// Every command lumetra-cli knows, in the order its help lists them. A new command is a Command
// in a file of its own and a line here; its options also go in the manual page
// (share/man/lumetra-cli.h2m) and in the table of tests/app/CliHelpTest.cpp, which holds the two
// together.
std::vector<std::unique_ptr<Command>> AllCommands();

// Runs lumetra-cli on its arguments (the program first): --help, --version, `help [COMMAND]`, or
// the command named first, given only the options it owns.
ExitCode RunCommandLine(const QStringList& arguments);

} // namespace cli
