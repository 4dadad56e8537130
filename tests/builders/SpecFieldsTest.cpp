// Where the spectral values of an optimized file start, on ordinary and odd headers.

#include "builders/SpecFields.h"

#include "doc/LineList.h"

#include <gtest/gtest.h>

namespace {

struct SpecFieldCase {
    const char* name;
    QStringList lines;
    int first; // 0-based, -1 for none
};

class FirstSpecFieldOf : public ::testing::TestWithParam<SpecFieldCase> {};

// FirstSpecField reads the line right after the first BEGIN_DATA_FORMAT, matched in any letter
// case. It returns the 0-based index of the first name that is SPEC or begins with SPEC, compared
// case-sensitively. Tabs and control characters separate names just as blanks do.
TEST_P(FirstSpecFieldOf, Document) {
    LineList document;
    document.setLines(GetParam().lines);
    EXPECT_EQ(FirstSpecField(document), GetParam().first);
}

const SpecFieldCase kSpecFieldCases[] = {
    {"AfterSampleId", {"CGATS.17", "BEGIN_DATA_FORMAT", "SAMPLE_ID SPECTRAL_380 SPECTRAL_390"}, 1},
    {"NameIsJustSpec", {"BEGIN_DATA_FORMAT", "LAB_L SPEC SPECTRAL_380"}, 1},
    {"LetterCaseMatters", {"BEGIN_DATA_FORMAT", "spectral_380 Spectral_390 SPECTRAL_400"}, 2},
    {"MarkerLetterCaseDoesNot", {"begin_data_format", "SAMPLE_ID SPECTRAL_380"}, 1},
    {"TabsAndControlCharacters", {"BEGIN_DATA_FORMAT", "\tSAMPLE_ID \x01SPECTRAL_380\x02"}, 1},
    {"SpecInsideANameDoesNotCount", {"BEGIN_DATA_FORMAT", "XSPEC SPE_C SPECTRAL_380"}, 2},
    {"NoSpecName", {"BEGIN_DATA_FORMAT", "SAMPLE_ID LAB_L LAB_A LAB_B"}, -1},
    {"NamesOnTheFollowingLineOnly", {"BEGIN_DATA_FORMAT", "SAMPLE_ID", "SPECTRAL_380"}, -1},
    {"EndsOnTheFormatLine", {"SPECTRAL_380", "BEGIN_DATA_FORMAT"}, -1},
    {"NoFormatLineReadsLineZero", {"SAMPLE_ID SPECTRAL_380", "KEYWORD \"x\""}, 1},
    {"NoFormatLineNorSpecOnLineZero", {"CGATS.17", "SAMPLE_ID SPECTRAL_380"}, -1},
};

INSTANTIATE_TEST_SUITE_P(Headers, FirstSpecFieldOf, ::testing::ValuesIn(kSpecFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
