// The general CGATS reader over small documents that reproduce what instrument exports write.

#include "cgats/CgatsDocument.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

using cgats::Document;
using cgats::ReadDocument;
using cgats::ReadError;
using namespace std::string_literals;

// Reads a document from bytes under the name in.txt, which errors put before their line number.
Document read(const std::string& text) {
    return ReadDocument(QByteArrayView(text.data(), qsizetype(text.size())), QStringLiteral("in.txt"));
}

// Gives one row as text, one cell per named field. Rows never hold more cells than fields, because
// longer rows are refused.
QStringList row(const Document& d, int r) {
    QStringList cells;
    for (int c = 0; c < d.fields.size(); ++c)
        cells << d.cell(r, c).toString();
    return cells;
}

// Formats warnings as "line: text", the form the expectations are written in.
QStringList warnings(const Document& d) {
    QStringList out;
    for (const auto& w : d.warnings)
        out << QStringLiteral("%1: %2").arg(w.line).arg(w.text);
    return out;
}

// Holds the expected results for one document. identifier is empty when the first line is a
// keyword, rowLines are 1-based line numbers in the text, and tabs tells whether cells were split
// on tabs.
struct Flavour {
    const char* name;
    std::string text;
    QString identifier;
    QStringList fields;
    QList<QStringList> rows;
    QList<int> rowLines;
    QStringList warnings;
    bool tabs;
};

// Each document reproduces one export's quirks, in a few rows.
const Flavour kFlavours[] = {
    {"i1ProfilerTabsAndQuotedTab",
     "CGATS.17\t\nORIGINATOR\t\"i1Profiler\"\nCREATED\t\t\"December 1, 2026\"\n"
     "MEASUREMENT_SOURCE\t\"MeasurementCondition=M0\tFilter=no\"\nKEYWORD\t\"DEVCALSTD\"\n"
     "NUMBER_OF_FIELDS\t4\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tSAMPLE_NAME\tLAB_L\tLAB_A\t\nEND_DATA_FORMAT\n"
     "NUMBER_OF_SETS\t2\nBEGIN_DATA\n210\tA1\t  95.12\t -0.53\t\n211\tA2\t  50.00\t 10.25\t\nEND_DATA\n",
     "CGATS.17",
     {"SAMPLE_ID", "SAMPLE_NAME", "LAB_L", "LAB_A"},
     {{"210", "A1", "95.12", "-0.53"}, {"211", "A2", "50.00", "10.25"}},
     {12, 13},
     {},
     true},
    {"BarbieriDoubledTabAndRepeats",
     "CGATS.17\nDESCRIPTOR \"first\"\nDESCRIPTOR \"second\"\nNUMBER_OF_FIELDS 3\nBEGIN_DATA_FORMAT\n"
     "SAMPLE_ID\t\tCMYK_C\tLAB_L\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\n1\t\t100\t55.5\nEND_DATA\n",
     "CGATS.17",
     {"SAMPLE_ID", "", "CMYK_C", "LAB_L"},
     {{"1", "", "100", "55.5"}},
     {10},
     {"3: DESCRIPTOR appears again (first on line 2); the last is used",
      "4: NUMBER_OF_FIELDS says 3, the data format names 4 fields"},
     true},
    {"XRiteNoIdentifierAndCommentAfterValue",
     "LGOROWLENGTH\t10\nCREATED \"11/14/2014\"  # Time: 16:45\nINSTRUMENTATION \"i1Pro 2\"\n"
     "BEGIN_DATA_FORMAT\nSampleID nm380 nm390\nEND_DATA_FORMAT\nBEGIN_DATA\n1 0.05 0.06\nEND_DATA\n",
     "",
     {"SampleID", "nm380", "nm390"},
     {{"1", "0.05", "0.06"}},
     {8},
     {},
     false},
    {"BabelColorBlanksInsideTabCells",
     "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID\tSAMPLE_NAME\tMUNSELL\tSPECTRAL_NM_380\nEND_DATA_FORMAT\n"
     "BEGIN_DATA\n1\tdark skin\t3YR 3.7/3.2\t0.055\n2\tlight skin\t2.2YR 6.47/4.1\t0.117\nEND_DATA\n",
     "CGATS.17",
     {"SAMPLE_ID", "SAMPLE_NAME", "MUNSELL", "SPECTRAL_NM_380"},
     {{"1", "dark skin", "3YR 3.7/3.2", "0.055"}, {"2", "light skin", "2.2YR 6.47/4.1", "0.117"}},
     {6, 7},
     {},
     true},
    {"CharacterisationDataCommentLines",
     "ISO28178\n# characterisation data\n#\nORIGINATOR \"a committee\"\nNUMBER_OF_FIELDS 3\n"
     "BEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C NM_380\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n"
     "1 0 0.81\n2 100 0.12\nEND_DATA\n",
     "ISO28178",
     {"SAMPLE_ID", "CMYK_C", "NM_380"},
     {{"1", "0", "0.81"}, {"2", "100", "0.12"}},
     {11, 12},
     {},
     false},
    {"ArgyllQuotedCellsCrLf",
     "CTI3   \r\n\r\nDESCRIPTOR \"Argyll Calibration Target chart information 3\"\r\n"
     "BEGIN_DATA_FORMAT\r\nSAMPLE_ID SAMPLE_LOC SPEC_380\r\nEND_DATA_FORMAT\r\nBEGIN_DATA\r\n"
     "1 \"A1\" 81.2\r\n2 \"A 2\" 12.5\r\nEND_DATA\r\n",
     "CTI3",
     {"SAMPLE_ID", "SAMPLE_LOC", "SPEC_380"},
     {{"1", "A1", "81.2"}, {"2", "A 2", "12.5"}},
     {8, 9},
     {},
     false},
    {"LabOnlyRunsOfBlanksAndSecondTable",
     "CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID   LAB_L    LAB_A   LAB_B\nEND_DATA_FORMAT\nBEGIN_DATA\n"
     "A01     95.1     -0.5    2.0\nD06     20.3      0.1   -1.1\nEND_DATA\nBEGIN_DATA_FORMAT\nX\nEND_DATA_FORMAT\n",
     "CGATS.17",
     {"SAMPLE_ID", "LAB_L", "LAB_A", "LAB_B"},
     {{"A01", "95.1", "-0.5", "2.0"}, {"D06", "20.3", "0.1", "-1.1"}},
     {6, 7},
     {"9: a second table begins here; only the first is read"},
     false},
};

void PrintTo(const Flavour& f, std::ostream* os) {
    *os << f.name;
}

class Flavours : public testing::TestWithParam<Flavour> {};

TEST_P(Flavours, ReadAsTheExportMeantThem) {
    const Flavour& f = GetParam();
    const Document d = read(f.text);
    // Blanks after the identifier are dropped, so "CTI3   " reads as CTI3. A text whose first line
    // is a keyword has no identifier.
    EXPECT_EQ(d.identifier, f.identifier);
    EXPECT_EQ(d.fields, f.fields);
    EXPECT_EQ(d.tabSeparated, f.tabs);
    ASSERT_EQ(d.rowCount(), f.rows.size());
    for (int r = 0; r < d.rowCount(); ++r) {
        EXPECT_EQ(row(d, r), f.rows[r]) << "row " << r;
        EXPECT_EQ(d.rowLine(r), f.rowLines[r]) << "row " << r;
    }
    EXPECT_EQ(warnings(d), f.warnings);
}

INSTANTIATE_TEST_SUITE_P(Exports, Flavours, testing::ValuesIn(kFlavours),
                         [](const auto& info) { return std::string(info.param.name); });

// Keyword lookup ignores letter case and keeps a tab inside quotes. A comment after a value goes
// into comments with its line. A repeated keyword stays in keywords twice, giving four entries for
// the second document, while lookup returns the last one.
TEST(CgatsDocument, KeywordsKeepQuotedTabsCommentsAndTheLastRepeat) {
    const Document d = read(kFlavours[0].text);
    ASSERT_NE(d.keyword(u"measurement_source"), nullptr);
    EXPECT_EQ(d.keyword(u"MEASUREMENT_SOURCE")->value, QStringLiteral("MeasurementCondition=M0\tFilter=no"));
    EXPECT_EQ(d.keyword(u"CREATED")->value, QStringLiteral("December 1, 2026"));
    EXPECT_EQ(d.keyword(u"NUMBER_OF_SETS")->line, 10);

    const Document barbieri = read(kFlavours[1].text);
    EXPECT_EQ(barbieri.keyword(u"DESCRIPTOR")->value, QStringLiteral("second"));
    EXPECT_EQ(barbieri.keywords.size(), 4);

    const Document xrite = read(kFlavours[2].text);
    EXPECT_EQ(xrite.keyword(u"LGOROWLENGTH")->value, QStringLiteral("10"));
    EXPECT_EQ(xrite.keyword(u"CREATED")->value, QStringLiteral("11/14/2014"));
    ASSERT_EQ(xrite.comments.size(), 1);
    EXPECT_EQ(xrite.comments[0].line, 2);
    EXPECT_EQ(xrite.comments[0].text, QStringLiteral("Time: 16:45"));
    // column() matches field names in any letter case and returns -1 for an absent name.
    EXPECT_EQ(xrite.column(u"NM380"), 1);
    EXPECT_EQ(xrite.column(u"nm400"), -1);
}

// One document with the line breaks of every system, and a mixture: the same lines.
TEST(CgatsDocument, LineBreaksOfEverySystemCountTheSameLines) {
    const std::string lines[] = {"CGATS.17",   "ORIGINATOR \"x\"",
                                 "",           "BEGIN_DATA_FORMAT",
                                 "A B",        "END_DATA_FORMAT",
                                 "BEGIN_DATA", "1 2",
                                 "",           "3 4",
                                 "END_DATA"};
    for (const char* breaks : {"\n", "\r\n", "\r", "mixed"}) {
        std::string text;
        int i = 0;
        for (const std::string& line : lines) {
            const char* cycle[] = {"\n", "\r\n", "\r"};
            text += line + (std::string(breaks) == "mixed" ? cycle[i++ % 3] : breaks);
        }
        SCOPED_TRACE(breaks);
        const Document d = read(text);
        ASSERT_EQ(d.rowCount(), 2);
        EXPECT_EQ(d.rowLine(0), 8);
        EXPECT_EQ(d.rowLine(1), 10);
        EXPECT_EQ(row(d, 1), QStringList({"3", "4"}));
        EXPECT_EQ(d.keyword(u"ORIGINATOR")->value, QStringLiteral("x"));
        EXPECT_EQ(d.formatLine, 4);
    }
}

// Names are the same keyword when their upper-case forms are, non-ASCII ones included.
TEST(CgatsDocument, RepeatedKeywordsAreFoundWhateverTheirLetterCase) {
    struct Pair {
        const char* first;
        const char* second;
        bool repeat;
    };
    const Pair pairs[] = {{"Key", "KEY", true},
                          {"key", "kEy", true},
                          {"stra\u00dfe", "STRASSE", true},
                          {"\u00c4RGER", "\u00e4rger", true},
                          {"\ufb00", "FF", true},
                          {"KEY", "KEYS", false},
                          {"A", "B", false},
                          {"\u00c4", "A", false}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.first) + " " + p.second);
        const Document d = read(std::string("CGATS.17\n") + p.first + " 1\n" + p.second +
                                " 2\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n");
        const QStringList expected{QStringLiteral("3: %1 appears again (first on line 2); the last is used")
                                       .arg(QString::fromUtf8(p.second))};
        EXPECT_EQ(warnings(d), p.repeat ? expected : QStringList());
        // Looking a name up folds letter case, which for "ß" or "ﬀ" is not upper case: there only
        // the warning is checked.
        const QString first = QString::fromUtf8(p.first);
        if (QtPrivate::isAscii(first)) {
            EXPECT_EQ(d.keyword(first)->value.toString(), QString(p.repeat ? "2" : "1"));
        }
    }
}

// Keywords point into the document's text: a copy keeps them readable after the original goes.
TEST(CgatsDocument, KeywordsOutliveTheDocumentTheyWereCopiedFrom) {
    Document copy;
    {
        const Document d = read(kFlavours[0].text);
        copy = d;
    }
    EXPECT_EQ(copy.keyword(u"CREATED")->value, QStringLiteral("December 1, 2026"));
    EXPECT_EQ(copy.keywords.front().name, QStringLiteral("ORIGINATOR"));
}

// A decimal comma is accepted only when no number in the data uses a full stop, and integers such
// as "50" do not count against it. number() returns nullopt for "nan", "inf" and a value beyond
// the double range, so 1e308 reads but 1e999 does not.
TEST(CgatsDocument, NumbersAreLocaleFreeAndDecimalCommasNeedAWholeFile) {
    const Document dots = read(kFlavours[4].text);
    EXPECT_FALSE(dots.decimalComma);
    EXPECT_EQ(dots.number(0, 2), 0.81);
    EXPECT_EQ(dots.number(0, 1), 0.0);

    const Document commas = read("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                 "1 95,12\n2 50\nEND_DATA\n");
    EXPECT_TRUE(commas.decimalComma);
    EXPECT_EQ(commas.number(0, 1), 95.12);
    EXPECT_EQ(warnings(commas), QStringList{"6: numbers are written with decimal commas; read as such"});

    // One full stop in the data and the comma is no decimal mark.
    const Document mixed = read("CGATS.17\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                                "1 95,12\n2 50.5\nEND_DATA\n");
    EXPECT_FALSE(mixed.decimalComma);
    EXPECT_EQ(mixed.number(0, 1), std::nullopt);

    const Document odd = read("CGATS.17\nBEGIN_DATA_FORMAT\nA B C D\nEND_DATA_FORMAT\nBEGIN_DATA\n"
                              "nan inf 1e308 1e999\nEND_DATA\n");
    EXPECT_EQ(odd.number(0, 0), std::nullopt);
    EXPECT_EQ(odd.number(0, 1), std::nullopt);
    EXPECT_EQ(odd.number(0, 2), 1e308);
    EXPECT_EQ(odd.number(0, 3), std::nullopt);
}

// The same body is given in four forms: UTF-8, UTF-8 behind a byte-order mark, a single-byte
// encoding, and UTF-16 behind a two-byte mark. All of them have to give the same text.
TEST(CgatsDocument, EncodingsAreRecognised) {
    const std::string body = "CGATS.17\nORIGINATOR \"M\xC3\xBCller 10\xC2\xB0\"\nBEGIN_DATA_FORMAT\nA\n"
                             "END_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
    EXPECT_EQ(read(body).keyword(u"ORIGINATOR")->value, QStringLiteral("M\u00fcller 10\u00b0"));
    EXPECT_EQ(read("\xEF\xBB\xBF" + body).identifier, QStringLiteral("CGATS.17"));
    const std::string latin = "CGATS.17\nORIGINATOR \"M\xFCller 10\xB0\"\nBEGIN_DATA_FORMAT\nA\n"
                              "END_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
    EXPECT_EQ(read(latin).keyword(u"ORIGINATOR")->value, QStringLiteral("M\u00fcller 10\u00b0"));
    const QString wide = QString::fromStdString(body);
    std::string utf16 = "\xFF\xFE";
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), size_t(wide.size()) * 2);
    EXPECT_EQ(read(utf16).fields, QStringList{"A"});
}

struct Refusal {
    const char* name;
    std::string text;
    // This is the 1-based line the error names. The message joins the document name, this line and
    // the reason.
    int line;
    QString reason;
};

// Unclosed blocks point at the line that opened them: 2 for the format, 5 for the data. A missing
// block points at the last line read. The NUL cases give an explicit length or use the s suffix so
// that the byte stays in the string, and the counted line holds across CR-only and CRLF breaks.
const Refusal kRefusals[] = {
    {"PlainTableAfterAnIdentifier", "IT8.7/1\nSAMPLE_ID\tXYZ_X\n1\t0.5\n", 3,
     "no BEGIN_DATA_FORMAT: the file holds no CGATS table"},
    {"DataBeforeFormat", "CGATS.17\nBEGIN_DATA\n1\nEND_DATA\n", 2,
     "BEGIN_DATA before any BEGIN_DATA_FORMAT: the fields are not named"},
    {"FormatNeverEnds", "CGATS.17\nBEGIN_DATA_FORMAT\nA B\n", 2, "BEGIN_DATA_FORMAT without END_DATA_FORMAT"},
    {"FormatRunsIntoData", "CGATS.17\nBEGIN_DATA_FORMAT\nA B\nBEGIN_DATA\n", 4,
     "BEGIN_DATA inside the data format: END_DATA_FORMAT is missing"},
    {"EmptyFormat", "CGATS.17\nBEGIN_DATA_FORMAT\n\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n", 2,
     "the data format names no fields"},
    {"NoData", "CGATS.17\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\n", 5,
     "no BEGIN_DATA after the data format"},
    {"DataNeverEnds", "CGATS.17\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\n2\n", 5,
     "BEGIN_DATA without END_DATA"},
    {"ShortRow", "CGATS.17\nBEGIN_DATA_FORMAT\nA B C\nEND_DATA_FORMAT\nBEGIN_DATA\n1 2 3\n1 2\nEND_DATA\n", 7,
     "2 values, the data format names 3 fields"},
    {"LongTabRow", "CGATS.17\nBEGIN_DATA_FORMAT\nA\tB\nEND_DATA_FORMAT\nBEGIN_DATA\n1\t2\t\t3\t\nEND_DATA\n", 6,
     "4 values, the data format names 2 fields"},
    {"NulByte", std::string("CGATS.17\nORIGINATOR x\0y\n", 24), 2, "a NUL character: this is not a text file"},
    {"NulAfterCrBreaks", "CGATS.17\rA 1\rB x\0y\rC 2\r"s, 3, "a NUL character: this is not a text file"},
    {"NulAloneAfterCrLf", "CGATS.17\r\nA 1\r\n\0\r\n"s, 3, "a NUL character: this is not a text file"},
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheLine) {
    const Refusal& r = GetParam();
    try {
        read(r.text);
        FAIL() << "read";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.line(), r.line);
        EXPECT_EQ(e.reason(), r.reason);
        EXPECT_EQ(e.message(), QStringLiteral("in.txt:%1: %2").arg(r.line).arg(r.reason));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Refusals, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CgatsDocument, HostileShapesAreRefusedWithoutHoldingThem) {
    // A million cells in one row: counted, not kept.
    std::string wide = "CGATS.17\nBEGIN_DATA_FORMAT\nA B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (int i = 0; i < 1000000; ++i)
        wide += "0 ";
    wide += "\nEND_DATA\n";
    // The catch rethrows, so EXPECT_THROW checks the exception type while the inner check compares
    // the reason.
    EXPECT_THROW(
        {
            try {
                read(wide);
            } catch (const ReadError& e) {
                EXPECT_EQ(e.reason(), QStringLiteral("1000000 values, the data format names 2 fields"));
                throw;
            }
        },
        ReadError);

    std::string manyFields = "CGATS.17\nBEGIN_DATA_FORMAT\n";
    // The loop runs kMaxFields + 1 times, one name over the limit.
    for (int i = 0; i <= cgats::kMaxFields; ++i)
        manyFields.append("F").append(std::to_string(i)).append(" ");
    manyFields += "\nEND_DATA_FORMAT\nBEGIN_DATA\nEND_DATA\n";
    EXPECT_THROW(read(manyFields), ReadError);

    // A hundred thousand keywords, every one a repeat: read in time, the last wins.
    std::string keywords = "CGATS.17\n";
    for (int i = 0; i < 100000; ++i)
        keywords.append("KEY ").append(std::to_string(i)).append("\n");
    keywords += "BEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n";
    const Document d = read(keywords);
    EXPECT_EQ(d.keyword(u"KEY")->value, QStringLiteral("99999"));
    // Each of the 99,999 repeats after the first gives one warning, and the lookup still returns
    // the last value.
    EXPECT_EQ(d.warnings.size(), 99999);
}

// Plain rows are read in one quick pass; a comment sends a line the long way. Each line below is
// read both ways (as it is, and with " #" after it, which leaves its cells as they are) and must
// give the same rows, lines and refusals; the marker ends the table however it is padded.
TEST(CgatsDocument, RowsReadQuicklyReadAsTheLongWayReadsThem) {
    struct Lines {
        std::string format, before, after; // the format and the rows around the line
        std::vector<std::string> lines;
        std::vector<std::string> markers;
    };
    // Each case gives a format, a row before and a row after the line under test, lines to read
    // both ways, and whole-line END_DATA spellings that have to end the table.
    const Lines cases[] = {
        {"A\tB\tC", "7\t8\t9", "4\t5\t6",
         {"1\t2\t3", "  1\t 2 \t3  ", "1\t\t3", "1\t2\t3\t\t\t", "1\t2", "\t\t", "   ", "", "1\t2\t3\t4",
          "1\t2\tEND_DATA", "1\x01\t2\t3", "a b\tc d\t-0.5e3", "\"1\"\t2\t3",
          // Cells across the eight characters read at a time: separators, controls and letters
          // above U+8000 at every place among them.
          "1234567\t12345678\t123456789", "0.0200\t   0.02100\t0.0220 ", "12345678\x01\t2\t3",
          "\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94\xef\xbc\x95\xef\xbc\x96\xef\xbc\x97\xef\xbc\x98\xef\xbc\x99\t2\t3",
          "1\t2\t3456789\x7f", "1\t2\t34\"56\"789"},
         {"\tEND_DATA", "END_DATA\t\t", " end_data "}},
        {"A B C", "7 8 9", "4 5 6",
         {"1 2 3", "  1\t2   3  ", "1 2", "1 2 3 4", "\t", "", "END_DATA 1 2", "x! y z", "1\x0b 2 3",
          "12345678 123456789 1234567", "1 2 34567890123456#7"},
         {"END_DATA", "\tEND_DATA "}},
    };
    // Collects the rows and warnings, or the refusal, into one list, so two reads compare in a
    // single equality.
    auto outcome = [](const std::string& text) {
        QStringList out;
        try {
            const Document d = read(text);
            for (int r = 0; r < d.rowCount(); ++r)
                out << QStringLiteral("%1: %2").arg(d.rowLine(r)).arg(row(d, r).join(u'|'));
            out << warnings(d);
        } catch (const ReadError& e) {
            out << e.message();
        }
        return out;
    };
    for (const Lines& c : cases) {
        for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
            auto document = [&](const std::string& line) {
                return "CGATS.17\nBEGIN_DATA_FORMAT\n" + c.format + "\nEND_DATA_FORMAT\nBEGIN_DATA\n" + c.before +
                       lineBreak + line + lineBreak + c.after + lineBreak + "END_DATA" + lineBreak;
            };
            for (const std::string& line : c.lines)
                EXPECT_EQ(outcome(document(line)), outcome(document(line + " #")))
                    << c.format << " / \"" << line << "\"";
            for (const std::string& marker : c.markers)
                EXPECT_EQ(outcome(document(marker)), QStringList{QStringLiteral("6: 7|8|9")})
                    << c.format << " / \"" << marker << "\"";
        }
    }
}

TEST(CgatsDocument, FilesCarryTheirPathInErrors) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.txt"));
    try {
        cgats::ReadDocumentFile(path);
        FAIL() << "read";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.line(), 0);
        EXPECT_TRUE(e.message().startsWith(path + QStringLiteral(": "))) << e.message().toStdString();
    }
}

} // namespace
