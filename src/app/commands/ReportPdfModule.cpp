/*
 * Finds, loads and checks the PDF report module at most once per run, and keeps what it got in one
 * shared Module. Load runs the private load, which takes the first candidate path that exists as a
 * file, loads it, resolves its three entry points and compares its version string with the tool's
 * own; the entry points are stored only when every step passes. RunWithGui and WritePdf call
 * through those stored pointers, and LoadError gives back the message the attempt left.
 */
#include "app/commands/ReportPdfModule.h"

#include "app/reportpdf/ReportPdfEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace cli::ReportPdfModule {

namespace {

// Shared load state: tried marks that an attempt was made, error holds its message (empty on
// success), and the two entry points stay null unless loading fully succeeded.
struct Module {
    // Never unloaded: the application it makes lives until the program ends.
    QLibrary library;
    bool tried = false;
    QString error;
    reportpdf::RunWithGuiEntry runWithGui = nullptr;
    reportpdf::WritePdfEntry writePdf = nullptr;
};

// A function-local static, so the state is made on first use and shared by every function in this
// file.
Module& module() {
    static Module m;
    return m;
}

// The folder of the running program, found without an application object (there is none yet).
QString programFolder() {
#ifdef Q_OS_WIN
    // GetModuleFileNameW returns 0 on failure and fills the whole buffer when the path is cut
    // short, so either case gives an empty folder rather than a wrong one.
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return QString();
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    // On other systems the program's path is read from the /proc/self/exe link; an empty target
    // means it could not be read.
    const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).absolutePath();
#endif
}

// Where the module may lie, in the order tried.
QStringList candidates() {
    const QString folder = programFolder();
    if (folder.isEmpty())
        return {};
    const QString name = QStringLiteral(LUMETRA_REPORT_PDF_MODULE);
#ifdef Q_OS_WIN // the package holds it beside the tool, as the build tree does
    return {QDir(folder).filePath(name)};
#else
    return {QDir(folder).filePath(name),
            QDir::cleanPath(folder + u'/' + QStringLiteral(LUMETRA_REPORT_PDF_INSTALL_DIR) + u'/' + name)};
#endif
}

QString cannotWrite(const QString& why) {
    return QStringLiteral("cannot write the PDF report: %1").arg(why);
}

QString load() {
    const QStringList paths = candidates();
    if (paths.isEmpty())
        return cannotWrite(QStringLiteral("the folder of lumetra-cli is unknown, so %1 cannot be found")
                               .arg(QStringLiteral(LUMETRA_REPORT_PDF_MODULE)));
    QString found;
    // The first path that exists as a file wins, so a copy beside the program is taken over the
    // installed one.
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) {
            found = path;
            break;
        }
    if (found.isEmpty()) {
        QStringList folders;
        for (const QString& path : paths)
            folders << QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        return cannotWrite(
            QStringLiteral("%1 is not installed (looked in %2)")
                .arg(QStringLiteral(LUMETRA_REPORT_PDF_MODULE), folders.join(QStringLiteral(" and "))));
    }
    QLibrary& library = module().library;
    library.setFileName(found);
    const QString shown = QDir::toNativeSeparators(found);
    if (!library.load())
        return cannotWrite(QStringLiteral("%1 cannot be loaded: %2").arg(shown, library.errorString()));
    const auto version =
        reinterpret_cast<reportpdf::VersionEntry>(library.resolve(reportpdf::kVersionSymbol));
    const auto runWithGui =
        reinterpret_cast<reportpdf::RunWithGuiEntry>(library.resolve(reportpdf::kRunWithGuiSymbol));
    const auto writePdf =
        reinterpret_cast<reportpdf::WritePdfEntry>(library.resolve(reportpdf::kWritePdfSymbol));
    // All three entry points must resolve; a library lacking any of them is refused before any is
    // stored.
    if (!version || !runWithGui || !writePdf)
        return cannotWrite(QStringLiteral("%1 is not Lumetra's PDF report module").arg(shown));
    // The report crosses as a C++ object: a module of another version may lay it out otherwise.
    if (qstrcmp(version(), LUMETRA_VERSION) != 0)
        return cannotWrite(QStringLiteral("%1 belongs to Lumetra %2, not %3")
                               .arg(shown, QString::fromLatin1(version()), QStringLiteral(LUMETRA_VERSION)));
    // Stored only after every check has passed, so WritePdf finds a null pointer whenever loading
    // failed.
    module().runWithGui = runWithGui;
    module().writePdf = writePdf;
    return QString();
}

} // namespace

bool Load() {
    Module& m = module();
    // Only the first call tries; later calls return the cached outcome, so a failed load is not
    // retried.
    if (!m.tried) {
        m.tried = true;
        m.error = load();
    }
    return m.error.isEmpty();
}

int RunWithGui(int& argc, char** argv, int (*body)(void* context), void* context) {
    Q_ASSERT(module().runWithGui);
    return module().runWithGui(&argc, argv, body, context);
}

QString LoadError() {
    const Module& m = module();
    if (!m.tried)
        return cannotWrite(
            QStringLiteral("%1 was not loaded").arg(QStringLiteral(LUMETRA_REPORT_PDF_MODULE)));
    return m.error;
}

bool WritePdf(const preflight::PreflightReport& report, const QString& path, QString* error) {
    if (!module().writePdf) {
        if (error)
            *error = LoadError();
        return false;
    }
    return module().writePdf(&report, &path, error);
}

} // namespace cli::ReportPdfModule
