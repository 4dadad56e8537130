#pragma once

// Readings of a small test chart as an instrument exports them, for the tests of combining
// repeated readings.

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <array>
#include <vector>

namespace testchart {

// One patch of a reading: its ID, its CMYK and a flat reflectance (0–1).
struct Patch {
    const char* id;
    std::array<int, 4> cmyk;
    double level;
};

// Paper, cyan, magenta, a mid grey.
inline const std::vector<Patch> kChart = {{"1", {0, 0, 0, 0}, 0.80},
                                          {"2", {100, 0, 0, 0}, 0.50},
                                          {"3", {0, 100, 0, 0}, 0.30},
                                          {"4", {0, 0, 0, 50}, 0.18}};

// A reading as an instrument exports it: SAMPLE_ID, CMYK and SPECTRAL_NM380…730 in percent.
inline QByteArray readingOf(const std::vector<Patch>& patches, const char* condition = "M1") {
    QString text = QStringLiteral("CGATS.17\nMEASUREMENT_CONDITION \"%1\"\nBEGIN_DATA_FORMAT\n"
                                  "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K")
                       .arg(QLatin1String(condition));
    for (int nm = 380; nm <= 730; nm += 10)
        text += QStringLiteral(" SPECTRAL_NM%1").arg(nm);
    text += QStringLiteral("\nEND_DATA_FORMAT\nBEGIN_DATA\n");
    for (const Patch& p : patches) {
        text += QLatin1String(p.id);
        for (int v : p.cmyk)
            text += QStringLiteral(" %1").arg(v);
        for (int b = 0; b < 36; ++b)
            text += QStringLiteral(" %1").arg(p.level * 100, 0, 'f', 3);
        text += u'\n';
    }
    return (text + QStringLiteral("END_DATA\n")).toUtf8();
}

} // namespace testchart
