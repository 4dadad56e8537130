#pragma once

// Small fixtures for the preflight's step tables: CGATS documents of a few rows, and the findings
// a step is expected to add, compared whole.

#include "doc/LineList.h"
#include "preflight/PreflightReport.h"

#include <gtest/gtest.h>

#include <vector>

namespace steptest {

struct Expected {
    preflight::Severity severity;
    QString kind; // the stable word scripts filter on: it changes only on purpose
    QString text;
    QList<int> rows = {};
    bool stopsBuild = false;
};

inline LineList Document(const QStringList& lines) {
    LineList document;
    document.setLines(lines);
    return document;
}

// "CGATS.17", the data format with these field names, NUMBER_OF_SETS, then the rows between the
// data markers. BEGIN_DATA is line 6, so row n (1-based) is line 6 + n.
inline QStringList Cgats(const QString& fieldNames, const QStringList& rows, int sets) {
    QStringList lines = {QStringLiteral("CGATS.17"),          QStringLiteral("ORIGINATOR \"test\""),
                         QStringLiteral("BEGIN_DATA_FORMAT"), fieldNames,
                         QStringLiteral("END_DATA_FORMAT"),   QStringLiteral("NUMBER_OF_SETS %1").arg(sets)};
    lines << QStringLiteral("BEGIN_DATA") << rows << QStringLiteral("END_DATA");
    return lines;
}

inline std::string Describe(const QList<preflight::Finding>& findings) {
    QString out;
    for (const preflight::Finding& f : findings) {
        out += QStringLiteral("\n  [%1%2 %3] %4 rows")
                   .arg(int(f.severity))
                   .arg(f.stopsBuild ? " stop" : "")
                   .arg(f.kind, f.text);
        for (int r : f.rows)
            out += QStringLiteral(" %1").arg(r);
    }
    return out.toStdString();
}

// The report holds exactly these findings, in this order.
inline void ExpectFindings(const preflight::PreflightReport& report, const std::vector<Expected>& expected) {
    ASSERT_EQ(report.findings.size(), static_cast<qsizetype>(expected.size())) << Describe(report.findings);
    for (size_t i = 0; i < expected.size(); ++i) {
        const preflight::Finding& f = report.findings.at(static_cast<qsizetype>(i));
        EXPECT_EQ(f.severity, expected[i].severity) << f.text.toStdString();
        EXPECT_EQ(f.kind, expected[i].kind) << f.text.toStdString();
        EXPECT_EQ(f.text, expected[i].text);
        EXPECT_EQ(f.rows, expected[i].rows) << f.text.toStdString();
        EXPECT_EQ(f.stopsBuild, expected[i].stopsBuild) << f.text.toStdString();
    }
}

} // namespace steptest
