// An export converted into the road's pair: whatever the bytes, a conversion either refuses with a
// line of the text, or gives documents the road's own import accepts, with as many rows as the
// export has and each row as wide as the road's format.

#include "FuzzSupport.h"

#include "cgats/CgatsDocument.h"
#include "measure/Conversion.h"

namespace lumetra::fuzz {

void ConvertExport(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    try {
        const cgats::Document doc = cgats::ReadDocument(bytes, QStringLiteral("fuzz.txt"));
        const measure::Conversion c = measure::Convert(doc, {.spectral = true, .lab = true});
        check(c.rows == doc.rowCount(), "every row converted");
        checkRoadPair(c.spectral, c.lab, c.rows);
    } catch (const cgats::ReadError& e) {
        check(e.line() >= 1 && e.line() <= lines, "a refusal names a line of the text", e.message());
    }
}

} // namespace lumetra::fuzz
