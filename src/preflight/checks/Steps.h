#pragma once

// The named steps the smoothing and spec preflights are made of, and the helpers they share.
// Internal to the preflight: the window and the command line use preflight/Preflight.h.

#include "doc/LineList.h"
#include "preflight/CgatsTable.h"
#include "preflight/PreflightReport.h"

#include <optional>
#include <vector>

namespace preflight {

// Above this median ΔE00 the L*a*b* file and the spectra belong to different charts or orders (a
// real pair of one measurement lies far below 1; two unrelated charts give a median of tens).
inline constexpr double kMedianLimit = 3.0;

// ---- Wording and report helpers (StepSupport.cpp)

// "the spectral file \"name\"", or "the spectral file" without a name.
QString quoted(const QString& name, const QString& what);
QString capitalised(QString text);
// "1 row", "3 rows".
QString plural(qsizetype n, const char* one, const char* many);
QString number(double value, int decimals);
// "rows 3, 7, 9 and 12 more".
QString rowList(const QList<PreflightRow>& rows, const QList<int>& indices);
// A path relative to the current directory as the user finds it.
QString fullPath(const QString& path);

// A finding of a kind (a lower_snake word scripts filter on, the same for every finding about the
// same thing); the rows it names take its severity as their worst where it is worse.
void addFinding(PreflightReport& report, Severity severity, const QString& kind, const QString& text,
                const QList<int>& rows = {});
// An error the build meets on its own: it stops with its own message and saves nothing.
void addStop(PreflightReport& report, const QString& kind, const QString& text);

FileSummary summaryOf(const QString& name, const QString& path, const LineList& lines,
                      const CgatsTable& table);
// Fills report.dE00 from the rows' ΔE00.
void summarise(PreflightReport& report);
// Indices of the rows whose ΔE00 lies in (low, high], worst first.
QList<int> rowsAbove(const PreflightReport& report, double low, double high);
double median(std::vector<double> values);

// The columns holding a file's values: found by name in the data format, else where the format
// line the import checks puts them (field 1 on).
QList<int> valueColumns(const CgatsTable& table, const QStringList& names);
// The values of those columns as finite numbers; false when one is missing or not a number.
bool readValues(const FieldViews& fields, const QList<int>& columns, double* out);
// The row's SAMPLE_ID, empty when the file has none.
QString idOf(const CgatsTable& table, const FieldViews& fields);

// ---- What the smoothing steps share

struct SmoothingInput {
    const LineList& spectral;
    const LineList& lab;
    QString spectralName;
    QString labName;
    QString spectralCount; // the boxes' texts
    QString labCount;
    double boxMax = 10000;
    bool scrambled = true;
    QString spectralPath;
    QString labPath;
};

// The two panes read as tables, and how the findings name them.
struct SmoothingFiles {
    explicit SmoothingFiles(const SmoothingInput& input);

    const SmoothingInput& in;
    CgatsTable spectral;
    CgatsTable lab;
    QString spectralFile; // "the spectral file \"name\""
    QString labFile;
};

// The swatch the build would choose, and whether it could be read.
struct SwatchChoice {
    int patchCount = 0;
    QString path; // empty when the patch count is not a number
    bool read = false;
    LineList patches;
};

// The rows as the builder pairs them, with the report's row indices each check found.
struct PairedRows {
    int spectralEndsAt = -1; // the line the spectral pane runs out at; -1 when it does not
    QList<int> outsideData, idMismatch, unreadableLab, unreadableSpectrum, noPatch, spectraOutOfRange;
    QList<int> failedRows; // row numbers left out for an unreadable patch line
    int failedPatch = -1;  // the last such patch line
};

// The condition the L*a*b* file fits best, as the colour checks need it.
struct ConditionFit {
    bool paired = false;    // some rows have both an L*a*b* value and a spectrum
    double bestMedian = 0;  // median ΔE00 under report.condition, over all pairs
    double usualMedian = 0; // under D50/2°, over the probe
};

// ---- Markers and counts (Markers.cpp)

// The patch boxes of the two files disagree: the build refuses the pair.
void checkPatchCounts(PreflightReport& report, const SmoothingFiles& files);
// The data markers as the builders look for them, with what goes wrong when one is not a whole line.
void checkMarkers(PreflightReport& report, const CgatsTable& table, const QString& file);
// The table's own problems, and NUMBER_OF_SETS against the patch box and the rows held.
void checkDeclaredSets(PreflightReport& report, const CgatsTable& table, const QString& file, double boxMax);

// ---- Pairing and IDs (Pairing.cpp)

// Rows are paired by line: the two files' data must start on the same line.
void checkDataStart(PreflightReport& report, const SmoothingFiles& files);
// Appends a report row for each row the builder writes, read from both files and the swatch.
PairedRows pairRows(PreflightReport& report, const SmoothingFiles& files, const SwatchChoice& swatch);
// Rows the spectral file cannot give, rows outside its data, SAMPLE_IDs that differ, values that
// are not numbers.
void checkPairing(PreflightReport& report, const SmoothingFiles& files, const PairedRows& paired);

// ---- Condition choice (ConditionChoice.cpp)

// Chooses the condition (the one given, else the best fit), sets it on the report and computes
// every row's L*a*b* from its spectrum and the ΔE00 to the file's.
ConditionFit chooseCondition(PreflightReport& report, std::optional<colour::Condition> chosen);
// The measurement condition (M0–M3) the files declare: named on the report, or a warning when the
// two declare different ones.
void checkDeclaredConditions(PreflightReport& report, const SmoothingFiles& files);

// ---- Swatch fit (SwatchFit.cpp)

// Reads the swatch the build chooses from the patch count and the scrambled box.
SwatchChoice loadSwatch(PreflightReport& report, const SmoothingInput& in);
// Rows past the swatch's end get CMYK 0 0 0 0.
void checkMissingPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired);
// Does the other swatch order explain the measured lightness clearly better?
void checkSwatchOrder(PreflightReport& report, const SwatchChoice& swatch, bool scrambled,
                      const ConditionFit& fit);
// Patch lines that cannot be read, values outside 0-255.
void warnOnSwatchPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired);
// A swatch with more patches than the files have rows.
void warnOnUnusedPatches(PreflightReport& report, const SwatchChoice& swatch, const PairedRows& paired);

// ---- Colour agreement (ColourAgreement.cpp)

// Errors: the files do not belong together, or single pairs are different colours.
void checkColourMatch(PreflightReport& report, const SmoothingFiles& files, const ConditionFit& fit);
// Warnings: another condition fits, the mean is high, some pairs are off.
void warnOnColourAgreement(PreflightReport& report, const SmoothingFiles& files, const ConditionFit& fit);

// ---- Value ranges (ValueRanges.cpp)

// The rows whose spectral values lie outside the reflectance range (SpectralValuesOutOfRange).
void warnOnSpectralRange(PreflightReport& report, const QList<int>& rows, const QString& file);

// ---- Misreads (Misreads.cpp)

// Rows whose L*a*b* does not fit the rows nearest them in CMYK, strips read out of step, repeated
// patches that disagree, single-ink ramps that grow lighter: warnings, with each row's verdict.
void checkMisreads(PreflightReport& report);

// ---- The spec file (SpecRows.cpp)

// What reading the optimized file's rows found, as report row indices.
struct SpecRows {
    int formatFields = 0;
    QList<int> wrongCount, unreadable, fewBands, outOfRange;
};

// The spec build refuses a pane of 100 lines or fewer; false then.
bool checkSpecLineCount(PreflightReport& report, const LineList& optimized, const QString& file);
// The first spectral field (FirstSpecField), or -1 with the build's stop reported.
int findSpecColumn(PreflightReport& report, const LineList& optimized, const QString& file);
// Appends a report row for each row the spec build writes, with its colour where it has one.
SpecRows readSpecRows(PreflightReport& report, const LineList& optimized, const CgatsTable& table, int first);
// Rows of the wrong length, values that are not numbers, too few bands, values out of range.
void checkSpecRows(PreflightReport& report, const SpecRows& rows, const QString& file);

} // namespace preflight
