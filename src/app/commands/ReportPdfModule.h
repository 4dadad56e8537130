#pragma once

#include <QString>

namespace preflight {
struct PreflightReport;
}

// check --report's PDF writer, in the module lumetra-report-pdf (app/reportpdf). The PDF needs Qt
// Gui; the tool loads the module only when a PDF is asked for, so every other run starts with Qt
// Core alone. The module is looked for beside the program (the build tree, Windows) and where the
// package installs it (<bindir>/../<libdir>/lumetra).
namespace cli::ReportPdfModule {

// Loads the module once. Call it before any application object exists: a loaded module then makes
// the application (RunWithGui), since the PDF's fonts need a GUI application from the start.
// False when the module is missing or unusable; LoadError() then says why.
bool Load();

// Runs body(context) inside the module's QGuiApplication. Only after Load() returned true.
int RunWithGui(int& argc, char** argv, int (*body)(void* context), void* context);

// Empty once the module is loaded; else the message for the user (also when Load() was never called).
QString LoadError();

// report::WritePreflightReportPdf through the module: whole or not at all, false with the message
// in *error on failure. Only after Load() returned true and inside RunWithGui.
bool WritePdf(const preflight::PreflightReport& report, const QString& path, QString* error);

} // namespace cli::ReportPdfModule
