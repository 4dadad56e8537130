/*
 * Tests the swatch helpers: choosing a chart name from the patch count, forming the relative path
 * of the scrambled or unscrambled file, loading it from below the current directory, and cutting
 * the patch lines out of its Patches block. It also tests SwatchPatchCache, which keeps extracted
 * patch lines until the file's size or modification time changes. Failures are checked both as
 * thrown Error messages and as false returns with a reason.
 */
#include "builders/Swatch.h"
#include "BuildTestSupport.h"
#include "TestFiles.h"
#include "doc/Error.h"
#include "form/FormState.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SwatchChartName, ChoosesTheChartAtEveryBoundary) {
    const struct {
        int patches;
        const char* chart;
    } cases[] = {
        {-5, "Extreme"},    {0, "Extreme"},     {1, "Quick"},       {993, "Quick"},    {994, "Standard"},
        {1617, "Standard"}, {1985, "Standard"}, {1986, "Extreme"},  {2065, "Extreme"}, {2066, "ExtremeL"},
        {2382, "ExtremeL"}, {2383, "Ultra"},    {2384, "Ultra"},    {2462, "Ultra"},   {2463, "UltraL"},
        {2800, "UltraL"},   {2801, "Extreme"},  {10000, "Extreme"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SwatchChartName(c.patches), QString::fromLatin1(c.chart)) << c.patches;
}

// 1617 patches pick Standard. The U goes after the chart name and before the extension, and the
// path stays relative to the current directory.
TEST(SwatchFilePath, AppendsUForTheUnscrambledSwatch) {
    FormState form;
    form.NumberBoxPatches.SetValue(1617);
    form.cbScrambledSwatch.IsChecked = true;
    EXPECT_EQ(SwatchFilePath(form), "./CMYK/Standard.IccSwa");
    form.cbScrambledSwatch.IsChecked = false;
    EXPECT_EQ(SwatchFilePath(form), "./CMYK/StandardU.IccSwa");
}

TEST(SwatchFileLoad, ReadsTheVariantBelowTheCurrentDirectory) {
    ScratchCurrentDir cwd;
    cwd.copyTestSwatches();
    FormState form;
    form.NumberBoxPatches.SetValue(3);
    LineList lines;

    form.cbScrambledSwatch.IsChecked = true;
    SwatchFileLoad(form, lines);
    EXPECT_EQ(lines.Count(), 7);
    EXPECT_EQ(lines.Get(0), "Lumetra test swatch \"Quick\"");

    form.cbScrambledSwatch.IsChecked = false;
    SwatchFileLoad(form, lines);
    EXPECT_EQ(lines.Get(0), "Lumetra test swatch \"QuickU\"");
}

TEST(SwatchFileLoad, MissingFileNamesItsFullPathAndKeepsTheList) {
    ScratchCurrentDir cwd;
    FormState form;
    form.NumberBoxPatches.SetValue(1617);
    form.cbScrambledSwatch.IsChecked = false;
    LineList lines = Lines({"kept"});
    try {
        SwatchFileLoad(form, lines);
        FAIL() << "no error";
    } catch (const Error& e) {
        const QString full = QDir::currentPath() + "/CMYK/StandardU.IccSwa";
        // The message gives the absolute path even though SwatchFilePath is relative, and the list
        // passed in is left as it was.
        EXPECT_EQ(e.message(), "Cannot open file \"" + ShownPath(full) + "\". " + OpenFailureReason(full));
    }
    EXPECT_EQ(lines.lines(), QStringList{"kept"});
}

struct ExtractCase {
    const char* name;
    QStringList file;
    QStringList patches;
};

class SwatchPatchesExtractTest : public ::testing::TestWithParam<ExtractCase> {};

// SwatchPatchesExtract keeps the lines between "   Patches {" (in any letter case) and the first "
// }", dropping five characters in front and two at the end. For example, "12345678" becomes "6"
// and "1234567" becomes empty. Without the exact opening marker every line above the closing one
// is cut, so "Patches {" gives "es". With no closing marker the result is empty.
TEST_P(SwatchPatchesExtractTest, KeepsTheCutLinesBetweenTheMarkers) {
    LineList lines = Lines(GetParam().file);
    SwatchPatchesExtract(lines);
    EXPECT_EQ(lines.lines(), GetParam().patches);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, SwatchPatchesExtractTest,
    ::testing::Values(
        ExtractCase{"Block",
                    {"Swatch {", "   Patches {", "    [128 51 230 0],", "    [0 0 0 255],", "   }", "}"},
                    {"128 51 230 0", "0 0 0 255"}},
        ExtractCase{"UpperCaseMarker", {"   PATCHES {", "    [1 2 3 4],", "   }"}, {"1 2 3 4"}},
        // Without its exact opening marker every line above the closing one is a patch line.
        ExtractCase{"OpeningWithoutIndent", {"Patches {", "    [1 2 3 4],", "   }"}, {"es", "1 2 3 4"}},
        ExtractCase{
            "OpeningWithTrailingBlank", {"   Patches { ", "    [1 2 3 4],", "   }"}, {"tches ", "1 2 3 4"}},
        ExtractCase{"NoClosingMarker", {"   Patches {", "    [1 2 3 4],"}, {}},
        ExtractCase{"ClosingMarkerBeforeOpening", {"   }", "   Patches {", "    [1 2 3 4],", "   }"}, {}},
        ExtractCase{"AdjacentMarkers", {"   Patches {", "   }"}, {}},
        ExtractCase{"ShortLinesKeepTheirPlace",
                    {"   Patches {", "", "1234567", "12345678", "    [1 2 3 4],", "   }"},
                    {"", "", "6", "1 2 3 4"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The cache hands out what the build would read, keeps it while the file's size and time stay the
// same, and reads a changed file anew.
TEST(SwatchPatchCache, KeepsAFileUntilItChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Chart.IccSwa"));
    const QByteArray first = "Swatch {\r\n   Patches {\r\n    [1 2 3 4],\r\n   }\r\n}\r\n";
    // first and same have the same length, so once the modification time is restored the cache
    // cannot tell them apart. longer differs in size and is read again.
    const QByteArray same = "Swatch {\r\n   Patches {\r\n    [5 6 7 8],\r\n   }\r\n}\r\n";
    const QByteArray longer = "Swatch {\r\n   Patches {\r\n    [9 9 9 9],\r\n    [0 0 0 0],\r\n   }\r\n}\r\n";
    SwatchPatchCache cache;
    LineList patches;

    ASSERT_TRUE(WriteBytes(path, first));
    ASSERT_TRUE(cache.load(path, patches));
    EXPECT_EQ(patches.lines(), QStringList{"1 2 3 4"});

    // Same size, same time: the kept lines, not the file's.
    const QDateTime modified = QFileInfo(path).lastModified();
    ASSERT_TRUE(WriteBytes(path, same));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    ASSERT_TRUE(cache.load(path, patches));
    EXPECT_EQ(patches.lines(), QStringList{"1 2 3 4"});

    ASSERT_TRUE(WriteBytes(path, longer));
    ASSERT_TRUE(cache.load(path, patches));
    EXPECT_EQ(patches.lines(), (QStringList{"9 9 9 9", "0 0 0 0"}));

    // A fresh cache reads the file itself.
    SwatchPatchCache fresh;
    ASSERT_TRUE(WriteBytes(path, same));
    ASSERT_TRUE(fresh.load(path, patches));
    EXPECT_EQ(patches.lines(), QStringList{"5 6 7 8"});
}

TEST(SwatchPatchCache, TellsWhyAFileCannotBeRead) {
    QTemporaryDir dir;
    SwatchPatchCache cache;
    LineList patches;
    patches.setLines({QStringLiteral("kept")});
    QString reason;
    // The optional reason pointer is filled on failure. A directory reports "Is a directory" and a
    // missing file gives what OpenFailureReason gives. Without the pointer the call still returns
    // false.
    EXPECT_FALSE(cache.load(dir.path(), patches, &reason));
    EXPECT_EQ(reason, QStringLiteral("Is a directory"));
    EXPECT_FALSE(cache.load(dir.filePath(QStringLiteral("Missing.IccSwa")), patches, &reason));
    EXPECT_EQ(reason, OpenFailureReason(dir.filePath(QStringLiteral("Missing.IccSwa"))));
    EXPECT_FALSE(cache.load(dir.filePath(QStringLiteral("Missing.IccSwa")), patches));
}
