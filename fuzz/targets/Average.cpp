// Readings of a chart combined, and re-measured patches put in, on two or three documents cut
// from the input: whatever the bytes, each either refuses naming a row of its files, or writes the
// road's pair with every paired row (as many as the first reading has, or the base) and a record
// a patch whose readings are all either used or dropped.

#include "FuzzSupport.h"

#include "cgats/CgatsDocument.h"
#include "doc/Error.h"
#include "measure/Averaging.h"

#include <QRegularExpression>

#include <cmath>

namespace lumetra::fuzz {
namespace {

// A refusal names a line of one of the files: "FILE:LINE: ..." or "... FILE line N ...".
void checkRefusal(const Error& e, const std::vector<qsizetype>& lineCounts) {
    static const QRegularExpression named(
        QStringLiteral("(?:^([abc])\\.txt:(\\d+):|([abc])\\.txt line (\\d+))"));
    const QRegularExpressionMatch m = named.match(e.message());
    check(m.hasMatch(), "a refusal names a row", e.message());
    const bool colon = !m.captured(1).isEmpty();
    const int file = (colon ? m.captured(1) : m.captured(3)).at(0).unicode() - u'a';
    const int line = (colon ? m.captured(2) : m.captured(4)).toInt();
    check(file >= 0 && size_t(file) < lineCounts.size(), "the refusal names one of the files", e.message());
    check(line >= 1 && line <= lineCounts[size_t(file)], "the line named is in its file", e.message());
}

} // namespace

void AverageReadings(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> texts = parts(bytesOf(data, size), 3);
    std::vector<cgats::Document> docs;
    std::vector<qsizetype> lineCounts;
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (k == 2 && texts[k].isEmpty())
            break; // two readings
        lineCounts.push_back(texts[k].count('\n') + texts[k].count('\r') + 1);
        try {
            docs.push_back(
                cgats::ReadDocument(texts[k], QStringLiteral("%1.txt").arg(QChar(char16_t(u'a' + k)))));
        } catch (const cgats::ReadError& e) {
            check(e.line() >= 1 && e.line() <= lineCounts.back(), "a refusal names a line of the text",
                  e.message());
            return;
        }
    }
    try {
        const measure::Averaged a = measure::Average(docs);
        const int rows = docs.front().rowCount();
        for (const cgats::Document& d : docs)
            check(d.rowCount() == rows, "every reading pairs every row");
        checkRoadPair(a.pair.spectral, a.pair.lab, rows);
        check(a.patches.size() == size_t(rows), "a record a patch");
        for (const measure::PatchRecord& p : a.patches) {
            check(p.combined.used.size() + p.combined.dropped.size() == size_t(p.readings),
                  "each reading used or dropped");
            check(!p.combined.used.empty(), "a patch keeps a reading");
            check(std::isfinite(p.combined.spread) && p.combined.spread >= 0, "the spread is a distance");
        }
        check(measure::AverageReportCsv(a).count('\n') == rows + 1, "the report holds a line a patch");
    } catch (const Error& e) {
        checkRefusal(e, lineCounts);
    }
    try {
        const measure::Replaced r = measure::Replace(docs[0], docs[1]);
        checkRoadPair(r.pair.spectral, r.pair.lab, docs[0].rowCount());
        check(r.replaced.size() == size_t(docs[1].rowCount()), "every re-measured row replaces one");
    } catch (const Error& e) {
        checkRefusal(e, lineCounts);
    }
}

} // namespace lumetra::fuzz
