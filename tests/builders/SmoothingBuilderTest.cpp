/*
 * Tests the smoothing build, which joins CMYK percentages from a swatch file's patch lines with
 * the data lines of a Lab pane and a spectral pane into MemoSmoothCGATS under a fixed header, and
 * then offers to save the result. The SmoothingBuild fixture fills the form with two four-row
 * panes and copies the test swatches into a scratch current directory. Each test queues the
 * toolkit's save answer before build(). It then checks the pane, the toolkit's messages, save
 * dialogs and event log, or the returned BuildResult. Errors that stop a build escape as Error and
 * are caught to compare their messages. The last test checks DropSampleId and SmoothingRow on
 * their own.
 */
#include "builders/SmoothingBuilder.h"
#include "BuildTestSupport.h"
#include "ScriptedToolkit.h"
#include "builders/SaveDocument.h"
#include "doc/Error.h"
#include "form/FormState.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptedToolkit::Event::Kind;

// The header's field names are SAMPLE_ID, four CMYK names, three LAB names and 36 SPECTRAL names
// from 380 to 730 in steps of 10. Together they make the 44 that header() puts in
// NUMBER_OF_FIELDS. The trailing blank is part of the expected line.
const char kFieldNames[] =
    "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B SPECTRAL_380 SPECTRAL_390 SPECTRAL_400 "
    "SPECTRAL_410 SPECTRAL_420 SPECTRAL_430 SPECTRAL_440 SPECTRAL_450 SPECTRAL_460 SPECTRAL_470 SPECTRAL_480 "
    "SPECTRAL_490 SPECTRAL_500 SPECTRAL_510 SPECTRAL_520 SPECTRAL_530 SPECTRAL_540 SPECTRAL_550 SPECTRAL_560 "
    "SPECTRAL_570 SPECTRAL_580 SPECTRAL_590 SPECTRAL_600 SPECTRAL_610 SPECTRAL_620 SPECTRAL_630 SPECTRAL_640 "
    "SPECTRAL_650 SPECTRAL_660 SPECTRAL_670 SPECTRAL_680 SPECTRAL_690 SPECTRAL_700 SPECTRAL_710 SPECTRAL_720 "
    "SPECTRAL_730 ";

// Both measurement panes hold their data lines at indices 8 to 11.
const QStringList kLabPane = {
    "CGATS.17",
    "ORIGINATOR \"Meter\"",
    "NUMBER_OF_FIELDS 4",
    "BEGIN_DATA_FORMAT",
    "SAMPLE_ID LAB_L LAB_A LAB_B ",
    "END_DATA_FORMAT",
    "NUMBER_OF_SETS 4",
    "BEGIN_DATA",
    "1 50.12 -3.45 2.10 ",
    "2 60.00 1.00 -1.00 ",
    "3 70.00 0.50 0.25 ",
    "4 80.00 0.00 0.00 ",
    "END_DATA",
};
// Unlike the Lab pane's lines, these data lines end without a blank. The expected rows show
// everything after the first blank copied as written, so row 1 ends in "0.0512 0.0634".
const QStringList kSpectralPane = {
    "CGATS.17",
    "ORIGINATOR \"Meter\"",
    "NUMBER_OF_FIELDS 3",
    "BEGIN_DATA_FORMAT",
    "SAMPLE_ID SPECTRAL_380 SPECTRAL_390",
    "END_DATA_FORMAT",
    "NUMBER_OF_SETS 4",
    "BEGIN_DATA",
    "1 0.0512 0.0634",
    "2 0.1000 0.2000",
    "3 0.3000 0.4000",
    "4 0.5000 0.6000",
    "END_DATA",
};

// Gives the ten lines the build writes before its rows, and rows() depends on that count. The
// default creation text matches the fixture's FixedClock(SampleTime()). The regional tests check
// pane().at(3) against their own clock instead.
QStringList header(const QString& created = QStringLiteral("11_Mar_2018 00:00:00")) {
    return {"CGATS.17",
            "ORIGINATOR \"Lumetra\"",
            "FILE_DESCRIPTOR \"Ulvar Measurements for Smoothing\"",
            "CREATED \"" + created + "\"",
            "NUMBER_OF_FIELDS 44",
            "BEGIN_DATA_FORMAT",
            kFieldNames,
            "END_DATA_FORMAT",
            "NUMBER_OF_SETS 4",
            "BEGIN_DATA"};
}

class SmoothingBuild : public ::testing::Test {
protected:
    ScratchCurrentDir cwd;
    FormState form;
    ScriptedToolkit toolkit;
    // The fixed clock makes the CREATED line and the suggested file name repeatable. Tests that
    // need a regional format replace it before they build.
    BuildClock clock = FixedClock(SampleTime());

    // The looping tests call SetUp again to restore this state between cases, so it has to
    // overwrite every field it sets rather than add to them.
    void SetUp() override {
        cwd.copyTestSwatches(); // Quick.IccSwa: 128 51 230 0 / 0 255 191 84 / 255 0 0 0
        // The two counts have to agree, or the build stops with a mismatch message before it
        // touches the pane.
        form.NumberBoxPatches.SetValue(4);
        form.NumberBoxPatchesLab.SetValue(4);
        form.memoCGATSLab.Lines = Lines(kLabPane);
        form.memoInput.Lines = Lines(kSpectralPane);
        // A sentinel line that shows whether a stopped build left the pane alone.
        form.MemoSmoothCGATS.Lines = Lines({"previous"});
    }

    // Replaces Quick.IccSwa, the chart read for four patches, with a minimal swatch. It uses CRLF
    // lines and the Patches marker indented by three blanks, and wraps each patch as "
    // [values],". The extractor cuts five characters in front and two at the end, so each given
    // line comes back unchanged.
    void writeSwatch(const QStringList& patchLines) {
        QByteArray body = "Lumetra test swatch\r\n   Patches {\r\n";
        for (const QString& line : patchLines)
            body += "    [" + line.toLatin1() + "],\r\n";
        body += "   }\r\n";
        // A failed ASSERT here returns only from this helper. The calling test still goes on to
        // build against whatever swatch is in place.
        ASSERT_TRUE(WriteBytes(cwd.filePath("CMYK/Quick.IccSwa"), body));
    }

    void build() { btnWriteSmoothingClick(form, toolkit, clock); }
    QStringList pane() const { return form.MemoSmoothCGATS.Lines.lines(); }
    // The lines between the header and END_DATA.
    QStringList rows() const {
        const QStringList all = pane();
        // The header is ten lines and the last line is END_DATA, so a 15-line pane gives mid(10,
        // 4): the four data rows.
        return all.mid(10, all.size() - 11);
    }
};

TEST_F(SmoothingBuild, WritesHeaderRowsAndZeroCmykPastThePatchList) {
    toolkit.answerSave(std::nullopt);
    build();
    // The CMYK values are the swatch's 0 to 255 values as percentages with two decimals. For
    // example, 128 gives 128 / 255 × 100 = 50.196, written 50.20, and 84 gives 32.94. The swatch
    // has three patches, so row 4 gets the literal "0 0 0 0" instead of formatted zeros.
    EXPECT_EQ(pane(), header() + QStringList({
                                     "1 50.20 20.00 90.20 0.00 50.12 -3.45 2.10 0.0512 0.0634",
                                     "2 0.00 100.00 74.90 32.94 60.00 1.00 -1.00 0.1000 0.2000",
                                     "3 100.00 0.00 0.00 0.00 70.00 0.50 0.25 0.3000 0.4000",
                                     "4 0 0 0 0 80.00 0.00 0.00 0.5000 0.6000",
                                     "END_DATA",
                                 }));
    EXPECT_TRUE(toolkit.messages().isEmpty());
}

TEST_F(SmoothingBuild, ConfirmedSaveWritesThePaneAndShowsThePath) {
    toolkit.answerSave(cwd.filePath("chosen"));
    build();

    ASSERT_EQ(toolkit.shownSaveDialogs.size(), 1u);
    EXPECT_EQ(toolkit.shownSaveDialogs[0].FileName, "Smooth_20180311_142530");
    EXPECT_EQ(toolkit.shownSaveDialogs[0].DefaultExt, "txt");
    // The dialog's answer has no extension, and the file is written as chosen.txt, which is also
    // the name shown in the label.
    const QByteArray bytes = ReadBytes(cwd.filePath("chosen.txt"));
    // The saved bytes are the whole pane encoded at once. The checks below show CRLF between lines
    // and no break after the final END_DATA.
    EXPECT_EQ(bytes, EncodeDocument(form.MemoSmoothCGATS.Lines));
    EXPECT_TRUE(bytes.startsWith("CGATS.17\r\nORIGINATOR \"Lumetra\"\r\n"));
    EXPECT_TRUE(bytes.endsWith("0.6000\r\nEND_DATA"));
    EXPECT_EQ(form.LabelSmoothCGATS.Text, cwd.filePath("chosen.txt"));

    // Yields after the swatch, before each row, after the confirmation and after the path; one
    // pump and a yield at the end.
    std::vector<Kind> kinds;
    for (const auto& e : toolkit.log)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Yield, Kind::Yield, Kind::Yield, Kind::Yield, Kind::Yield,
                                        Kind::Save, Kind::Yield, Kind::Yield, Kind::Pump, Kind::Yield}));
}

TEST_F(SmoothingBuild, CancelKeepsTheDocumentAndThePathDisplay) {
    toolkit.answerSave(std::nullopt);
    build();
    // Cancelling still leaves the full document: ten header lines, four rows and END_DATA. No file
    // appears and the label keeps its default text.
    EXPECT_EQ(pane().size(), 15);
    EXPECT_EQ(form.LabelSmoothCGATS.Text, "SmoothCGATS.txt");
    EXPECT_EQ(QDir(cwd.path()).entryList(QDir::Files), QStringList());
}

TEST_F(SmoothingBuild, CountMismatchChangesNothing) {
    // Counts that differ by just one are enough. The build gives one message and leaves the pane
    // and the save dialog untouched.
    form.NumberBoxPatches.SetValue(1617);
    form.NumberBoxPatchesLab.SetValue(1616);
    build();
    EXPECT_EQ(toolkit.messages(), QStringList{"Spectral and Lab CGATS file do not match."});
    EXPECT_EQ(pane(), QStringList{"previous"});
    EXPECT_TRUE(toolkit.shownSaveDialogs.empty());
}

TEST_F(SmoothingBuild, ErrorsThatStopTheBuildEscapeAndLeaveThePaneEmpty) {
    // The missing-swatch message takes its reason from a different absent file in the same folder,
    // so it holds only while that reason text does not name the file. The short pane keeps indices
    // 0 to 8, so the first spectral data line, at index 9, is out of range.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"missing swatch", [this] { QFile::remove(cwd.filePath("CMYK/Quick.IccSwa")); },
         "Cannot open file \"" + ShownPath(QDir::currentPath() + "/CMYK/Quick.IccSwa") + "\". " +
             OpenFailureReason(QDir::currentPath() + "/CMYK/Removed.IccSwa")},
        {"short spectral pane", [this] { form.memoInput.Lines = Lines(kSpectralPane.mid(0, 9)); },
         "List index out of bounds (9)"},
    };
    // Each case starts from a fresh SetUp and ends with a new toolkit, so one case's save answer
    // and messages cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        toolkit.answerSave(cwd.filePath("never"));
        try {
            build();
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        // The pane is emptied before the failing step, so an escaping error leaves it empty rather
        // than holding the sentinel.
        EXPECT_EQ(pane(), QStringList());
        EXPECT_TRUE(toolkit.shownSaveDialogs.empty());
        toolkit = ScriptedToolkit();
    }
}

TEST_F(SmoothingBuild, FailedRowsAreLeftOutAndRetryTheSamePatchLine) {
    // The second patch line has only three values. The three identical messages show that the
    // failure keeps pointing at patch index 1 for rows 2, 3 and 4, so one bad line drops every
    // later row. The count in the message matches the three patch lines.
    writeSwatch({"128 51 230 0", "1 2 3", "255 0 0 0"});
    toolkit.answerSave(std::nullopt);
    build();
    EXPECT_EQ(rows(), QStringList{"1 50.20 20.00 90.20 0.00 50.12 -3.45 2.10 0.0512 0.0634"});
    const QString failure = "i_row: 1 cgats_cmyk.count: 3";
    EXPECT_EQ(toolkit.messages(), (QStringList{failure, failure, failure}));
    EXPECT_EQ(pane().back(), "END_DATA");
}

// How the build ended, as lumetra-cli reads it for its exit status.
TEST_F(SmoothingBuild, ResultTellsHowTheBuildEnded) {
    // Each case sets whether the dialog is answered, plus the expected stopped flag and row
    // counts. A cancelled save counts as stopped even though all four rows were written. A count
    // mismatch stops with nothing written. Rows left out do not stop the build.
    const struct {
        const char* name;
        std::function<void()> arrange;
        bool save;
        bool stopped;
        int written, leftOut;
    } cases[] = {
        {"saved", [] {}, true, false, 4, 0},
        {"cancelled", [] {}, false, true, 4, 0},
        {"rows left out",
         [this] {
             writeSwatch({"128 51 230 0", "1 2 3", "255 0 0 0"});
         },
         true, false, 1, 3},
        {"counts differ", [this] { form.NumberBoxPatchesLab.SetValue(3); }, true, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange();
        // The toolkit is reset after arrange and before the answer is queued, so each case's save
        // answer is the only one waiting.
        toolkit = ScriptedToolkit();
        const QString chosen = cwd.filePath(QStringLiteral("result"));
        toolkit.answerSave(c.save ? std::optional<QString>(chosen) : std::nullopt);
        const BuildResult result = btnWriteSmoothingClick(form, toolkit, clock);
        EXPECT_EQ(result.stopped, c.stopped);
        EXPECT_EQ(result.rowsWritten, c.written);
        EXPECT_EQ(result.rowsLeftOut, c.leftOut);
        // savedTo holds the chosen name with .txt added, and it is empty whenever the build
        // stopped.
        EXPECT_EQ(result.savedTo, c.stopped ? QString() : chosen + QStringLiteral(".txt"));
    }
}

TEST_F(SmoothingBuild, SwatchWithoutPatchBlockGivesZeroCmykEverywhere) {
    ASSERT_TRUE(WriteBytes(cwd.filePath("CMYK/Quick.IccSwa"), "no block\r\n"));
    toolkit.answerSave(std::nullopt);
    build();
    ASSERT_EQ(rows().size(), 4);
    // With no Patches block there are no patch lines, so every row gets the "0 0 0 0" group, not
    // only the rows past the list. mid(1) skips the one-digit sample number.
    for (const QString& row : rows())
        EXPECT_TRUE(row.mid(1).startsWith(" 0 0 0 0 ")) << row.toStdString();
}

TEST_F(SmoothingBuild, NoEndMarkerGivesHeaderAndEndOnly) {
    QStringList lab = kLabPane;
    lab.last() = "END_DATA "; // a trailing blank: not the marker
    form.memoCGATSLab.Lines = Lines(lab);
    toolkit.answerSave(std::nullopt);
    build();
    // Only an exact END_DATA line ends the Lab data. Without one, no row is written and the pane
    // holds just the header and the closing END_DATA.
    EXPECT_EQ(pane(), header() + QStringList{"END_DATA"});
}

// Swatch values and percentages use a full stop whatever the regional settings; only the date
// is regional.
TEST_F(SmoothingBuild, NumbersIgnoreTheRegionalDecimalSeparator) {
    const QLocale german(QLocale::German, QLocale::Germany);
    const ScopedDefaultLocale regional(german);
    clock = FixedClock(SampleTime(), german);
    // Under German settings "12.5" still reads as 12.5, giving 12.5 / 255 × 100 = 4.90. "12,5"
    // fails like the three-value line in the earlier test, so rows 2 to 4 are left out with the
    // same message.
    writeSwatch({"12.5 128 0 0", "12,5 0 0 0"});
    toolkit.answerSave(std::nullopt);
    build();

    // The month name is looked up from the locale rather than spelled out, because it is the only
    // regional part of CREATED.
    EXPECT_EQ(pane().at(3), "CREATED \"11_" + german.monthName(3, QLocale::ShortFormat) + "_2018 00:00:00\"");
    EXPECT_EQ(rows(), QStringList{"1 4.90 50.20 0.00 0.00 50.12 -3.45 2.10 0.0512 0.0634"});
    const QString failure = "i_row: 1 cgats_cmyk.count: 2";
    EXPECT_EQ(toolkit.messages(), (QStringList{failure, failure, failure}));
}

TEST_F(SmoothingBuild, CreationDateFollowsTheRegionalLongTime) {
    clock = FixedClock(SampleTime(), QLocale(QLocale::English, QLocale::UnitedStates));
    toolkit.answerSave(std::nullopt);
    build();
    // With a US English clock the time part gains the AM marker, while the date part keeps its
    // underscore-joined form.
    EXPECT_EQ(pane().at(3), "CREATED \"11_Mar_2018 12:00:00 AM\"");
}

// The L*a*b* values and the spectral values never fuse, whatever ends the L*a*b* line.
TEST_F(SmoothingBuild, RemaindersAreAlwaysSeparated) {
    QStringList lab = kLabPane;
    lab[8] = "1 50.12 -3.45 2.10";    // no trailing blank
    lab[9] = "2 60.00 1.00 -1.00\t";  // ends in a tab
    lab[10] = "3\t70.00\t0.50\t0.25"; // no blank at all: taken whole
    lab[11] = " 4 80.00 0.00 0.00 ";  // leading blank: only it is cut
    form.memoCGATSLab.Lines = Lines(lab);
    toolkit.answerSave(std::nullopt);
    build();
    // DropSampleId cuts up to the first blank. SmoothingRow adds one blank only when the Lab
    // remainder does not already end in white space. So row 2 keeps its tab as the only separator,
    // while row 1 gets a blank added.
    EXPECT_EQ(rows(), (QStringList{
                          "1 50.20 20.00 90.20 0.00 50.12 -3.45 2.10 0.0512 0.0634",
                          "2 0.00 100.00 74.90 32.94 60.00 1.00 -1.00\t0.1000 0.2000",
                          "3 100.00 0.00 0.00 0.00 3\t70.00\t0.50\t0.25 0.3000 0.4000",
                          "4 0 0 0 0 4 80.00 0.00 0.00 0.5000 0.6000",
                      }));
}

TEST_F(SmoothingBuild, FailedSaveEscapesAndKeepsOldFileAndPathDisplay) {
    const QString target = cwd.filePath("existing.txt");
    ASSERT_TRUE(QDir().mkdir(target)); // a folder where the file should go: the save cannot replace it
    toolkit.answerSave(target);
    try {
        build();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith("Cannot create file \"" + ShownPath(target) + "\". "))
            << e.message().toStdString();
    }
    // The error escapes from the save step after the document is built, so the pane keeps all 15
    // lines, the label keeps its default and the folder is still in place.
    EXPECT_EQ(pane().size(), 15);
    EXPECT_EQ(form.LabelSmoothCGATS.Text, "SmoothCGATS.txt");
    EXPECT_TRUE(QFileInfo(target).isDir());
}

// SmoothingRow writes the number, the CMYK group as given, then the Lab and spectral remainders.
// An empty remainder adds no blank, and no trailing blank follows an empty spectral part.
// DropSampleId needs a blank: a tab-only line comes back whole, and with a leading blank only that
// blank is cut.
TEST(SmoothingRow, JoinsItsPieces) {
    EXPECT_EQ(DropSampleId(u"A1 50 -3"), "50 -3");
    EXPECT_EQ(DropSampleId(u"A1\t50\t-3"), "A1\t50\t-3");
    EXPECT_EQ(DropSampleId(u" A1 50"), "A1 50");
    EXPECT_EQ(SmoothingRow(7, " 0 0 0 0 ", "50 -3 2 ", "0.1 0.2"), "7 0 0 0 0 50 -3 2 0.1 0.2");
    EXPECT_EQ(SmoothingRow(7, " 0 0 0 0 ", "50 -3 2", "0.1"), "7 0 0 0 0 50 -3 2 0.1");
    EXPECT_EQ(SmoothingRow(7, " 0 0 0 0 ", "", "0.1"), "7 0 0 0 0 0.1");
    EXPECT_EQ(SmoothingRow(7, " 0 0 0 0 ", "50", ""), "7 0 0 0 0 50");
}

} // namespace
