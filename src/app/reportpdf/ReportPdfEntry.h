#pragma once

// What lumetra-cli and its PDF report module agree on. The module (lumetra-report-pdf) carries
// Qt Gui, which the PDF needs for its fonts; the tool loads it only for check --report, so every
// other run starts with Qt Core alone. Both sides are built from the same sources in one build, so
// a report crosses as the C++ object it is; the version check refuses a module of another build.

namespace preflight {
struct PreflightReport;
}
class QString;

namespace reportpdf {

// The version the module was built as (LUMETRA_VERSION); the tool loads only its own.
using VersionEntry = const char* (*)();
// Runs body(context) inside a QGuiApplication made on argc and argv, and returns what body returns.
using RunWithGuiEntry = int (*)(int* argc, char** argv, int (*body)(void* context), void* context);
// report::WritePreflightReportPdf: true when written, else false and the message in *error.
using WritePdfEntry = bool (*)(const preflight::PreflightReport* report, const QString* path, QString* error);

inline constexpr char kVersionSymbol[] = "lumetra_report_pdf_version";
inline constexpr char kRunWithGuiSymbol[] = "lumetra_report_pdf_run_with_gui";
inline constexpr char kWritePdfSymbol[] = "lumetra_report_pdf_write";

} // namespace reportpdf
