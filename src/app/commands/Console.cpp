#include "app/commands/Console.h"

#include "builders/SaveDocument.h"
#include "doc/Error.h"

#include <QCommandLineParser>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace cli {

namespace {

#ifndef Q_OS_WIN
// A standard stream the caller closed (">&-") is held by a read-only /dev/null, so that no file
// the program opens later takes its number: writing the document there then fails with EBADF
// instead of going into whatever was opened.
void holdClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}
#endif

} // namespace

void PrepareStandardStreams() {
#ifdef Q_OS_WIN
    // The documents' CR LF go out as they are, not as CR CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#else
    holdClosedStandardStreams();
    // A reader that goes away must give a reported error, not a silent death.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void PrintOut(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void PrintErr(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

ExitCode UsageError(const QString& message) {
    std::fprintf(stderr, "lumetra-cli: %s\nTry 'lumetra-cli --help' for more information.\n",
                 qPrintable(message));
    return ExitCode::Usage;
}

// A reader that has gone shows as EPIPE: SIGPIPE is ignored.
bool WriteStandardOutput(const QByteArray& bytes) {
    const auto fail = [](int code) {
        std::fprintf(stderr, "lumetra-cli: cannot write to standard output: %s\n",
                     qPrintable(SystemErrorText(code)));
        return false;
    };
#ifdef Q_OS_WIN
    const int out = _fileno(stdout);
    const auto closeOut = [out] { return ::_close(out); };
#else
    constexpr int out = STDOUT_FILENO;
    const auto closeOut = [] { return ::close(out); };
#endif
    if (const int code = WriteAllBytes(out, bytes))
        return fail(code);
    // Some file systems report a failed write only when the file is closed.
    if (closeOut() != 0 && errno != EINTR)
        return fail(errno);
    return true;
}

bool WriteOutputFiles(const QCommandLineParser& parsed,
                      const std::vector<std::pair<QCommandLineOption, QByteArray>>& outputs) {
    std::vector<std::pair<QString, QByteArray>> documents;
    for (const auto& [option, bytes] : outputs)
        if (parsed.isSet(option))
            documents.emplace_back(parsed.value(option), bytes);
    try {
        WriteDocumentFiles(documents);
        return true;
    } catch (const Error& e) {
        PrintErr(QStringLiteral("lumetra-cli: %1\n").arg(e.message()).toUtf8());
        return false;
    }
}

} // namespace cli
