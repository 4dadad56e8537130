// Markers and counts: what the builders find of a file's data, and the counts declared for it.

#include "StepTestSupport.h"
#include "preflight/checks/Steps.h"

using preflight::Severity;
using steptest::Expected;

namespace {

// Every expected text below begins with this label, so it must match, character for character, the
// file name the checks are given.
const QString kFile = QStringLiteral("the L*a*b* file \"lab.txt\"");

// One case: the name becomes the test name, the lines form a CGATS document, boxMax is passed to
// checkDeclaredSets as the patch box size, and findings lists what the report must hold.
struct MarkerCase {
    const char* name;
    QStringList lines;
    double boxMax;
    std::vector<Expected> findings;
};

// The cases edit this document by line index. Any change to its layout moves those indices and
// every line number quoted in the expected texts.
QStringList threeRows() {
    return steptest::Cgats(
        QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B"),
        {QStringLiteral("1 50 0 0"), QStringLiteral("2 60 0 0"), QStringLiteral("3 70 0 0")}, 3);
}

// The list is taken by value, so each case edits its own copy of threeRows(). The index must lie
// inside the list, because QStringList::operator[] does not grow it.
QStringList with(QStringList lines, int line, const QString& text) {
    lines[line] = text;
    return lines;
}

QStringList without(QStringList lines, int line) {
    lines.removeAt(line);
    return lines;
}

class MarkerStep : public ::testing::TestWithParam<MarkerCase> {};

// Both checks run on the same table and write into one report, so each case's findings cover both
// the "markers" and the "declared_sets" kinds.
TEST_P(MarkerStep, Finds) {
    const MarkerCase& c = GetParam();
    const LineList lines = steptest::Document(c.lines);
    // The table is read once and shared by both checks, so a marker the reader misses affects what
    // checkDeclaredSets sees as well.
    const preflight::CgatsTable table = preflight::ReadCgatsTable(lines);
    preflight::PreflightReport report;
    preflight::checkMarkers(report, table, kFile);
    preflight::checkDeclaredSets(report, table, kFile, c.boxMax);
    steptest::ExpectFindings(report, c.findings);
}

// BEGIN_DATA is line 6, END_DATA line 10.
const MarkerCase kMarkerCases[] = {
    {"Clean", threeRows(), 10000, {}},
    {"NoEndData",
     without(threeRows(), 10),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\" has no END_DATA line: the build would write no rows."}}},
    {"EndDataNotAWholeLine",
     with(threeRows(), 10, "END_DATA "),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\" has no END_DATA line the build can find (line 10 holds "
       "END_DATA with other characters around it): the build would write no rows."}}},
    {"BeginDataNotAWholeLine",
     with(threeRows(), 6, "BEGIN_DATA\t"),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\" has no BEGIN_DATA line the build can find (line 6 holds "
       "BEGIN_DATA with other characters around it): the build would take lines 0 to 9, header "
       "included, as data rows."}}},
    {"NoBeginData",
     without(threeRows(), 6),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\" has no BEGIN_DATA line the build can find: the build would "
       "take lines 0 to 8, header included, as data rows."}}},
    {"NoRowsBetweenMarkers",
     steptest::Cgats(QStringLiteral("SAMPLE_ID LAB_L LAB_A LAB_B"), {}, 0),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\" has no data rows between its BEGIN_DATA (line 6) and "
       "END_DATA (line 7) lines."}}},
    {"MarkersInLowerCaseAreFound", with(with(threeRows(), 6, "begin_data"), 10, "end_data"), 10000, {}},
    {"DeclaredSetsDisagree",
     with(threeRows(), 5, "NUMBER_OF_SETS 4"),
     10000,
     {{Severity::Error, "declared_sets",
       "The L*a*b* file \"lab.txt\" declares NUMBER_OF_SETS 4 (line 5) but holds 3 data rows "
       "(lines 7 to 9)."}}},
    {"DeclaredSetsAboveTheBox",
     with(threeRows(), 5, "NUMBER_OF_SETS 3"),
     2,
     {{Severity::Error, "declared_sets",
       "The L*a*b* file \"lab.txt\" declares NUMBER_OF_SETS 3, more than the patch box holds "
       "(2): the build would choose the swatch for, and write, 2 patches."}}},
    {"DeclaredSetsNotANumber",
     with(threeRows(), 5, "NUMBER_OF_SETS 3x"),
     10000,
     {{Severity::Error, "declared_sets",
       "The L*a*b* file \"lab.txt\", line 5: NUMBER_OF_SETS value \"3x\" is not a valid integer."}}},
    {"NoDeclaredSets", without(threeRows(), 5), 10000, {}},
    {"DataFormatNotClosed",
     without(threeRows(), 4),
     10000,
     {{Severity::Error, "markers",
       "The L*a*b* file \"lab.txt\", line 2: BEGIN_DATA_FORMAT has no END_DATA_FORMAT line."}}},
};

// Each case name becomes part of a gtest test name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Markers, MarkerStep, ::testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The patch boxes: the build refuses a pair whose counts differ, before anything else.
TEST(PatchCountStep, DifferentBoxesStopTheBuild) {
    // Only the two declared counts differ between cases. The trailing {} and true appear only in
    // the cases whose counts disagree.
    const struct {
        const char* spectral;
        const char* lab;
        std::vector<Expected> findings;
    } cases[] = {
        {"1617", "1617", {}},
        {"1617",
         "1600",
         {{Severity::Error,
           "patch_count",
           "The spectral file \"s.txt\" declares 1617 patches and the L*a*b* file \"l.txt\" 1600: the build "
           "refuses "
           "the pair.",
           {},
           true}}},
        {"",
         "1617",
         {{Severity::Error,
           "patch_count",
           "The spectral file \"s.txt\" declares  patches and the L*a*b* file \"l.txt\" 1617: the build "
           "refuses "
           "the pair.",
           {},
           true}}},
    };
    // These cases expect findings from the counts alone, so both documents are left empty.
    const LineList empty;
    for (const auto& c : cases) {
        // All cases run inside one test, so the trace labels any failure with the pair of counts
        // that caused it.
        SCOPED_TRACE(std::string(c.spectral) + "/" + c.lab);
        // An aggregate filled by position: spectral document, L*a*b* document, the two file names,
        // the two declared counts, then the remaining fields. The order must follow the struct's
        // declaration.
        const preflight::SmoothingInput in{empty, empty, "s.txt", "l.txt", c.spectral,
                                           c.lab, 10000, true,    {},      {}};
        const preflight::SmoothingFiles files(in);
        preflight::PreflightReport report;
        preflight::checkPatchCounts(report, files);
        steptest::ExpectFindings(report, c.findings);
    }
}

} // namespace
