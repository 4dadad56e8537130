// An export converted into the road's pair: whatever the bytes, a conversion either refuses with a
// line of the text, or gives documents the road's own import accepts, with as many rows as the
// export has and each row as wide as the road's format.

#include "FuzzSupport.h"

#include "cgats/CgatsDocument.h"
#include "doc/CgatsScan.h"
#include "doc/LineList.h"
#include "doc/SpectralBands.h"
#include "form/MeasurementKind.h"
#include "measure/Conversion.h"

namespace lumetra::fuzz {
namespace {

void checkRoadDocument(const QStringList& lines, const QString& formatLine, int rows, int width) {
    const LineList doc = listOf(lines);
    check(doc.IndexOf(formatLine) > 0, "the road's format line stands below line 0");
    const CgatsScanResult scan = CgatsScan(doc);
    check(scan.ok, "the road's scan accepts the document", scan.reason);
    check(scan.number_of_sets == rows, "rows out = rows in", QString::number(scan.number_of_sets));
    check(scan.end_data - scan.begin_data - 1 == rows, "one line a row");
    for (int i = scan.begin_data + 1; i < scan.end_data; ++i)
        check(fieldsOf(lines.at(i)).size() == width, "a row as wide as the format", lines.at(i));
}

} // namespace

void ConvertExport(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = bytesOf(data, size);
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    try {
        const cgats::Document doc = cgats::ReadDocument(bytes, QStringLiteral("fuzz.txt"));
        const measure::Conversion c = measure::Convert(doc, {.spectral = true, .lab = true});
        check(c.rows == doc.rowCount(), "every row converted");
        checkRoadDocument(c.spectral, SpectralFormatLine(), c.rows, kSpectralBandCount + 1);
        checkRoadDocument(c.lab, LabFormatLine(), c.rows, 4);
        check(c.spectral.indexOf(QStringLiteral("BEGIN_DATA")) == c.lab.indexOf(QStringLiteral("BEGIN_DATA")),
              "the pair's data start on the same line");
    } catch (const cgats::ReadError& e) {
        check(e.line() >= 1 && e.line() <= lines, "a refusal names a line of the text", e.message());
    }
}

} // namespace lumetra::fuzz
