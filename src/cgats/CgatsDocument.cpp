// CGATS as exports write it:
//
//   CGATS.17                          an identifier alone on the first line (or none at all)
//   ORIGINATOR "i1Profiler"           keywords: a name, blanks or tabs, a value, quoted or not
//   # comment                         "#" outside quotes runs to the end of the line
//   BEGIN_DATA_FORMAT
//   SAMPLE_ID  LAB_L  LAB_A  LAB_B    field names, on one line or several
//   END_DATA_FORMAT
//   BEGIN_DATA
//   1  95.12  -0.53  2.01             one row a line
//   END_DATA
//
// Cells are separated by tabs alone when the data format puts a tab between two names (then a
// doubled tab is an empty cell and blanks may sit inside a value); otherwise by runs of blanks and
// tabs, with double quotes around a value that holds blanks.

#include "cgats/CgatsDocument.h"

#include "doc/CodePage1252.h"
#include "doc/NumberText.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace cgats {

ReadError::ReadError(QString file, int line, QString reason)
    : Error(line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(reason)
                     : QStringLiteral("%1: %2").arg(file, reason)),
      m_file(std::move(file)),
      m_line(line), m_reason(std::move(reason)) {}

namespace {

// Which of the eight characters from p on are "#" or below it (bit i for p[i]): separators,
// quotes, line breaks, control characters, and the NUL that ends the text at end, which the bits
// of the last block include. Every character of a table passes through here, eight at a time
// where the processor can; the blocks do not wait on each other, so the processor reads ahead.
inline unsigned atMostHash(const char16_t* p, const char16_t* end) {
#ifdef __SSE2__
    if (end - p >= 8) {
        // Compared as signed numbers once the top bit is flipped, which orders them as unsigned.
        const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i hash = _mm_set1_epi16(static_cast<short>(u'#' ^ 0x8000));
        const __m128i chars = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), flip);
        const __m128i above = _mm_cmpgt_epi16(chars, hash);
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(above, above))) & 0xFFu;
    }
#endif
    unsigned bits = 0;
    for (int i = 0; i < 8 && p + i <= end; ++i)
        if (p[i] <= u'#')
            bits |= 1u << i;
    return bits;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimBlanks(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}

bool isMarker(QStringView line, QStringView marker) {
    return trimBlanks(line).compare(marker, Qt::CaseInsensitive) == 0;
}

// A number written with a decimal comma ("0,5").
std::optional<double> commaNumber(QStringView text) {
    QString dotted = text.toString();
    dotted.replace(u',', u'.');
    return ReadDecimalNumber(dotted, kPreflightNumberSyntax);
}

// A header line's first word and the rest, trimmed.
std::pair<QStringView, QStringView> keywordAndValue(QStringView content) {
    qsizetype nameEnd = 0;
    while (nameEnd < content.size() && !isBlank(content[nameEnd]))
        ++nameEnd;
    return {content.first(nameEnd), trimBlanks(content.sliced(nameEnd))};
}

// Where a comment starts ("#" at the start or after a blank, outside quotes), or the line's end.
qsizetype commentStart(QStringView line) {
    if (!line.contains(u'#')) // most lines: one quick search
        return line.size();
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (!quoted && line[i] == u'#' && (i == 0 || isBlank(line[i - 1])))
            return i;
    }
    return line.size();
}

// A keyword name as the repeat check compares them: by its upper-case form, without making one
// for the ASCII names every export uses.
struct UpperName {
    QStringView name;
};

template <typename F> void forEachUpper(QStringView name, F&& f) {
    if (QtPrivate::isAscii(name)) {
        for (QChar c : name) {
            const char16_t u = c.unicode();
            f(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
        }
        return;
    }
    for (QChar c : name.toString().toUpper())
        f(c.unicode());
}

size_t qHash(const UpperName& key, size_t seed = 0) {
    size_t h = seed ^ 0xcbf29ce484222325u;
    forEachUpper(key.name, [&h](char16_t c) { h = (h ^ c) * 0x100000001b3u; });
    return h;
}

bool operator==(const UpperName& a, const UpperName& b) {
    if (QtPrivate::isAscii(a.name) && QtPrivate::isAscii(b.name))
        return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
    return a.name.toString().toUpper() == b.name.toString().toUpper();
}

QString decode(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return utf16(bytes.sliced(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    const auto& table = CodePage1252();
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
    return text;
}

} // namespace

// Reads one document, line by line, into a Document.
class Reader {
public:
    Reader(QString text, const QString& file) {
        m_doc.file = file;
        m_doc.m_text = std::move(text);
    }

    Document read() {
        readHeader();
        readFormat();
        readData();
        checkDeclaredCounts();
        findDecimalCommas();
        return std::move(m_doc);
    }

    // The header of what may be no table at all: up to BEGIN_DATA_FORMAT, BEGIN_DATA, a NUL or the
    // end, whichever comes first.
    Document readHeaderOnly() {
        const qsizetype nul = m_doc.m_text.indexOf(QChar(u'\0'));
        if (nul >= 0)
            m_doc.m_text.truncate(nul);
        bool first = true;
        QStringView text;
        while (nextLine(text)) {
            if (isMarker(text, u"BEGIN_DATA_FORMAT") || isMarker(text, u"BEGIN_DATA"))
                break;
            const QStringView content = headerLine(text);
            if (content.isEmpty())
                continue;
            const auto [name, value] = keywordAndValue(content);
            if (first && value.isEmpty())
                m_doc.identifier = name.toString();
            else
                addKeyword(name, value);
            first = false;
        }
        return std::move(m_doc);
    }

private:
    Document m_doc;
    qsizetype m_pos = 0; // where the next line starts
    int m_line = 0;      // the number of the line last read
    int m_numberOfFieldsLine = 0;
    int m_numberOfSetsLine = 0;
    QHash<UpperName, int> m_firstLines; // the line where each keyword name first stands
    QSet<QString> m_repeatTexts;        // a keyword repeated a thousand times has one text

    // The same text as one already held, so a flood of equal warnings costs one text.
    QString shared(const QString& text) {
        const auto held = m_repeatTexts.constFind(text);
        if (held != m_repeatTexts.cend())
            return *held;
        m_repeatTexts.insert(text);
        return text;
    }

    // Where the next CR and LF stand from m_pos on (the text's size when there is none); each
    // is searched for again only once passed, so finding lines costs one pass whatever breaks the
    // file uses.
    qsizetype m_nextCr = -1, m_nextLf = -1;

    qsizetype nextOf(qsizetype& cached, char16_t c) const {
        const QString& text = m_doc.m_text;
        if (cached < m_pos) {
            cached = QStringView(text).indexOf(QChar(c), m_pos);
            if (cached < 0)
                cached = text.size();
        }
        return cached;
    }

    // The next line, without its break; false at the end. Lines are found as they are read, so a
    // document costs its text and its cells, however many lines it has.
    bool nextLine(QStringView& out) {
        const QString& text = m_doc.m_text;
        const qsizetype n = text.size();
        if (m_pos > n || (m_pos == n && m_line > 0))
            return false;
        const qsizetype start = m_pos;
        const qsizetype i = std::min(nextOf(m_nextCr, u'\r'), nextOf(m_nextLf, u'\n'));
        ++m_line;
        out = QStringView(text).sliced(start, i - start);
        if (out.contains(QChar(u'\0')))
            fail(QStringLiteral("a NUL character: this is not a text file"));
        m_pos = i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n' ? i + 2 : i + 1;
        return true;
    }
    [[noreturn]] void fail(const QString& reason) const { fail(m_line, reason); }
    [[noreturn]] void fail(int line, const QString& reason) const {
        throw ReadError(m_doc.file, std::max(line, 1), reason);
    }
    void warn(int line, const QString& text) { m_doc.warnings.append({line, text}); }

    // Keywords, comments and the identifier, up to BEGIN_DATA_FORMAT.
    void readHeader() {
        bool first = true;
        QStringView text;
        while (nextLine(text)) {
            if (isMarker(text, u"BEGIN_DATA_FORMAT"))
                return;
            if (isMarker(text, u"BEGIN_DATA"))
                fail(QStringLiteral("BEGIN_DATA before any BEGIN_DATA_FORMAT: the fields are not named"));
            const QStringView content = headerLine(text);
            if (content.isEmpty())
                continue;
            const auto [name, value] = keywordAndValue(content);
            if (first && value.isEmpty()) {
                m_doc.identifier = name.toString();
                first = false;
                continue;
            }
            first = false;
            addKeyword(name, value);
        }
        fail(QStringLiteral("no BEGIN_DATA_FORMAT: the file holds no CGATS table"));
    }

    // A header line less its comment (which is kept), trimmed.
    QStringView headerLine(QStringView text) {
        const qsizetype hash = commentStart(text);
        if (hash < text.size())
            m_doc.comments.append({m_line, text.sliced(hash + 1).trimmed().toString()});
        return trimBlanks(text.first(hash));
    }

    void addKeyword(QStringView name, QStringView value) {
        Keyword keyword{m_line, name, value};
        if (value.startsWith(u'"')) {
            const qsizetype close = value.indexOf(u'"', 1);
            if (close < 0) {
                keyword.value = value.sliced(1);
                warn(keyword.line, QStringLiteral("%1: the quoted value has no closing quote").arg(keyword.name));
            } else {
                keyword.value = value.sliced(1, close - 1);
            }
        }
        const auto seen = m_firstLines.constFind(UpperName{keyword.name});
        if (seen != m_firstLines.cend())
            warn(keyword.line, shared(QStringLiteral("%1 appears again (first on line %2); the last is used")
                                          .arg(keyword.name)
                                          .arg(*seen)));
        else
            m_firstLines.insert(UpperName{keyword.name}, keyword.line);
        if (keyword.name.compare(u"NUMBER_OF_FIELDS", Qt::CaseInsensitive) == 0)
            m_numberOfFieldsLine = keyword.line;
        if (keyword.name.compare(u"NUMBER_OF_SETS", Qt::CaseInsensitive) == 0)
            m_numberOfSetsLine = keyword.line;
        m_doc.keywords.append(std::move(keyword));
    }

    // The field names, up to END_DATA_FORMAT; decides how cells are separated.
    void readFormat() {
        m_doc.formatLine = m_line;
        std::vector<std::pair<int, QStringView>> lines; // the lines that name fields
        QStringView text;
        for (;;) {
            if (!nextLine(text))
                fail(m_doc.formatLine, QStringLiteral("BEGIN_DATA_FORMAT without END_DATA_FORMAT"));
            if (isMarker(text, u"END_DATA_FORMAT"))
                break;
            if (isMarker(text, u"BEGIN_DATA"))
                fail(QStringLiteral("BEGIN_DATA inside the data format: END_DATA_FORMAT is missing"));
            const QStringView content = trimBlanks(text.first(commentStart(text)));
            if (content.isEmpty())
                continue;
            if (lines.size() > static_cast<size_t>(kMaxFields))
                fail(QStringLiteral("more than %1 fields: not a measurement table").arg(kMaxFields));
            lines.emplace_back(m_line, content);
            if (content.contains(u'\t'))
                m_doc.tabSeparated = true;
        }
        for (const auto& [number, content] : lines) {
            std::vector<Document::Span> spans;
            const qsizetype width = split(content, spans, kMaxFields + 1);
            if (m_doc.fields.size() + width > kMaxFields)
                fail(number, QStringLiteral("more than %1 fields: not a measurement table").arg(kMaxFields));
            for (const auto& span : spans)
                m_doc.fields.append(m_doc.m_text.sliced(span.start, span.length));
        }
        if (m_doc.fields.isEmpty())
            fail(m_doc.formatLine, QStringLiteral("the data format names no fields"));
    }

    // Splits a line into cells as the data format says; returns how many cells the line holds
    // (trailing empty cells of a tab-separated line not counted), and keeps the places of at most
    // `keep` of them.
    qsizetype split(QStringView content, std::vector<Document::Span>& spans, qsizetype keep) const {
        const qsizetype offset = content.data() - m_doc.m_text.constData();
        qsizetype count = 0;
        auto add = [&](qsizetype start, qsizetype length) {
            if (count < keep)
                spans.push_back({static_cast<std::uint32_t>(offset + start), static_cast<std::uint32_t>(length)});
            ++count;
        };
        const qsizetype n = content.size();
        if (m_doc.tabSeparated) {
            // Pointers, not indices: every character of a table passes through this loop.
            const char16_t* const first = content.utf16();
            const char16_t* const end = first + n;
            const char16_t* p = first;
            qsizetype nonEmpty = 0; // cells up to and including the last non-empty one
            for (;;) {
                const char16_t* a = p;
                while (p != end && *p != u'\t')
                    ++p;
                const char16_t* b = p;
                while (a != b && *a == u' ')
                    ++a;
                while (b != a && b[-1] == u' ')
                    --b;
                if (b - a >= 2 && *a == u'"' && b[-1] == u'"')
                    ++a, --b;
                add(a - first, b - a);
                if (a != b)
                    nonEmpty = count;
                if (p == end)
                    break;
                ++p;
            }
            if (static_cast<qsizetype>(spans.size()) > nonEmpty)
                spans.resize(static_cast<size_t>(nonEmpty));
            return nonEmpty;
        }
        qsizetype i = 0;
        while (i < n) {
            while (i < n && isBlank(content[i]))
                ++i;
            if (i >= n)
                break;
            if (content[i] == u'"') {
                const qsizetype close = content.indexOf(u'"', i + 1);
                const qsizetype stop = close < 0 ? n : close;
                add(i + 1, stop - i - 1);
                i = close < 0 ? n : close + 1;
                continue;
            }
            const qsizetype start = i;
            while (i < n && !isBlank(content[i]))
                ++i;
            add(start, i - start);
        }
        return count;
    }

    // The rows between BEGIN_DATA and END_DATA; a second table after them is left unread.
    void readData() {
        QStringView text;
        for (;;) {
            if (!nextLine(text))
                fail(QStringLiteral("no BEGIN_DATA after the data format"));
            if (isMarker(text, u"BEGIN_DATA"))
                break;
            const QStringView content = headerLine(text);
            if (content.isEmpty())
                continue;
            const auto [name, value] = keywordAndValue(content);
            addKeyword(name, value);
        }
        const int begin = m_line;
        const qsizetype width = m_doc.fields.size();
        std::vector<Document::Span> spans;
        reserveCells(width);
        for (;;) {
            if (quickRow(width))
                continue;
            if (!nextLine(text))
                break;
            if (isMarker(text, u"END_DATA")) {
                noteLaterTables();
                return;
            }
            const QStringView content = text.first(commentStart(text));
            if (trimBlanks(content).isEmpty())
                continue;
            spans.clear();
            const qsizetype count = split(content, spans, width);
            if (count > width || (!m_doc.tabSeparated && count < width))
                fail(QStringLiteral("%1 values, the data format names %2 fields").arg(count).arg(width));
            while (static_cast<qsizetype>(spans.size()) < width) // trailing empty cells
                spans.push_back({static_cast<std::uint32_t>(content.data() - m_doc.m_text.constData()), 0});
            m_doc.m_cells.insert(m_doc.m_cells.end(), spans.begin(), spans.end());
            m_doc.m_rowLines.push_back(m_line);
        }
        fail(begin, QStringLiteral("BEGIN_DATA without END_DATA"));
    }

    // Room for the declared rows, as far as the text can hold them: a table is read without its
    // cells being moved as they grow, and a false NUMBER_OF_SETS costs nothing.
    void reserveCells(qsizetype width) {
        const Keyword* sets = m_doc.keyword(u"NUMBER_OF_SETS");
        bool ok = false;
        const qsizetype declared = sets ? sets->value.toLongLong(&ok) : 0;
        if (!ok || declared <= 0)
            return;
        const qsizetype room = (m_doc.m_text.size() - m_pos) / (2 * width) + 1; // a cell takes two characters
        m_doc.m_cells.reserve(static_cast<size_t>(std::min(declared, room) * width));
    }

    // The common row read in one pass, its line and its cells found together: no quote, no
    // comment, no NUL or other control character, not a marker. False, with nothing read, for
    // any other line, which is then read the long way.
    bool quickRow(qsizetype width) {
        const char16_t* const base = reinterpret_cast<const char16_t*>(m_doc.m_text.constData());
        const char16_t* const textEnd = base + m_doc.m_text.size();
        const char16_t* const lineStart = base + m_pos;
        if (lineStart >= textEnd)
            return false;
        std::vector<Document::Span>& cells = m_doc.m_cells;
        const size_t firstCell = cells.size();
        cells.resize(firstCell + static_cast<size_t>(width)); // the row's room, written in place
        Document::Span* const row = cells.data() + firstCell;
        qsizetype count = 0;    // cells of the line
        qsizetype nonEmpty = 0; // cells up to and including the last non-empty one
        auto add = [&](const char16_t* a, const char16_t* b) {
            if (count < width)
                row[count] = {static_cast<std::uint32_t>(a - base), static_cast<std::uint32_t>(b - a)};
            ++count;
            if (a != b)
                nonEmpty = count;
        };
        // A tab-separated cell less the blanks around it.
        auto addTrimmed = [&](const char16_t* x, const char16_t* y) {
            while (x != y && *x == u' ')
                ++x;
            while (y != x && y[-1] == u' ')
                --y;
            add(x, y);
        };
        const auto theLongWay = [&] {
            cells.resize(firstCell);
            return false;
        };
        const bool tabs = m_doc.tabSeparated;
        const char16_t* a = lineStart; // where the cell being read starts
        // Digits, letters, full stops and signs all lie above "#": only the characters at or below
        // it are looked at, block by block.
        for (const char16_t* block = lineStart;; block += 8) {
            for (unsigned stops = atMostHash(block, textEnd); stops != 0; stops &= stops - 1) {
                const char16_t* const p = block + std::countr_zero(stops);
                const char16_t c = *p;
                if (tabs) {
                    if (c == u'\t') {
                        addTrimmed(a, p);
                        a = p + 1;
                        continue;
                    }
                    if (c == u' ')
                        continue;
                } else if (c == u' ' || c == u'\t') {
                    if (p != a)
                        add(a, p);
                    a = p + 1;
                    continue;
                }
                const bool lineEnd = c == u'\r' || c == u'\n' || (c == u'\0' && p == textEnd);
                if (!lineEnd)
                    return theLongWay();
                if (tabs)
                    addTrimmed(a, p);
                else if (p != a)
                    add(a, p);
                const char16_t* const next = c == u'\r' && p + 1 != textEnd && p[1] == u'\n' ? p + 2 : p + 1;
                // A blank line or the end of the table: the long way says which. Only a short line
                // can be the marker.
                if (nonEmpty == 0 ||
                    (p - lineStart <= 64 && isMarker(QStringView(lineStart, p), u"END_DATA")))
                    return theLongWay();
                ++m_line;
                m_pos = next - base;
                const qsizetype values = tabs ? nonEmpty : count;
                if (values > width || (!tabs && values < width))
                    fail(QStringLiteral("%1 values, the data format names %2 fields").arg(values).arg(width));
                // Trailing empty cells are not kept: the missing ones stand empty at the line's start.
                std::fill(row + values, row + width,
                          Document::Span{static_cast<std::uint32_t>(lineStart - base), 0});
                m_doc.m_rowLines.push_back(m_line);
                return true;
            }
        }
    }

    void noteLaterTables() {
        QStringView text;
        while (nextLine(text)) {
            if (isMarker(text, u"BEGIN_DATA_FORMAT") || isMarker(text, u"BEGIN_DATA")) {
                warn(m_line, QStringLiteral("a second table begins here; only the first is read"));
                return;
            }
        }
    }

    void checkDeclaredCounts() {
        if (const Keyword* k = m_doc.keyword(u"NUMBER_OF_FIELDS")) {
            bool ok = false;
            const int declared = k->value.toInt(&ok);
            if (ok && declared != m_doc.fields.size())
                warn(m_numberOfFieldsLine, QStringLiteral("NUMBER_OF_FIELDS says %1, the data format names %2 fields")
                                               .arg(declared)
                                               .arg(m_doc.fields.size()));
        }
        if (const Keyword* k = m_doc.keyword(u"NUMBER_OF_SETS")) {
            bool ok = false;
            const int declared = k->value.toInt(&ok);
            if (ok && declared != m_doc.rowCount())
                warn(m_numberOfSetsLine, QStringLiteral("NUMBER_OF_SETS says %1, the data holds %2 rows")
                                             .arg(declared)
                                             .arg(m_doc.rowCount()));
        }
    }

    // Decimal commas are taken only when the data holds no decimal full stop at all: then "0,5" can
    // only be a half, never two values or a name.
    void findDecimalCommas() {
        int firstCommaLine = 0;
        const int width = static_cast<int>(m_doc.fields.size());
        for (int r = 0; r < m_doc.rowCount(); ++r) {
            for (int c = 0; c < width; ++c) {
                const QStringView cell = m_doc.cell(r, c);
                if (cell.contains(u'.') && ReadDecimalNumber(cell, kPreflightNumberSyntax))
                    return;
                if (firstCommaLine == 0 && cell.count(u',') == 1 && !cell.contains(u'.') && commaNumber(cell))
                    firstCommaLine = m_doc.rowLine(r);
            }
        }
        if (firstCommaLine > 0) {
            m_doc.decimalComma = true;
            warn(firstCommaLine, QStringLiteral("numbers are written with decimal commas; read as such"));
        }
    }
};

std::optional<double> Document::numberTheLongWay(QStringView text) const {
    return decimalComma ? commaNumber(text) : ReadDecimalNumber(text, kPreflightNumberSyntax);
}

const Keyword* Document::keyword(QStringView name) const {
    for (auto it = keywords.crbegin(); it != keywords.crend(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return &*it;
    return nullptr;
}

int Document::column(QStringView name) const {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Document ReadDocument(QByteArrayView bytes, const QString& file) {
    if (bytes.size() > kMaxDocumentBytes)
        throw ReadError(file, 0, QStringLiteral("larger than %1 MiB: not a measurement file")
                                     .arg(kMaxDocumentBytes >> 20));
    return Reader(decode(bytes), file).read();
}

Document ReadHeader(QString text, const QString& file) {
    return Reader(std::move(text), file).readHeaderOnly();
}

Document ReadDocumentFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReadError(path, 0, ReasonText(f.errorString()));
    if (f.size() > kMaxDocumentBytes)
        throw ReadError(path, 0, QStringLiteral("larger than %1 MiB: not a measurement file")
                                     .arg(kMaxDocumentBytes >> 20));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ReadError(path, 0, ReasonText(f.errorString()));
    f.close();
    // The bytes go once decoded: the reading that follows then costs the text, not text and bytes.
    QString text = decode(bytes);
    bytes = QByteArray();
    return Reader(std::move(text), path).read();
}

} // namespace cgats
