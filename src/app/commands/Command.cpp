/*
 * Base class of the cli commands. It keeps a command's name, summary, usage forms and description,
 * and builds its help from a throwaway QCommandLineParser given the registered options and
 * arguments. Qt's single usage line is replaced with one line per usage form.
 */
#include "app/commands/Command.h"

#include <QCommandLineParser>

#include <utility>

namespace cli {

Command::Command(QString name, QString summary, QStringList usage, QString description)
    : m_name(std::move(name)), m_summary(std::move(summary)), m_usage(std::move(usage)),
      m_description(std::move(description)) {}

QString Command::helpText() const {
    QCommandLineParser parser;
    parser.setApplicationDescription(m_description);
    parser.addOptions(m_options);
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help.")));
    for (const Argument& argument : m_arguments)
        parser.addPositionalArgument(argument.name, argument.description);
    // Qt's usage line names the program as it was started and no command: ours replaces it.
    QString text = parser.helpText();
    // Drops Qt's first line, its usage line. Without a newline, indexOf gives -1 and nothing is
    // removed.
    text.remove(0, text.indexOf(u'\n') + 1);
    QString usage;
    // For check, this gives "Usage: lumetra-cli check --spectral FILE --lab FILE [options]" and
    // then "   or: lumetra-cli check --optimized FILE [options]".
    for (const QString& form : m_usage)
        usage += (usage.isEmpty() ? QStringLiteral("Usage: ") : QStringLiteral("   or: ")) +
                 QStringLiteral("lumetra-cli %1 [options]\n").arg(form);
    return usage + text;
}

} // namespace cli
