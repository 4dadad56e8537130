#pragma once

#include "app/commands/ExitCode.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace cli {

// One lumetra-cli command: its name, its options, its help and its run. The dispatcher parses the
// command line, refuses options the command does not own, and hands it the rest.
class Command {
public:
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const QString& name() const { return m_name; }
    // What it does, in a few words, for the list of commands.
    const QString& summary() const { return m_summary; }
    // Its usage forms after "lumetra-cli", required arguments only; the first one is listed.
    const QStringList& usage() const { return m_usage; }
    const QList<QCommandLineOption>& options() const { return m_options; }

    // What `lumetra-cli help NAME` prints: usage, description, its own options and arguments.
    QString helpText() const;

    // parsed holds this command's options (no other is set); arguments are the positional
    // arguments after the command's name.
    virtual ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const = 0;

protected:
    struct Argument {
        QString name;
        QString description;
    };

    Command(QString name, QString summary, QStringList usage, QString description);
    void addOption(const QCommandLineOption& option) { m_options.append(option); }
    void addOptions(const QList<QCommandLineOption>& options) { m_options.append(options); }
    void addArgument(const QString& name, const QString& description) {
        m_arguments.append({name, description});
    }

private:
    QString m_name;
    QString m_summary;
    QStringList m_usage;
    QString m_description;
    QList<QCommandLineOption> m_options;
    QList<Argument> m_arguments;
};

} // namespace cli
