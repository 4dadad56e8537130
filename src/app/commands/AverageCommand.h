#pragma once

#include "app/commands/Command.h"

namespace cli {

// average IN1 IN2 [IN3 ...] --spectral-out S --lab-out L [--report R.csv]: repeated readings of a
// chart combined into the road's pair, patch by patch, with what was left out and why.
class AverageCommand : public Command {
public:
    AverageCommand();
    ExitCode run(const QCommandLineParser& parsed, const QStringList& arguments) const override;

private:
    QCommandLineOption m_spectralOut;
    QCommandLineOption m_labOut;
    QCommandLineOption m_report;
};

} // namespace cli
