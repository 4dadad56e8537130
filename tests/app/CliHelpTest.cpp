// lumetra-cli's help: the list of commands, and each command's own usage and options.

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "CliTestSupport.h"

namespace {

// Checks lumetra-cli's help: the program help, help COMMAND and COMMAND --help, and the manual
// page source under share/man. kCommands is the one table of command names, usage lines and long
// option names; the program help's command list and the manual page's command headings are both
// compared with its order, and each command's Options section with its option list. optionNames
// pulls the long option names out of any help text, so those comparisons ignore descriptions and
// spacing. A usage error must end with the kUsageEnd line on stderr and exit 2.
const QString kUsageEnd = QStringLiteral("Try 'lumetra-cli --help' for more information.\n");

// The long names in a help text's "Options:" section, in order.
QStringList optionNames(const QString& help) {
    // The section runs from the Options heading to the first blank line, so the Arguments section
    // after it is left out.
    const qsizetype start = help.indexOf(QStringLiteral("\nOptions:\n"));
    EXPECT_GE(start, 0) << help.toStdString();
    const QString section = help.mid(start).section(QStringLiteral("\n\n"), 0, 0);
    QStringList names;
    // Matches lines that start with two spaces, then any short forms such as '-h, ', then the long
    // name: '  -h, --help     Displays this help.' yields help and '  --kind <kind>  ...' yields
    // kind.
    static const QRegularExpression option(QStringLiteral("^  (?:-\\S, )*--([a-z-]+)"),
                                           QRegularExpression::MultilineOption);
    for (auto it = option.globalMatch(section); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

struct CommandRow {
    const char* name;
    QString usage; // the first lines, up to the description
    QStringList options;
};

// This order is the order the program help must list the commands and the manual page must give
// its headings; each options list is compared whole and in order.
const CommandRow kCommands[] = {
    {"scan", "Usage: lumetra-cli scan FILE [options]\n", {"kind", "help"}},
    {"smooth",
     "Usage: lumetra-cli smooth --spectral FILE --lab FILE -o OUT [options]\n",
     {"spectral", "lab", "unscrambled", "swatch-dir", "output", "force", "help"}},
    {"spec", "Usage: lumetra-cli spec FILE -o OUT [options]\n", {"output", "force", "help"}},
    {"check",
     "Usage: lumetra-cli check --spectral FILE --lab FILE [options]\n"
     "   or: lumetra-cli check --optimized FILE [options]\n",
     {"spectral", "lab", "unscrambled", "swatch-dir", "optimized", "format", "condition", "report", "help"}},
    {"convert", "Usage: lumetra-cli convert EXPORT --spectral-out FILE --lab-out FILE [options]\n",
     {"spectral-out", "lab-out", "format", "swatch-dir", "unscrambled", "help"}},
    {"average", "Usage: lumetra-cli average IN1 IN2 [IN3 ...] --spectral-out FILE --lab-out FILE [options]\n",
     {"spectral-out", "lab-out", "report", "help"}},
    {"replace", "Usage: lumetra-cli replace BASE REMEASURED --spectral-out FILE --lab-out FILE [options]\n",
     {"spectral-out", "lab-out", "help"}},
};

} // namespace

// help COMMAND and COMMAND --help print the same text: the command's usage and its own options only.
TEST(CliHelp, EachCommandShowsItsOwnUsageAndOptions) {
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE(row.name);
        const CliRun help = runCli({"help", row.name});
        EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
        EXPECT_EQ(help.err, "");
        EXPECT_TRUE(help.out.startsWith(row.usage)) << help.out.toStdString();
        EXPECT_EQ(optionNames(help.out), row.options);

        // Whatever else is on the line, --help asks for the help and runs nothing.
        for (const QStringList& args : {QStringList{row.name, "--help"}, QStringList{row.name, "-h"},
                                        QStringList{"--help", row.name, "no-such-file.txt"}}) {
            const CliRun asked = runCli(args);
            EXPECT_EQ(asked.exitCode, 0) << args.join(' ').toStdString();
            EXPECT_EQ(asked.out, help.out) << args.join(' ').toStdString();
            EXPECT_EQ(asked.err, "");
        }
    }
}

TEST(CliHelp, ScanHelpInFull) {
    const CliRun r = runCli({"help", "scan"});
    EXPECT_EQ(r.out, "Usage: lumetra-cli scan FILE [options]\n"
                     "Imports FILE as the window does and prints its counts: begin, end, patches\n"
                     "and columns. A rejected file gives the window's message and a detail line.\n"
                     "\n"
                     "Options:\n"
                     "  --kind <kind>  Kind of file: spectral, lab or optimized (default).\n"
                     "  -h, --help     Displays this help.\n"
                     "\n"
                     "Arguments:\n"
                     "  FILE           The CGATS file to check.\n");
}

// --help and help alone list every command on one line of its own, and none of their options.
TEST(CliHelp, ProgramHelpListsTheCommands) {
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: lumetra-cli COMMAND [options]\n"
                                    "   or: lumetra-cli help [COMMAND]\n"))
        << help.out.toStdString();
    const QString list =
        help.out.section(QStringLiteral("\nCommands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList listed;
    // Command lines are indented by two spaces, so splitting '  scan  ...' on spaces gives two
    // empty fields and the name as the third.
    for (const QString& line : list.split(u'\n'))
        listed.append(line.section(u' ', 2, 2));
    QStringList expected;
    for (const CommandRow& row : kCommands)
        expected.append(row.name);
    EXPECT_EQ(listed, expected) << list.toStdString();
    EXPECT_EQ(optionNames(help.out), QStringList({"help", "help-all", "version"}));

    // help alone, help help, -h, and --help after an unknown command all give the program help
    // with exit 0.
    for (const QStringList& args : {QStringList{"help"}, QStringList{"help", "help"}, QStringList{"-h"},
                                    QStringList{"frobnicate", "--help"}}) {
        const CliRun same = runCli(args);
        EXPECT_EQ(same.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_EQ(same.out, help.out) << args.join(' ').toStdString();
    }
}

TEST(CliHelp, HelpForNoSuchCommandIsAUsageError) {
    // Each usage error prints one message and the try-help line on stderr and nothing on stdout,
    // with exit 2; an option without its value gets the parser's own message.
    struct Row {
        QStringList args;
        QString err;
    } rows[] = {
        {{"help", "nosuch"}, "lumetra-cli: unknown command 'nosuch'\n" + kUsageEnd},
        {{"help", "scan", "spec"}, "lumetra-cli: help takes one COMMAND\n" + kUsageEnd},
        {{"help", "--kind"}, "lumetra-cli: Missing value after '--kind'.\n" + kUsageEnd},
    };
    for (const Row& row : rows) {
        const CliRun r = runCli(row.args);
        EXPECT_EQ(r.exitCode, 2) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.err, row.err);
        EXPECT_EQ(r.out, "");
    }
}

// The manual page takes the program's --help as it is, but each command and its options are
// written in share/man/lumetra-cli.h2m: one left out there would be missing from the page.
TEST(CliHelp, ManualPageDescribesEveryCommandsOptions) {
    QFile file(QStringLiteral(LUMETRA_SOURCE_DIR "/share/man/lumetra-cli.h2m"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    // The commands part runs from the [COMMANDS] heading to the next line that starts with '['.
    const QString commands =
        page.section(QStringLiteral("\n[COMMANDS]\n"), 1).section(QStringLiteral("\n["), 0, 0);
    QStringList described;
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE(row.name);
        const QString section =
            commands.section(QStringLiteral(".SS %1\n").arg(row.name), 1).section(".SS ", 0, 0);
        EXPECT_FALSE(section.isEmpty());
        for (const QString& option : row.options) {
            if (option == QLatin1String("help"))
                continue;
            // The option is copied first because replace edits in place; swatch-dir becomes
            // \fB\-\-swatch\-dir\fR, the bold roff form with every hyphen escaped.
            const QString roff = QStringLiteral("\\fB\\-\\-%1\\fR").arg(QString(option).replace(u'-', "\\-"));
            EXPECT_TRUE(section.contains(roff)) << roff.toStdString();
        }
    }
    static const QRegularExpression heading(QStringLiteral("^\\.SS (\\S+)$"),
                                            QRegularExpression::MultilineOption);
    // The headings are compared in order as well, so a command missing from the table or one out
    // of place fails.
    for (auto it = heading.globalMatch(commands); it.hasNext();)
        described.append(it.next().captured(1));
    QStringList expected;
    for (const CommandRow& row : kCommands)
        expected.append(row.name);
    EXPECT_EQ(described, expected);
}
