// The general CGATS reader on any bytes: a document it accepts is a table (every row as wide as
// the data format, every cell a piece of one line of the text, rows in line order, numbers
// finite); a document it refuses names a line of the text.

#include "FuzzSupport.h"

#include "cgats/CgatsDocument.h"

#include <cmath>

namespace lumetra::fuzz {

void CgatsReader(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    // At most one line a break, and one after the last break (CR LF counts twice: an upper bound).
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    try {
        const cgats::Document doc = cgats::ReadDocument(bytes, QStringLiteral("fuzz.txt"));
        check(!doc.fields.isEmpty() && doc.fields.size() <= cgats::kMaxFields, "the fields are named",
              QString::number(doc.fields.size()));
        check(doc.formatLine >= 1 && doc.formatLine <= lines, "the data format is on a line");
        int previous = doc.formatLine;
        for (int r = 0; r < doc.rowCount(); ++r) {
            check(doc.rowLine(r) > previous && doc.rowLine(r) <= lines, "rows in line order",
                  QString::number(doc.rowLine(r)));
            previous = doc.rowLine(r);
            for (int c = 0; c < doc.fields.size(); ++c) {
                const QStringView cell = doc.cell(r, c);
                check(!cell.contains(u'\n') && !cell.contains(u'\r'), "a cell lies within one line");
                if (const std::optional<double> v = doc.number(r, c))
                    check(std::isfinite(*v), "numbers are finite", cell.toString());
            }
        }
        for (const cgats::Remark& w : doc.warnings)
            check(w.line >= 1 && w.line <= lines, "a warning names a line", w.text);
        for (const cgats::Keyword& k : doc.keywords)
            check(k.line >= 1 && k.line <= lines && !k.name.isEmpty(), "a keyword has a name and a line",
                  k.name.toString());
    } catch (const cgats::ReadError& e) {
        check(e.line() >= 1 && e.line() <= lines, "a refusal names a line of the text",
              QString::number(e.line()) + u' ' + e.reason());
        check(!e.reason().isEmpty(), "a refusal says why");
    }
}

} // namespace lumetra::fuzz
