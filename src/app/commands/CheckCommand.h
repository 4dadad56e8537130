#pragma once

#include "app/commands/Command.h"
#include "app/commands/Inputs.h"

namespace cli {

// check --spectral FILE --lab FILE | --optimized FILE: the preflight alone, printed as text, json
// or csv, and as an A4 PDF with --report.
class CheckCommand : public Command {
public:
    CheckCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    PairOptions m_pair;
    QCommandLineOption m_optimized;
    QCommandLineOption m_format;
    QCommandLineOption m_condition;
    QCommandLineOption m_report;
};

} // namespace cli
