// lumetra-report-pdf: the module lumetra-cli loads to write check's PDF report. Only the three entry
// points below are visible; its own copies of Lumetra's libraries stay hidden inside it.

#include "app/reportpdf/ReportPdfEntry.h"

#include "report/PreflightPdf.h"

#include <QGuiApplication>
#include <QString>

#include <type_traits>

extern "C" {

Q_DECL_EXPORT const char* lumetra_report_pdf_version() {
    return LUMETRA_VERSION;
}

Q_DECL_EXPORT int lumetra_report_pdf_run_with_gui(int* argc, char** argv, int (*body)(void* context),
                                                  void* context) {
    const QGuiApplication application(*argc, argv);
    return body(context);
}

Q_DECL_EXPORT bool lumetra_report_pdf_write(const preflight::PreflightReport* report, const QString* path,
                                            QString* error) {
    return report::WritePreflightReportPdf(*report, *path, error);
}

} // extern "C"

// The tool calls through these types: a change on one side only must not build.
static_assert(std::is_same_v<decltype(&lumetra_report_pdf_version), reportpdf::VersionEntry>);
static_assert(std::is_same_v<decltype(&lumetra_report_pdf_run_with_gui), reportpdf::RunWithGuiEntry>);
static_assert(std::is_same_v<decltype(&lumetra_report_pdf_write), reportpdf::WritePdfEntry>);
