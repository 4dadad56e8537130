// The misread check as a preflight step: each row's CMYK (from its swatch patch) and L*a*b* go to
// the core in preflight/MisreadCheck.h; its per-row judgement and findings come back in the
// technician's words. Warnings at most: the technician decides whether to measure again.

#include "preflight/MisreadCheck.h"
#include "preflight/checks/Steps.h"

#include <cmath>
#include <limits>

namespace preflight {

namespace {

// rowsWithCmyk names at most this many rows and counts the rest.
constexpr int kNamed = 5; // rows named with their CMYK in one finding

// Prints one decimal, drops a trailing ".0" and shows "-0" as 0: 40 gives "40", 12.5 gives "12.5",
// and -0.04 rounds to "-0.0", then "-0", then "0".
QString percent(double v) {
    QString text = QString::number(v, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString cmykText(const std::array<double, 4>& cmyk) {
    return QStringLiteral("C %1 M %2 Y %3 K %4")
        .arg(percent(cmyk[0]), percent(cmyk[1]), percent(cmyk[2]), percent(cmyk[3]));
}

// "row 12 (C 40 M 0 Y 20 K 0), row 40 (…) and 3 more".
QString rowsWithCmyk(const PreflightReport& report, const QList<int>& indices) {
    // Every index must point at a row with CMYK, which holds for the indices checkMisreads passes.
    // With seven rows, the first five are named and " and 2 more" follows; with three, the last is
    // joined by "and", as in "row 1 (…), row 2 (…) and row 3 (…)".
    QStringList shown;
    for (int i = 0; i < indices.size() && i < kNamed; ++i) {
        const PreflightRow& row = report.rows.at(indices.at(i));
        shown.append(QStringLiteral("row %1 (%2)").arg(row.row).arg(cmykText(*row.cmyk)));
    }
    if (indices.size() > kNamed)
        return shown.join(u", ") + QStringLiteral(" and %1 more").arg(indices.size() - kNamed);
    if (shown.size() == 1)
        return shown.front();
    const QString last = shown.takeLast();
    return shown.join(u", ") + QStringLiteral(" and ") + last;
}

// Compares the one-decimal texts, so 2.34 and 2.31 both print as a single "2.3".
QString range(double low, double high) {
    return number(low, 1) == number(high, 1)
               ? number(low, 1)
               : QStringLiteral("%1 to %2").arg(number(low, 1), number(high, 1));
}

// A negative shift is worded as late and a positive one as early. Any size other than 1 is worded
// as two patches.
QString shiftText(int shift) {
    const QString patches =
        std::abs(shift) == 1 ? QStringLiteral("one patch") : QStringLiteral("two patches");
    return QStringLiteral("%1 %2").arg(patches, shift < 0 ? QStringLiteral("late") : QStringLiteral("early"));
}

const char* inkName(int ink) {
    static const char* const names[] = {"cyan", "magenta", "yellow", "black"};
    return names[ink];
}

const char* inkLetter(int ink) {
    static const char* const letters[] = {"C", "M", "Y", "K"};
    return letters[ink];
}

} // namespace

// Only rows with both CMYK and a swatch patch go to the core. judged records the report row each
// patch came from, so judged[k] turns the core's index k back into a report row. A row's L*a*b*
// comes from the file when it has one, else from its spectra, else NaN in all three, which the
// core treats as a row without L*a*b*.
void checkMisreads(PreflightReport& report) {
    // Rows with a swatch patch; the others (no swatch, or past its end) have no CMYK to judge by.
    QList<int> judged;
    std::vector<misread::Patch> patches;
    const double none = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < report.rows.size(); ++i) {
        const PreflightRow& row = report.rows.at(i);
        if (!row.cmyk || row.patch < 0)
            continue;
        const std::optional<colour::Lab>& lab = row.labFile ? row.labFile : row.labSpectra;
        misread::Patch patch;
        patch.cmyk = *row.cmyk;
        patch.lab =
            lab ? std::array<double, 3>{lab->L, lab->a, lab->b} : std::array<double, 3>{none, none, none};
        patches.push_back(patch);
        judged.append(i);
    }
    // With no row to send, the step adds nothing, not even the TooFew note.
    if (patches.empty())
        return;
    const misread::Outcome outcome = misread::CheckMisreads(patches);
    // The core returns one judgement per patch sent, in the same order. Rows it could not judge
    // keep no residual or prediction and keep the Ok verdict.
    for (size_t k = 0; k < outcome.rows.size(); ++k) {
        const misread::Judgement& j = outcome.rows[k];
        if (!j.judged)
            continue;
        PreflightRow& row = report.rows[judged.at(static_cast<qsizetype>(k))];
        row.dENeighbours = j.residual;
        row.predicted = colour::Lab{j.predicted[0], j.predicted[1], j.predicted[2]};
        row.verdict = j.verdict;
    }

    // Each result's indices are translated through judged, keeping the core's order, which is the
    // order the text names them in.
    for (const misread::Result& result : outcome.results) {
        QList<int> rows;
        for (int k : result.rows)
            rows.append(judged.at(k));
        const qsizetype n = rows.size();
        switch (result.kind) {
        // n chooses singular or plural wording. low and high are the span of residuals, printed as
        // one number when they round alike.
        case misread::Kind::Misread:
            addFinding(
                report, Severity::Warning, QStringLiteral("misread"),
                QStringLiteral("%1 misread: %2 L*a*b* %3 %4 ΔE00 from what the patches nearest in CMYK "
                               "predict. Measure again %5.")
                    .arg(plural(n, "row looks", "rows look"),
                         n == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                         n == 1 ? QStringLiteral("lies") : QStringLiteral("lie"),
                         range(result.low, result.high), rowsWithCmyk(report, rows)),
                rows);
            break;
        // The first and last translated rows bound the run. Shift -1 reads "one patch late: each
        // reading fits the patch one row before it"; shift 2 reads "two patches early", with "two
        // rows after it".
        case misread::Kind::StripShift: {
            const PreflightRow& first = report.rows.at(rows.front());
            const PreflightRow& last = report.rows.at(rows.back());
            addFinding(
                report, Severity::Warning, QStringLiteral("strip_shift"),
                QStringLiteral("Rows %1–%2 look read %3: each reading fits the patch %4 row%5 %6 it "
                               "(row %1 is %7, row %2 is %8). Measure these rows again.")
                    .arg(first.row)
                    .arg(last.row)
                    .arg(shiftText(result.shift))
                    .arg(std::abs(result.shift) == 1 ? QStringLiteral("one") : QStringLiteral("two"))
                    .arg(std::abs(result.shift) == 1 ? QString() : QStringLiteral("s"))
                    .arg(result.shift < 0 ? QStringLiteral("before") : QStringLiteral("after"))
                    .arg(cmykText(*first.cmyk), cmykText(*last.cmyk)),
                rows);
            break;
        }
        // low and high here span the distances from the median of the rows sharing that CMYK.
        case misread::Kind::Duplicate:
            addFinding(report, Severity::Warning, QStringLiteral("duplicate"),
                           QStringLiteral("%1 the same CMYK as other rows but L*a*b* %2 ΔE00 from their "
                                          "median: %3. Measure these patches again.")
                               .arg(plural(n, "row repeats", "rows repeat"), range(result.low, result.high),
                                    rowsWithCmyk(report, rows)),
                           rows);
            break;
        // rows[1] is worded as the row reading lighter and rows[0] as the one it reads above, and
        // result.high is that rise in L*. Cyan rows 29 at C 30 and 30 at C 40 with high 1.24 read
        // "row 30 (C 40) reads L* 1.2 above row 29 (C 30)".
        case misread::Kind::Ramp: {
            const PreflightRow& lower = report.rows.at(rows.at(0));
            const PreflightRow& upper = report.rows.at(rows.at(1));
            const size_t ink = static_cast<size_t>(result.ink);
            addFinding(
                report, Severity::Warning, QStringLiteral("ramp"),
                QStringLiteral("The %1 ramp grows lighter: row %2 (%3 %4) reads L* %5 above row %6 "
                               "(%3 %7). One of the two is misread.")
                    .arg(QLatin1String(inkName(result.ink)))
                    .arg(upper.row)
                    .arg(QLatin1String(inkLetter(result.ink)), percent((*upper.cmyk)[ink]),
                         number(result.high, 1))
                    .arg(lower.row)
                    .arg(percent((*lower.cmyk)[ink])),
                rows);
            break;
        }
        // Unusable rows are a warning, while the Sparse and TooFew cases below are only Info.
        case misread::Kind::Unusable:
            addFinding(report, Severity::Warning, QStringLiteral("misread_unchecked"),
                           QStringLiteral("%1 not checked for misreads: %2 CMYK or L*a*b* %3 not a usable "
                                          "colour (not a number, or outside any colour's range).")
                               .arg(capitalised(rowList(report.rows, rows)),
                                    n == 1 ? QStringLiteral("its") : QStringLiteral("their"),
                                    n == 1 ? QStringLiteral("is") : QStringLiteral("are")),
                           rows);
            break;
        case misread::Kind::Sparse:
            // A quiet Sparse result adds no finding at all.
            if (result.quiet)
                break;
            addFinding(
                report, Severity::Info, QStringLiteral("misread_unchecked"),
                QStringLiteral("%1 not checked for misreads: too few patches lie near %2 in CMYK to "
                               "predict %3 colour.")
                    .arg(capitalised(rowList(report.rows, rows)),
                         n == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                         n == 1 ? QStringLiteral("its") : QStringLiteral("their")),
                rows);
            break;
        case misread::Kind::TooFew:
            // n, the number of rows the result lists, is reported as how many patches the pair
            // has. The finding marks no rows.
            addFinding(report, Severity::Info, QStringLiteral("misread_unchecked"),
                           QStringLiteral("Not checked for misreads: the check compares each patch with its "
                                          "neighbours in CMYK and needs at least %1 patches with L*a*b*; "
                                          "this pair has %2.")
                               .arg(misread::kMinPatches)
                               .arg(n),
                           {});
            break;
        }
    }
}

} // namespace preflight
