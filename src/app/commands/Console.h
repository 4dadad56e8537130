#pragma once

#include "app/commands/ExitCode.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QString>

#include <utility>
#include <vector>

class QCommandLineParser;

// lumetra-cli's standard streams: what every command prints goes through here.
namespace cli {

// Before anything is printed: the streams take bytes as they are (no CR LF translation on
// Windows), a stream the caller closed cannot be taken by a file opened later, and a reader that
// goes away gives a reported error instead of a silent death (POSIX).
void PrepareStandardStreams();

void PrintOut(const QString& text);
void PrintErr(const QByteArray& bytes);

// "lumetra-cli: MESSAGE" and where to find help, on standard error; returns ExitCode::Usage.
ExitCode UsageError(const QString& message);

// Writes all of bytes to standard output. A failed write, or a reader that has gone, ends with one
// line on standard error and false.
bool WriteStandardOutput(const QByteArray& bytes);

// The documents of the output options given on the command line, each written whole, all of them
// before any replaces its old file (WriteDocumentFiles). A file that cannot be saved ends with one
// line on standard error and false.
bool WriteOutputFiles(const QCommandLineParser& parsed,
                      const std::vector<std::pair<QCommandLineOption, QByteArray>>& outputs);

} // namespace cli
