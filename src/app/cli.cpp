// lumetra-cli: the window's import and build handlers, run headless on a form state of its own.
// Each command lives in commands/; `lumetra-cli --help` lists them, `lumetra-cli help COMMAND`
// shows one, and commands/ExitCode.h names the exit statuses.

#include "app/commands/CommandLine.h"
#include "app/commands/Console.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    cli::PrepareStandardStreams();
    // A PDF report needs fonts, so a GUI application; it never shows a window, and needs no display.
    const bool wantsReport = std::any_of(argv + 1, argv + argc, [](const char* a) {
        return std::strcmp(a, "--report") == 0 || std::strncmp(a, "--report=", 9) == 0;
    });
#ifndef Q_OS_WIN // Windows' own platform needs no display and is the one the package ships
    if (wantsReport && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    const std::unique_ptr<QCoreApplication> application =
        wantsReport ? std::make_unique<QGuiApplication>(argc, argv)
                    : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumetra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMETRA_VERSION));
    return static_cast<int>(cli::RunCommandLine(application->arguments()));
}
