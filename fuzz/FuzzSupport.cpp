/*
 * Helpers the fuzz harnesses share. They report failures by printing and aborting, cut raw input
 * into parts and load them as line lists, and make scratch folders seeded with swatch files, a
 * scripted toolkit and a fixed clock. They also check what a build produced. A harness turns bytes
 * into panes with parts, loaded or listOf, runs the program, then hands its output to
 * checkSmoothingDocument, checkRoadPair, checkSavedFile or checkedCmykPercent, which report
 * through check and fail. All scratch folders lie below one static temporary root kept for the
 * whole process, so folders made by different harnesses in one run sit side by side.
 */
#include "FuzzSupport.h"

#include "TestFiles.h"
#include "builders/CmykPercent.h"
#include "builders/SaveDocument.h"
#include "builders/SpecBuilder.h"
#include "doc/CgatsScan.h"
#include "doc/Error.h"
#include "doc/LineTokenize.h"
#include "doc/SpectralBands.h"
#include "form/MeasurementKind.h"
#include "form/Toolkit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumetra::fuzz {

// ---- failing ------------------------------------------------------------------------------------

void fail(const char* what, const QString& detail) {
    // The message goes to stderr and is flushed before abort, so the reason is printed before the
    // process ends; abort rather than exit makes the run end as a crash.
    std::fprintf(stderr, "lumetra fuzz check failed: %s\n", what);
    // The detail is cut to 2000 characters so one huge input cannot flood the log.
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.left(2000).toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

// The caller builds the detail string before the call even when ok is true, so a costly detail is
// paid for on every passing check.
void check(bool ok, const char* what, const QString& detail) {
    if (!ok)
        fail(what, detail);
}

namespace {

QString show(const QStringList& lines) {
    QStringList shown;
    // At most 20 lines, each cut to 120 characters and quoted, after the full count, so a report
    // stays short however long the lists are.
    for (const QString& line : lines.mid(0, 20))
        shown << QLatin1Char('"') + line.left(120) + QLatin1Char('"');
    return QStringLiteral("%1 lines: ").arg(lines.size()) + shown.join(u", ");
}

} // namespace

void checkLines(const QStringList& got, const QStringList& expected, const char* what) {
    if (got == expected)
        return;
    // i stops at the first index where the lists differ, or at the shorter length when one is a
    // prefix of the other; got a,b against expected a,b,c gives i = 2, showing nothing against
    // "c".
    qsizetype i = 0;
    while (i < got.size() && i < expected.size() && got.at(i) == expected.at(i))
        ++i;
    fail(what, QStringLiteral("first difference at line %1\n  got      %2\n  expected %3")
                   .arg(i)
                   .arg(show(got.mid(i, 3)), show(expected.mid(i, 3))));
}

// ---- inputs ---------------------------------------------------------------------------------------

QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    // Copies the fuzzer's bytes into an owned array the harnesses can split and decode.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QList<QByteArray> parts(const QByteArray& bytes, int count) {
    // Splitting gives one part more than there are separators, so an input without any is a single
    // part; with count 3 and one separator, the two pieces are padded with an empty third.
    QList<QByteArray> out = bytes.split(static_cast<char>(kPartSeparator));
    while (out.size() < count)
        out.append(QByteArray());
    return out.mid(0, count);
}

std::optional<QStringList> loaded(const QByteArray& bytes) {
    LineList list;
    try {
        list.LoadFromBytes(bytes);
    } catch (const Error&) {
        // A decode failure becomes nullopt, so a harness can skip undecodable text instead of
        // treating it as a broken rule.
        return std::nullopt;
    }
    return list.lines();
}

LineList listOf(const QStringList& lines) {
    LineList list;
    list.setLines(lines);
    return list;
}

QStringList fieldsOf(const QString& line) {
    LineList fields;
    LineTokenize(line, fields);
    return fields.lines();
}

// ---- folders and the toolkit -------------------------------------------------------------------------

QString scratch(const char* sub) {
    // Static, so it is made on the first call and removed when the process ends; every folder of
    // the run lies below it.
    static QTemporaryDir root(QDir::tempPath() + QStringLiteral("/lumetra-fuzz-XXXXXX"));
    // Checked on every call, so a root that could not be made fails the run at its first use.
    check(root.isValid(), "scratch folder", root.errorString());
    const QString path = root.filePath(QString::fromLatin1(sub));
    // mkpath also succeeds on an existing folder, so the same sub always yields the same path.
    QDir().mkpath(path);
    return path;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    check(WriteBytes(path, bytes), "writing a scratch file", path);
}

// Three readable CMYK lines in 0..255 units; checkedCmykPercent turns each field into value / 255
// * 100.
const QStringList kSwatchPatches = {"128 51 230 0", "0 255 191 84", "255 0 0 0"};

QString folderWithSwatches(const char* sub) {
    const QString dir = scratch(sub);
    const QString cmyk = dir + QStringLiteral("/CMYK");
    // One file stands for the set: a folder already holding it is taken as seeded and not written
    // again.
    if (!QFileInfo::exists(cmyk + QStringLiteral("/QuickU.IccSwa"))) {
        // A minimal swatch body: a Patches block with each patch line in brackets, lines ended by
        // CR LF.
        QByteArray body = "Lumetra fuzz swatch\r\n   Patches {\r\n";
        for (const QString& line : kSwatchPatches)
            body += "    [" + line.toLatin1() + "],\r\n";
        body += "   }\r\n";
        QDir().mkpath(cmyk);
        // Every chart gets the same body in both variants, plain and with U appended, twelve files
        // in all.
        for (const char* chart : {"Quick", "Standard", "Extreme", "ExtremeL", "Ultra", "UltraL"})
            for (const char* variant : {"", "U"})
                writeFile(
                    QStringLiteral("%1/%2%3.IccSwa").arg(cmyk, QLatin1String(chart), QLatin1String(variant)),
                    body);
    }
    return dir;
}

InFolder::InFolder(const QString& path) : m_guard(path) {
    // Fails at once when the guard did not enter path, so no build runs against another
    // directory's CMYK folder.
    check(m_guard.entered(), "entering a scratch folder", path);
}

ScriptedToolkit fuzzToolkit() {
    ScriptedToolkit toolkit;
    // Messages are kept one by one, not summed up, so checkSmoothingDocument can match one message
    // per left-out row.
    toolkit.sumsUpRepeatedMessages = false;
    return toolkit;
}

BuildClock fixedClock() {
    // A fixed time and the C locale keep time stamps and locale-dependent text identical between
    // runs of the same input.
    return BuildClock{[] { return QDateTime(QDate(2018, 3, 11), QTime(14, 25, 30)); },
                      [] { return QLocale::c(); }};
}

// ---- checks of what the program made ------------------------------------------------------------------

bool isAllowedHandlerError(const QString& e) {
    // The list index error is matched by its prefix because the text after it varies; the other
    // two must match exactly.
    return e.startsWith(QStringLiteral("List index out of bounds (")) ||
           e == ErrorDisplayText(SpecAssertionText()) || e == QStringLiteral("Out of memory");
}

void checkSavedFile(const QString& path, const LineList& pane, const char* what) {
    const QByteArray file = ReadBytes(path);
    // The expected bytes come from EncodeDocument on the pane, so the file is compared with the
    // encoder's output.
    const QByteArray expected = EncodeDocument(pane);
    check(file == expected, what,
          QStringLiteral("%1 bytes written, %2 expected").arg(file.size()).arg(expected.size()));
    // All three counts equal Count() - 1 only when every CR is followed by LF, every LF follows a
    // CR, and no pane line holds either; a three-line pane needs exactly two of each.
    check(file.count("\r\n") == pane.Count() - 1 && file.count('\r') == pane.Count() - 1 &&
              file.count('\n') == pane.Count() - 1,
          "a saved file breaks its lines only between the pane's lines");
}

namespace {

QString trimmedOfControl(const QString& s) {
    qsizetype b = 0, e = s.size();
    // Strips every code unit at or below 0x20 from both ends, control characters as well as
    // blanks.
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Sign, digits with at most one full stop and a digit on one side, optional exponent.
bool isDecimal(const QString& s) {
    qsizetype i = 0;
    auto digit = [&](qsizetype k) { return k < s.size() && s.at(k) >= u'0' && s.at(k) <= u'9'; };
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    // digits counts both sides of the full stop, so ".5" and "5." pass but "." alone does not.
    int digits = 0;
    while (digit(i))
        ++i, ++digits;
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        while (digit(i))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    // An exponent marker needs at least one digit: "1e" and "1e+" are refused, "1e5" is accepted.
    if (i < s.size() && (s.at(i) == u'e' || s.at(i) == u'E')) {
        ++i;
        if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
            ++i;
        int exp = 0;
        while (digit(i))
            ++i, ++exp;
        if (exp == 0)
            return false;
    }
    // Any trailing character, such as a second full stop or a letter, refuses the whole text.
    return i == s.size();
}

} // namespace

std::optional<QString> checkedCmykPercent(const QString& value) {
    std::optional<QString> got;
    try {
        // A refusal leaves got empty; its message must quote the value trimmed of control
        // characters.
        got = CmykPercent(value);
    } catch (const Error& e) {
        check(e.message() ==
                  QStringLiteral("'%1' is not a valid floating point value").arg(trimmedOfControl(value)),
              "CmykPercent's refusal names the trimmed value", e.message());
    }
    const QString trimmed = trimmedOfControl(value);
    if (!isDecimal(trimmed)) {
        check(!got, "CmykPercent took what is no decimal number", value);
        return got;
    }
    // strtod reads the whole text that isDecimal accepted; an overflow such as "1e999" gives
    // infinity, which CmykPercent must refuse.
    const double number = std::strtod(trimmed.toLatin1().constData(), nullptr);
    if (!std::isfinite(number)) {
        check(!got, "CmykPercent took a number out of range", value);
        return got;
    }
    check(got.has_value(), "CmykPercent refused a decimal number", value);
    const QString& text = *got;
    const qsizetype point = text.indexOf(u'.');
    // A digit must come before the full stop and exactly two after it, as in "50.20".
    check(point > 0 && point == text.size() - 3, "CmykPercent gives two decimals", text);
    // Example: 128 gives 128 / 255 * 100 = 50.196..., so "50.20" is within 0.005.
    const double exact = number / 255 * 100;
    const double shown = std::strtod(text.toLatin1().constData(), nullptr);
    // Half a hundredth, widened by a tiny relative margin so a value that lies exactly halfway or
    // is large is not failed by double rounding.
    check(std::fabs(shown - exact) <= 0.005 * (1 + 1e-9) + std::fabs(exact) * 1e-13,
          "CmykPercent rounds to the hundredth", value + QStringLiteral(" -> ") + text);
    return got;
}

namespace {

// The line less its sample ID: everything after its first blank (the whole line without one).
QString afterSampleId(const QString& line) {
    const qsizetype blank = line.indexOf(u' ');
    return blank < 0 ? line : line.mid(blank + 1);
}

bool isBlankish(QChar c) {
    // Every code unit up to the blank, control characters included, counts as white space here.
    return c.unicode() <= u' ';
}

// " C M Y K " for a readable patch line; nullopt for one with fewer than four fields or a field
// that is no number.
std::optional<QString> cmykOf(const QString& patchLine) {
    // Fields past the fourth are ignored; each of the first four must pass checkedCmykPercent,
    // which also checks its rounding.
    const QStringList f = fieldsOf(patchLine);
    if (f.size() < 4)
        return std::nullopt;
    // Opens and closes with a blank, e.g. " 50.20 20.00 90.20 0.00 " for the first swatch line, so
    // it sits between the row number and the L*a*b* remainder.
    QString part = QStringLiteral(" ");
    for (int k = 0; k < 4; ++k) {
        const std::optional<QString> percent = checkedCmykPercent(f.at(k));
        if (!percent)
            return std::nullopt;
        part += *percent + u' ';
    }
    return part;
}

} // namespace

void checkSmoothingDocument(const QStringList& pane, const QStringList& messages, const QStringList& lab,
                            const QStringList& spectral, const QStringList& patches,
                            const QString& patchCount) {
    // Ten header lines, so rows start at index 10 and END_DATA is the last line.
    constexpr int kHeader = 10;
    check(pane.size() >= kHeader + 1, "the smoothing document has its header and END_DATA",
          QString::number(pane.size()));
    check(pane.at(0) == lab.at(0), "the first line is the L*a*b* file's", pane.at(0));
    check(pane.at(3).startsWith(QStringLiteral("CREATED \"")) && pane.at(3).endsWith(u'"'),
          "the creation line", pane.at(3));
    const QStringList names = fieldsOf(pane.at(6));
    check(pane.at(4) == QStringLiteral("NUMBER_OF_FIELDS 44") && names.size() == 44 &&
              pane.at(5) == QStringLiteral("BEGIN_DATA_FORMAT") &&
              pane.at(7) == QStringLiteral("END_DATA_FORMAT"),
          "44 fields declared and named", pane.mid(4, 4).join(u'|'));
    // Eight fixed names, then the spectral ones, 44 in all by the check above.
    check(names.mid(0, 8) == QStringList({"SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K", "LAB_L",
                                          "LAB_A", "LAB_B"}) &&
              names.mid(8) == SpectralFieldNames(),
          "the field names", pane.at(6));
    check(pane.at(8) == QStringLiteral("NUMBER_OF_SETS ") + patchCount, "the declared count is the box's",
          pane.at(8));
    check(pane.at(9) == QStringLiteral("BEGIN_DATA") && pane.back() == QStringLiteral("END_DATA"),
          "the data markers");

    // Paired: the lines strictly between the L*a*b* pane's data markers (IndexOf has its own harness).
    const LineList labList = listOf(lab);
    const int begin = labList.IndexOf(QStringLiteral("BEGIN_DATA"));
    const int end = labList.IndexOf(QStringLiteral("END_DATA"));
    // When end - begin - 1 is negative, as with a marker missing or in the wrong order, paired
    // clamps to 0 and no row is expected.
    const int paired = std::max(0, end - begin - 1);
    // A row that cannot read its patch line is left out and the next row tries the same line, so
    // from the first unreadable patch line on no row is written.
    qsizetype unreadable = patches.size();
    QStringList cmyk;
    // Reading stops at the first unreadable line, which sets unreadable; it stays patches.size()
    // when every line tried could be read.
    for (qsizetype p = 0; p < patches.size() && p < paired && unreadable == patches.size(); ++p) {
        if (const std::optional<QString> part = cmykOf(patches.at(p)))
            cmyk << *part;
        else
            unreadable = p;
    }
    const int written =
        unreadable < patches.size() ? std::min<int>(paired, static_cast<int>(unreadable)) : paired;

    // The rows are everything between the header and the final line.
    const QStringList rows = pane.mid(kHeader, pane.size() - kHeader - 1);
    check(rows.size() == written, "one row per paired line, none after an unreadable patch line",
          QStringLiteral("%1 rows, %2 paired, patch line %3 of %4 unreadable")
              .arg(rows.size())
              .arg(paired)
              .arg(unreadable)
              .arg(patches.size()));
    for (int w = 0; w < rows.size(); ++w) {
        const QString& row = rows.at(w);
        // Row numbers start at 1, and row w reads line begin + k of both panes, so spectral must
        // have a line wherever the L*a*b* pane's data do.
        const int k = w + 1;
        const QString start =
            QString::number(k) + (w < cmyk.size() ? cmyk.at(w) : QStringLiteral(" 0 0 0 0 "));
        check(row.startsWith(start), "a row starts with its number k and its CMYK part or the zero text",
              row.left(80) + QStringLiteral(" / ") + start);
        const QString labRest = afterSampleId(lab.at(begin + k));
        const QString spectralRest = afterSampleId(spectral.at(begin + k));
        const QString rest = row.mid(start.size());
        check(rest.startsWith(labRest), "then the L*a*b* line less its sample ID", row.left(200));
        const QString tail = rest.mid(labRest.size());
        // One blank between the two remainders, only where neither brings white space of its own.
        const bool joinedByBlank = !(start + labRest).isEmpty() && !isBlankish((start + labRest).back()) &&
                                   !spectralRest.isEmpty() && !isBlankish(spectralRest.front());
        check(tail == (joinedByBlank ? u' ' + spectralRest : spectralRest),
              "then the spectral line less its sample ID", row.left(200));
    }
    QStringList expectedMessages;
    // Each left-out row names the same unreadable index and the patch count, since every later row
    // retried that line.
    for (int i = written; i < paired; ++i)
        expectedMessages
            << QStringLiteral("i_row: %1 cgats_cmyk.count: %2").arg(unreadable).arg(patches.size());
    checkLines(messages, expectedMessages, "each row left out is named, with the patch line it tried");
}

void checkRoadPair(const QByteArray& spectral, const QByteArray& lab, int rows) {
    // Checks one document; where its data begin.
    const auto one = [rows](const QByteArray& bytes, const QString& format, int width) {
        LineList doc;
        doc.LoadFromBytes(bytes);
        // A result above 0 means the format line exists and is not the first line.
        check(doc.IndexOf(format) > 0, "the road's format line stands below line 0");
        const CgatsScanResult scan = CgatsScan(doc);
        check(scan.ok, "the road's scan accepts the document", scan.reason);
        check(scan.number_of_sets == rows, "rows out = rows in", QString::number(scan.number_of_sets));
        // The data markers leave exactly rows lines between them.
        check(scan.end_data - scan.begin_data - 1 == rows, "one line a row");
        for (int i = scan.begin_data + 1; i < scan.end_data; ++i)
            check(fieldsOf(doc.Get(i)).size() == width, "a row as wide as the format", doc.Get(i));
        return scan.begin_data;
    };
    // Spectral rows hold one field per band plus the sample ID; L*a*b* rows hold the ID and three
    // values.
    check(one(spectral, SpectralFormatLine(), kSpectralBandCount + 1) == one(lab, LabFormatLine(), 4),
          "the pair's data start on the same line");
}

} // namespace lumetra::fuzz
