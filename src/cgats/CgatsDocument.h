#pragma once

#include "doc/Error.h"
#include "doc/NumberText.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Any CGATS document an instrument or its software writes, read as a table: the identifier line,
// the keywords, the comments, the field names and the data rows, every one with its line. It is
// lenient where exports differ (tabs or blanks, quoted values holding tabs, a declared field count
// that does not match) and says so; it refuses what cannot be read as a table, naming the line.
// The road's own files keep their own strict reading; this one serves everything else.
namespace cgats {

// A line as editors count them, from 1; 0 when a remark concerns the whole file.
struct Remark {
    int line = 0;
    QString text;
};

// Name and value are views into the document's text: valid while the Document (or a copy of it)
// lives. A header of a hundred thousand keywords then costs little more than its text.
struct Keyword {
    int line = 0;
    QStringView name;
    QStringView value; // without its quotes
};

// A document refused, with the line where reading stopped. message() is "FILE:LINE: reason".
class ReadError : public Error {
public:
    ReadError(QString file, int line, QString reason);

    const QString& file() const noexcept { return m_file; }
    int line() const noexcept { return m_line; }
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_file;
    int m_line = 0;
    QString m_reason;
};

class Document {
public:
    QString file;       // the name remarks and errors carry
    QString identifier; // the first line when it is a word alone ("CGATS.17", "CTI3"); else empty
    QList<Keyword> keywords; // in file order, repeats kept
    QList<Remark> comments;  // "#" to the end of the line, outside quotes
    QStringList fields;      // the data-format names; "" for an empty cell of a tab-separated format
    int formatLine = 0;      // BEGIN_DATA_FORMAT
    bool tabSeparated = false;
    bool decimalComma = false; // every decimal number of the data is written with a comma
    QList<Remark> warnings;    // read, but worth saying

    int rowCount() const { return static_cast<int>(m_rowLines.size()); }
    int rowLine(int row) const { return m_rowLines[static_cast<size_t>(row)]; }
    QStringView cell(int row, int column) const;
    // The cell as a finite number (decimal commas read as such when the file uses them), or none.
    std::optional<double> number(int row, int column) const;

    // The cells of one row at the given columns as plain decimals ("-0.1234"), into out: all of
    // them, or false (a cell written otherwise, or decimal commas), and then number() reads each.
    // For tables of a hundred thousand values.
    bool plainNumbers(int row, std::span<const int> columns, double* out) const;

    // The last keyword of the name (letter case ignored), or null.
    const Keyword* keyword(QStringView name) const;
    // The first field of the name (letter case ignored), or -1.
    int column(QStringView name) const;

private:
    friend class Reader;
    std::optional<double> numberTheLongWay(QStringView text) const;
    struct Span {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };
    QString m_text;           // the decoded document; cells point into it
    std::vector<Span> m_cells; // row by row, fields.size() a row
    std::vector<int> m_rowLines;
};

// Inline, with the plain numbers every measurement table is made of read in place: a table of a
// hundred thousand values is read through here.
inline QStringView Document::cell(int row, int column) const {
    const Span& s = m_cells[static_cast<size_t>(row) * static_cast<size_t>(fields.size()) + static_cast<size_t>(column)];
    return QStringView(m_text).sliced(s.start, s.length);
}

inline std::optional<double> Document::number(int row, int column) const {
    const QStringView text = cell(row, column);
    if (double value = 0; !decimalComma && ReadPlainDecimal(text, value))
        return value;
    return numberTheLongWay(text);
}

inline bool Document::plainNumbers(int row, std::span<const int> columns, double* out) const {
    if (decimalComma)
        return false;
    const Span* const cells = m_cells.data() + static_cast<size_t>(row) * static_cast<size_t>(fields.size());
    const QChar* const text = m_text.constData();
    for (const int column : columns) {
        const Span s = cells[column];
        if (!ReadPlainDecimal(QStringView(text + s.start, s.length), *out++))
            return false;
    }
    return true;
}

// The largest document read (the decoded text and the cells' places stay below ten times it).
inline constexpr qsizetype kMaxDocumentBytes = qsizetype(1) << 30;
// More fields than any instrument writes: a document with more is not a measurement table.
inline constexpr int kMaxFields = 4096;

// Reads a document from its bytes: UTF-8 (with or without byte-order mark), UTF-16 with its
// byte-order mark, else Windows-1252. Throws ReadError.
Document ReadDocument(QByteArrayView bytes, const QString& file);
// The identifier, keywords and comments of any text, up to BEGIN_DATA_FORMAT or BEGIN_DATA; it
// never refuses (the road's own files are read this way, whatever else they hold). No fields, no rows.
Document ReadHeader(QString text, const QString& file);
// The same from a file; file() is the path as given.
Document ReadDocumentFile(const QString& path);

} // namespace cgats
