/*
 * Checks an export's CMYK against swatch patch lines, both taken in row order. CompareWithSwatch
 * pairs converted row i with patch line i and counts rows compared, rows differing and rows
 * without a patch. NoteSwatchComparison then turns those counts into a note or warnings on the
 * conversion.
 */
#include "measure/SwatchComparison.h"

#include "doc/LineList.h"
#include "doc/NumberText.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <optional>

namespace measure {

std::optional<std::array<double, 4>> SwatchPatchPercent(const QString& line) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Fields are split on runs of spaces and tabs; any fields after the fourth are ignored.
    const QStringList fields = line.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (fields.size() < 4)
        return std::nullopt;
    std::array<double, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> v = ReadDecimalNumber(fields.at(i), kPreflightNumberSyntax);
        if (!v)
            return std::nullopt;
        // For example, 128 gives 128/255·100 = 50.196…, which is 5019.6 hundredths, rounded to
        // 5020, giving 50.20.
        out[size_t(i)] = std::round(*v / 255.0 * 100.0 * 100.0) / 100.0;
    }
    return out;
}

namespace {

QString inks(const std::array<double, 4>& v) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(v[0], 0, 'f', 2)
        .arg(v[1], 0, 'f', 2)
        .arg(v[2], 0, 'f', 2)
        .arg(v[3], 0, 'f', 2);
}

} // namespace

SwatchComparison CompareWithSwatch(const Conversion& converted, const LineList& patches, const QString& swatchName) {
    SwatchComparison out;
    out.swatchName = swatchName;
    for (int i = 0; i < static_cast<int>(converted.cmyk.size()); ++i) {
        const auto& exported = converted.cmyk[size_t(i)];
        // Rows without readable export CMYK are skipped and not counted.
        if (!exported)
            continue;
        // Rows are walked in ascending order, so every row counted here lies past the swatch's
        // last patch line.
        if (i >= patches.Count()) {
            ++out.withoutPatch;
            continue;
        }
        const std::optional<std::array<double, 4>> patch = SwatchPatchPercent(patches.Get(i));
        // An unreadable patch line is skipped without being counted as compared.
        if (!patch)
            continue;
        ++out.compared;
        bool agrees = true;
        for (size_t k = 0; k < 4; ++k)
            agrees = agrees && std::abs((*exported)[k] - (*patch)[k]) <= kSwatchTolerancePercent + 1e-9;
        if (agrees)
            continue;
        // Only the first differing row is described; later ones add just their row number.
        if (out.differing.isEmpty())
            out.firstDifference = QStringLiteral("row %1, %2 in the export and %3 in the swatch")
                                      .arg(i + 1)
                                      .arg(inks(*exported), inks(*patch));
        out.differing.append(i + 1);
    }
    return out;
}

// When the export has no CMYK, nothing is added.
void NoteSwatchComparison(Conversion& converted, const SwatchComparison& c) {
    if (converted.cmyk.empty())
        return;
    // The note needs at least one compared row and no difference. A warning about missing patches
    // can still follow it.
    if (c.compared > 0 && c.differing.isEmpty())
        converted.notes << QStringLiteral("the CMYK of %1 agree with the swatch \"%2\" (within %3 %)")
                               .arg(c.compared == 1 ? QStringLiteral("the one row")
                                                    : QStringLiteral("all %1 rows").arg(c.compared))
                               .arg(c.swatchName)
                               .arg(kSwatchTolerancePercent);
    if (!c.differing.isEmpty())
        converted.warnings << QStringLiteral("the CMYK of %1 of %2 rows differ from the swatch \"%3\" by more than "
                                             "%4 % (first: %5): the export may be of another chart or another order")
                                  .arg(c.differing.size())
                                  .arg(c.compared)
                                  .arg(c.swatchName)
                                  .arg(kSwatchTolerancePercent)
                                  .arg(c.firstDifference);
    if (c.withoutPatch > 0)
        converted.warnings << QStringLiteral("the swatch \"%1\" has no patch for the last %2 rows")
                                  .arg(c.swatchName)
                                  .arg(c.withoutPatch);
}

} // namespace measure
