/*
 * Builds the list of commands, parses the command line once with every command's options, and
 * sends the run to help, version or one command. RunCommandLine parses with the options of all
 * commands, so an option given to the wrong command is recognised. It then refuses any set option
 * the chosen command does not own. Otherwise it passes the parser and the remaining positional
 * arguments to that command's run. printHelp and overview build the help texts from each command's
 * usage, summary and helpText.
 */
#include "app/commands/CommandLine.h"

#include "app/commands/AverageCommand.h"
#include "app/commands/CheckCommand.h"
#include "app/commands/ConvertCommand.h"
#include "app/commands/Console.h"
#include "app/commands/ReplaceCommand.h"
#include "app/commands/ScanCommand.h"
#include "app/commands/SmoothCommand.h"
#include "app/commands/SpecCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace cli {

namespace {

using Commands = std::vector<std::unique_ptr<Command>>;

// Used both as the name of the help command and as a help topic, so `help help` gives the
// program's help.
const QString kHelp = QStringLiteral("help");

// Two options count as the same only when their whole list of names matches. An option declared by
// several commands is therefore one option here.
bool hasOption(const QList<QCommandLineOption>& options, const QCommandLineOption& option) {
    return std::any_of(options.begin(), options.end(),
                       [&](const QCommandLineOption& o) { return o.names() == option.names(); });
}

// The options of all commands, each once: the command line is parsed with all of them, so that one
// given to the wrong command is named as such rather than as unknown.
QList<QCommandLineOption> allOptions(const Commands& commands) {
    // Duplicates are skipped because QCommandLineParser refuses an option whose name is already
    // added. The first command in AllCommands order to declare a name keeps its description and
    // value name.
    QList<QCommandLineOption> all;
    for (const auto& command : commands)
        for (const QCommandLineOption& option : command->options())
            if (!hasOption(all, option))
                all.append(option);
    return all;
}

// Exact, case-sensitive match on the name; nullptr when no command has it.
const Command* findCommand(const Commands& commands, const QString& name) {
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [&](const auto& command) { return command->name() == name; });
    return found == commands.end() ? nullptr : found->get();
}

// The program's own help: how to ask for a command's, and each command on one line.
QString overview(const Commands& commands) {
    // The longest first usage form sets the column width, and every usage is left-aligned and
    // padded with spaces to it, so the summaries line up. Each command must have at least one
    // usage form, since constFirst is taken unchecked.
    qsizetype width = 0;
    for (const auto& command : commands)
        width = std::max(width, command->usage().constFirst().size());
    QString list;
    for (const auto& command : commands)
        list += QStringLiteral("  %1  %2\n")
                    .arg(command->usage().constFirst(), -int(width), u' ')
                    .arg(command->summary());
    // A parser used only for its generated text: the description plus the -h/--help and
    // -v/--version lines.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Imports CGATS measurement files and builds smoothing and spec files without a window.\n\n"
            "Commands:\n") +
        list +
        QStringLiteral("\n'lumetra-cli help COMMAND' or 'lumetra-cli COMMAND --help' shows the options of a\n"
                       "command. OUT may be - for standard output. Exit status: 0 clean, 1 an input was\n"
                       "rejected, the build stopped or the output could not be written, 2 usage, 3 written\n"
                       "but rows were left out, 4 check found warnings only, or convert, average or replace\n"
                       "wrote their files with warnings, 5 the check found errors."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Qt's first line is "Usage: <program> [options]"; everything up to and including the first
    // line break is cut.
    QString text = parser.helpText();
    // Qt's usage line names the program as it was started; ours names the commands.
    text.remove(0, text.indexOf(u'\n') + 1);
    return QStringLiteral("Usage: lumetra-cli COMMAND [options]\n"
                          "   or: lumetra-cli help [COMMAND]\n") +
           text;
}

// `help`, `help COMMAND`, `--help` and `COMMAND --help`. An unknown command after --help gets the
// program's help, as it always did; after `help` it is a usage error.
ExitCode printHelp(const Commands& commands, const QStringList& args) {
    // After `help` the topic is everything that follows. After --help it is only the first
    // positional, so `convert --help x` still shows convert's help.
    const bool helpCommand = args.value(0) == kHelp;
    const QStringList topic = helpCommand ? args.mid(1) : args.mid(0, 1);
    if (helpCommand && topic.size() > 1)
        return UsageError(QStringLiteral("help takes one COMMAND"));
    // `--help` alone, `help` alone and `help help` all print the program's help.
    if (topic.isEmpty() || topic.constFirst() == kHelp) {
        PrintOut(overview(commands));
        return ExitCode::Ok;
    }
    if (const Command* command = findCommand(commands, topic.constFirst())) {
        PrintOut(command->helpText());
        return ExitCode::Ok;
    }
    if (helpCommand)
        return UsageError(QStringLiteral("unknown command '%1'").arg(topic.constFirst()));
    // Only the --help form gets here with an unknown name: it prints the program's help and ends
    // with Ok.
    PrintOut(overview(commands));
    return ExitCode::Ok;
}

} // namespace

// The order here is the order of the help list, and it decides which copy of a shared option
// allOptions keeps.
Commands AllCommands() {
    Commands commands;
    commands.push_back(std::make_unique<ScanCommand>());
    commands.push_back(std::make_unique<SmoothCommand>());
    commands.push_back(std::make_unique<SpecCommand>());
    commands.push_back(std::make_unique<CheckCommand>());
    commands.push_back(std::make_unique<ConvertCommand>());
    commands.push_back(std::make_unique<AverageCommand>());
    commands.push_back(std::make_unique<ReplaceCommand>());
    return commands;
}

ExitCode RunCommandLine(const QStringList& arguments) {
    const Commands commands = AllCommands();
    QCommandLineParser parser;
    // Help and version are added before the commands' options, so a command option may not reuse
    // their names.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QList<QCommandLineOption> options = allOptions(commands);
    parser.addOptions(options);
    // parse, unlike process, does not exit the program. An unknown option or a missing value
    // becomes a usage error here.
    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    // The command's name comes first among these.
    const QStringList args = parser.positionalArguments();
    // --help is checked before anything else, so it wins wherever it appears, even after a command
    // that does not exist.
    if (parser.isSet(help))
        return printHelp(commands, args);
    if (parser.isSet(version)) {
        PrintOut(QStringLiteral("lumetra-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return ExitCode::Ok;
    }
    if (args.value(0) == kHelp)
        return printHelp(commands, args);
    if (args.isEmpty())
        return UsageError(QStringLiteral("no command given"));
    const Command* command = findCommand(commands, args.constFirst());
    if (!command)
        return UsageError(QStringLiteral("unknown command '%1'").arg(args.constFirst()));
    // Every option the command does not own must be unset. The message names the option by the
    // last of its names.
    for (const QCommandLineOption& option : options)
        if (parser.isSet(option) && !hasOption(command->options(), option))
            return UsageError(QStringLiteral("option --%1 does not apply to %2")
                                  .arg(option.names().constLast(), command->name()));
    // The command's name is dropped; the command sees only what follows it.
    return command->run(parser, args.mid(1));
}

} // namespace cli
