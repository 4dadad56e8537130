#pragma once

#include "app/commands/ExitCode.h"
#include "builders/Build.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>

class HeadlessToolkit;
class QCommandLineParser;

namespace preflight {
struct PreflightReport;
}

// What smooth and spec share after their inputs are read: the preflight gate, the builder run
// and where the document goes.
namespace cli {

// Where the built document goes: the named file, or standard output ("-"), written there straight
// from memory, so that no run leaves a scratch copy behind, however it ends.
struct Output {
    QString path;
    bool toStdout = false;
};

struct BuildOptions {
    QCommandLineOption output;
    QCommandLineOption force;

    BuildOptions();
    QList<QCommandLineOption> all() const { return {output, force}; }

    // Where -o points, as an absolute path: taken before anything changes the current folder.
    Output outputFor(const QCommandLineParser& parsed) const;

    // Prints the preflight's findings, then runs the builder unless they hold errors and --force
    // is not given, and turns how it ended into the exit status. An error that escapes the builder
    // leaves the result as stopped.
    ExitCode build(HeadlessToolkit& toolkit, const QCommandLineParser& parsed, const Output& out,
                   const preflight::PreflightReport& preflight,
                   const std::function<BuildResult()>& builder) const;
};

} // namespace cli
