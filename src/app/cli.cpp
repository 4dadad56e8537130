// lumetra-cli: the window's import and build handlers, run headless on a form state of its own.
// Each command lives in commands/; `lumetra-cli --help` lists them, `lumetra-cli help COMMAND`
// shows one, and commands/ExitCode.h names the exit statuses.

#include "app/commands/CommandLine.h"
#include "app/commands/Console.h"
#include "app/commands/ReportPdfModule.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cstring>

namespace {

// check --report is the one run that needs Qt Gui. The test is loose (an option value could read
// "check"); a run that loads the module needlessly only starts a little slower.
bool wantsPdfReport(int argc, char* argv[]) {
    const auto has = [&](auto matches) { return std::any_of(argv + 1, argv + argc, matches); };
    return has([](const char* a) { return std::strcmp(a, "check") == 0; }) && has([](const char* a) {
               return std::strcmp(a, "--report") == 0 || std::strncmp(a, "--report=", 9) == 0;
           });
}

int runCommandLine(void*) {
    QCoreApplication::setApplicationName(QStringLiteral("lumetra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMETRA_VERSION));
    return static_cast<int>(cli::RunCommandLine(QCoreApplication::arguments()));
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef __GLIBC__
    // A run reads a file of a few megabytes at most and then ends. Blocks of that size are kept in
    // the heap when freed, for the next ones, rather than each mapped from and handed back to the
    // system and faulted in page by page again: a tenth of convert's page faults.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    cli::PrepareStandardStreams();
    // The PDF's fonts need a GUI application, made by the report module; it never shows a window and
    // needs no display. Without the module the run goes on with Qt Core, and check --report says why
    // it cannot write.
    if (wantsPdfReport(argc, argv)) {
#ifndef Q_OS_WIN // Windows' own platform needs no display and is the one the package ships
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        if (cli::ReportPdfModule::Load())
            return cli::ReportPdfModule::RunWithGui(argc, argv, runCommandLine, nullptr);
    }
    const QCoreApplication application(argc, argv);
    return runCommandLine(nullptr);
}
