/*
 * Combines several readings of one chart into one spectral and L*a*b* pair, and puts re-measured
 * patches into a base reading. Average and Replace take the same path: each document is read into
 * export rows, possibly on threads, and checked for one shared measurement condition. The rows are
 * paired with the first document's rows and ordered as the first file writes them. Each patch's
 * spectrum is rounded to four decimals, and its L*a*b* is computed from the rounded spectrum
 * before RoadDocuments writes the pair. AverageSummary, AverageReportCsv and ReplaceSummary turn
 * the results into the printed summary and the per-patch CSV.
 */
#include "measure/Averaging.h"

#include "doc/FileName.h"
#include "doc/VectorState.h"
#include "measure/RowPairing.h"

#include <algorithm>
#include <cmath>
#include <future>

namespace measure {

namespace {

// The file name without its folder, which is how every message names a document.
QString name(const cgats::Document& doc) {
    return FileNameWithoutFolder(doc.file);
}

// ΔE00 as text with two decimals, e.g. 1.234 gives "1.23".
QString de(double value) {
    return QString::number(value, 'f', 2);
}

// Readings of different conditions are different colours; one that declares none is taken as the
// others', and said.
ConditionFound sharedCondition(const std::vector<const cgats::Document*>& docs,
                               const std::vector<ExportRows>& rows, QStringList& warnings) {
    // declared is the index of the first reading that names a condition, or -1 while none has.
    // With readings 0 unknown, 1 declaring one condition and 2 another, declared becomes 1 and
    // reading 2 throws. The error cites reading 2's declaring line and names reading 1.
    int declared = -1;
    for (size_t k = 0; k < rows.size(); ++k) {
        const ConditionFound& c = rows[k].conversion.condition;
        if (c.m == Condition::Unknown)
            continue;
        if (declared < 0) {
            declared = int(k);
            continue;
        }
        const ConditionFound& first = rows[size_t(declared)].conversion.condition;
        if (c.m != first.m)
            throw cgats::ReadError(
                docs[k]->file, c.line,
                QStringLiteral("measured under %1 (%2), %3 under %4 (%5): readings of different "
                               "measurement conditions are not combined")
                    .arg(ConditionName(c.m), c.from, name(*docs[size_t(declared)]), ConditionName(first.m),
                         first.from));
    }
    // When no reading declares a condition, a default ConditionFound is returned and no warning is
    // added.
    if (declared < 0)
        return {};
    // Only when some reading declared a condition is each silent one warned about, naming the
    // reading it is taken from.
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].conversion.condition.m == Condition::Unknown)
            warnings << QStringLiteral("%1 declares no measurement condition: taken as %2, as %3 declares")
                            .arg(name(*docs[k]), ConditionName(rows[size_t(declared)].conversion.condition.m),
                                 name(*docs[size_t(declared)]));
    return rows[size_t(declared)].conversion.condition;
}

// Each file on a thread of its own: reading is most of the work. A refusal is the first file's
// in order, as one thread would find it.
template <typename T, typename Read> std::vector<T> readEach(size_t count, const Read& read) {
#ifdef Q_OS_WIN
    // One after the other: the MinGW build crashed inside Qt Core when the readings were read on
    // threads of std::async (seen under Wine); the files are small enough to read in turn.
    std::vector<T> done;
    // Read in order on the calling thread, so the first failing file's exception escapes and later
    // files are never read.
    done.reserve(count);
    for (size_t k = 0; k < count; ++k)
        done.push_back(read(k));
    return done;
#else
    std::vector<std::future<T>> pending;
    pending.reserve(count);
    for (size_t k = 0; k < count; ++k)
        pending.push_back(std::async(k + 1 < count ? std::launch::async : std::launch::deferred, read, k));
    std::vector<T> done;
    done.reserve(count);
    // Results are taken in file order, so the first file's exception is rethrown first. The
    // futures still pending block in their destructors until their threads end.
    for (std::future<T>& f : pending)
        done.push_back(f.get());
    return done;
#endif
}

std::vector<ExportRows> readAll(const std::vector<const cgats::Document*>& docs) {
    // docs is captured by reference; readEach waits on every reading before it returns.
    return readEach<ExportRows>(docs.size(), [&docs](size_t k) { return ReadExportRows(*docs[k]); });
}

// Each conversion warning is prefixed with its file name, e.g. "b.txt: ...".
void takeWarnings(const cgats::Document& doc, const ExportRows& rows, QStringList& warnings) {
    for (const QString& w : rows.conversion.warnings)
        warnings << QStringLiteral("%1: %2").arg(name(doc), w);
}

// Device-value pairing names the device columns it used, as keys.device gives them.
QString pairedText(PairedBy by, const RowKeys& keys) {
    return by == PairedBy::SampleId
               ? QStringLiteral("paired by SAMPLE_ID")
               : QStringLiteral("paired by %1 values (its SAMPLE_IDs name other patches: "
                                "another layout)")
                     .arg(keys.device);
}

// Zero-based reading indices become one-based and blank-separated, e.g. {0, 2} gives "1 3".
QString readingList(const std::vector<int>& readings) {
    QStringList parts;
    for (int r : readings)
        parts << QString::number(r + 1);
    return parts.join(u' ');
}

// A chart of thousands of patches can go wrong everywhere at once (a reading of another chart):
// the first few say what happened, the report holds every one.
QStringList listed(const QStringList& lines, const QString& what) {
    constexpr qsizetype kListed = 20;
    // Up to 21 lines pass whole, since a summary line would replace only one. With 25 lines, the
    // first 20 are kept plus "and 5 more ...".
    if (lines.size() <= kListed + 1)
        return lines;
    return lines.mid(0, kListed) + QStringList{QStringLiteral("and %1 more %2 (the report lists every patch)")
                                                   .arg(lines.size() - kListed)
                                                   .arg(what)};
}

// The spectrum as the spectral file will hold it (4 decimals): the L*a*b* file is computed from
// what is written, so the pair agrees with itself even in the deep shadows, where a step of 0.0001
// in reflectance moves L* by almost 0.1.
colour::Spectrum asWritten(colour::Spectrum s) {
    // For example, 0.123456 becomes 0.1235.
    for (double& v : s)
        v = std::round(v * 1e4) / 1e4;
    return s;
}

} // namespace

Averaged Average(const std::vector<cgats::Document>& documents, const MisreadJudge& judge) {
    Averaged out;
    std::vector<const cgats::Document*> docs;
    for (const cgats::Document& d : documents)
        docs.push_back(&d);
    std::vector<ExportRows> rows = readAll(docs);
    const ConditionFound condition = sharedCondition(docs, rows, out.warnings);

    // rowIn[k][b]: the row of reading k that pairs with row b of the first.
    const RowKeys first = KeysOf(*docs[0], rows[0].columns);
    std::vector<std::vector<int>> rowIn(docs.size());
    rowIn[0].resize(first.lines.size());
    for (size_t b = 0; b < rowIn[0].size(); ++b)
        rowIn[0][b] = int(b);
    out.notes << QStringLiteral("reading 1: %1").arg(name(*docs[0]));
    for (size_t k = 1; k < docs.size(); ++k) {
        const RowKeys keys = KeysOf(*docs[k], rows[k].columns);
        const Pairing pairing = PairRows(first, keys, PairingScope::Whole);
        rowIn[k].assign(first.lines.size(), -1);
        // Inverts the pairing: baseRow[r] is the base row that row r of reading k pairs with. Base
        // rows that no row names stay -1.
        for (size_t r = 0; r < pairing.baseRow.size(); ++r)
            rowIn[k][size_t(pairing.baseRow[r])] = int(r);
        out.notes << QStringLiteral("reading %1: %2, %3")
                         .arg(k + 1)
                         .arg(name(*docs[k]), pairedText(pairing.by, keys));
    }
    // Taken before RoadRowOrder runs, which later adds the base file's order warnings to the same
    // list.
    for (size_t k = 0; k < docs.size(); ++k)
        takeWarnings(*docs[k], rows[k], out.warnings);
    // The first file's own order and renumbering, as convert writes it.
    const QStringList before = rows[0].conversion.warnings;
    const std::vector<int> order = RoadRowOrder(*docs[0], rows[0]);
    for (qsizetype i = before.size(); i < rows[0].conversion.warnings.size(); ++i)
        out.warnings << QStringLiteral("%1: %2").arg(name(*docs[0]), rows[0].conversion.warnings[i]);

    ClearUpperVectorState(); // the pairing hashed strings; what follows is arithmetic
    // Order[i] is the first file's row written as patch i + 1; n patches in all.
    const size_t n = order.size();
    out.cmyk = ReadCmyk(*docs[0], rows[0].columns, order);
    std::vector<colour::Spectrum> spectra;
    std::vector<colour::Lab> labs;
    std::vector<std::vector<colour::Lab>> readingLabs;
    spectra.reserve(n);
    labs.reserve(n);
    readingLabs.reserve(n);
    out.patches.reserve(n);
    QStringList patchNotes, patchWarnings;
    // One Reading per document, overwritten for every patch and handed to CombineReadings.
    std::vector<Reading> readings(docs.size());
    for (size_t i = 0; i < n; ++i) {
        std::vector<colour::Lab> patchLabs;
        patchLabs.reserve(docs.size());
        for (size_t k = 0; k < docs.size(); ++k) {
            // Order[i] is reading 0's row for patch i, and rowIn[k] maps it to reading k's own
            // row.
            readings[k].spectrum = rows[k].spectra[size_t(rowIn[k][size_t(order[i])])];
            readings[k].lab = D50Lab(readings[k].spectrum);
            patchLabs.push_back(readings[k].lab);
        }
        // sampleId is the position in the written order, i + 1, not the file's own SAMPLE_ID.
        PatchRecord record{int(i) + 1, int(docs.size()), CombineReadings(int(i), readings, judge), {}};
        record.rows.reserve(docs.size());
        for (size_t k = 0; k < docs.size(); ++k)
            record.rows.push_back(rowIn[k][size_t(order[i])]);
        const Combined& c = record.combined;
        // Flagged happens only with exactly two readings, which is why the text names readings 1
        // and 2. When judged, used.front() is the reading the judge kept.
        if (c.flagged && c.judged)
            patchWarnings << QStringLiteral(
                                 "patch %1: readings 1 and 2 differ by %2 ΔE00: reading %3 kept, it fits "
                                 "its neighbours")
                                 .arg(record.sampleId)
                                 .arg(de(c.spread))
                                 .arg(c.used.front() + 1);
        else if (c.flagged)
            patchWarnings << QStringLiteral(
                                 "patch %1: readings 1 and 2 differ by %2 ΔE00: averaged; measure it again")
                                 .arg(record.sampleId)
                                 .arg(de(c.spread));
        else if (!c.dropped.empty())
            patchNotes << QStringLiteral(
                              "patch %1: reading%2 %3 left out, further than the others allow from their "
                              "median (spread %4 ΔE00)")
                              .arg(record.sampleId)
                              .arg(c.dropped.size() > 1 ? QStringLiteral("s") : QString(),
                                   readingList(c.dropped), de(c.spread));
        spectra.push_back(asWritten(c.spectrum));
        // L*a*b* is computed from the rounded spectrum just stored, while readingLabs keeps each
        // reading's unrounded L*a*b* for the drift check.
        labs.push_back(D50Lab(spectra.back()));
        readingLabs.push_back(std::move(patchLabs));
        out.patches.push_back(std::move(record));
    }
    out.notes += listed(patchNotes, QStringLiteral("patches with a reading left out"));
    out.warnings += listed(patchWarnings, QStringLiteral("flagged patches"));
    // A reading left out of many patches is no misread: it is another chart, or paired wrongly.
    std::vector<int> leftOut(docs.size(), 0);
    // Flagged patches are skipped, so the reading a judge set aside in a two-reading pair does not
    // count towards a reading being left out.
    for (const PatchRecord& p : out.patches)
        if (!p.combined.flagged)
            for (int r : p.combined.dropped)
                ++leftOut[size_t(r)];
    for (size_t k = 0; k < docs.size(); ++k)
        if (n > 0 && leftOut[k] * 4 > int(n))
            out.warnings << QStringLiteral(
                                "reading %1 (%2) is left out of %3 of %4 patches: is it a reading of "
                                "this chart, and are its rows paired right?")
                                .arg(QString::number(k + 1), name(*docs[k]), QString::number(leftOut[k]),
                                     QString::number(n));
    for (const Drift& d : FindDrift(readingLabs))
        out.warnings << DriftText(d);

    QStringList names;
    for (const cgats::Document* d : docs)
        names << name(*d);
    // The pair takes the first document's header and the shared condition. Its descriptor lists
    // every file, e.g. "Averaged from a.txt, b.txt".
    out.pair =
        RoadDocuments(*docs[0], condition,
                      QStringLiteral("Averaged from ") + names.join(QStringLiteral(", ")), spectra, labs);
    return out;
}

std::vector<cgats::Document> ReadReadings(const QStringList& paths) {
    return readEach<cgats::Document>(
        size_t(paths.size()), [&paths](size_t k) { return cgats::ReadDocumentFile(paths[qsizetype(k)]); });
}

QString AverageSummary(const Averaged& averaged, const std::vector<cgats::Document>& docs) {
    int dropped = 0, flagged = 0;
    for (const PatchRecord& p : averaged.patches) {
        // Judged pairs also have a dropped reading, but they count only as flagged, not as left
        // out.
        dropped += p.combined.dropped.empty() || p.combined.flagged ? 0 : 1;
        flagged += p.combined.flagged ? 1 : 0;
    }
    QString text =
        QStringLiteral("%1 readings of %2 patches averaged, L*a*b* computed from the averaged spectra "
                       "(D50/2°); %3 with a reading left out, %4 flagged\n")
            .arg(docs.size())
            .arg(averaged.patches.size())
            .arg(dropped)
            .arg(flagged);
    for (const QString& n : averaged.notes)
        text += n + u'\n';
    for (const QString& w : averaged.warnings)
        text += QStringLiteral("warning: %1\n").arg(w);
    return text;
}

QByteArray AverageReportCsv(const Averaged& averaged) {
    // One row per patch, with spread to two decimals and dropped as one-based, blank-separated
    // readings. Dropped is empty when none was left out.
    QByteArray out = "sample_id,readings,used,spread_dE00,dropped\n";
    for (const PatchRecord& p : averaged.patches) {
        out += QByteArray::number(p.sampleId) + ',' + QByteArray::number(p.readings) + ',' +
               QByteArray::number(qsizetype(p.combined.used.size())) + ',' +
               QByteArray::number(p.combined.spread, 'f', 2) + ',' +
               readingList(p.combined.dropped).toUtf8() + '\n';
    }
    return out;
}

Replaced Replace(const cgats::Document& base, const cgats::Document& remeasured) {
    Replaced out;
    const std::vector<const cgats::Document*> docs{&base, &remeasured};
    std::vector<ExportRows> rows = readAll(docs);
    const ConditionFound condition = sharedCondition(docs, rows, out.warnings);
    const RowKeys baseKeys = KeysOf(base, rows[0].columns);
    const RowKeys newKeys = KeysOf(remeasured, rows[1].columns);
    // Subset scope lets the re-measurement hold only some of the base's patches.
    const Pairing pairing = PairRows(baseKeys, newKeys, PairingScope::Subset);
    out.by = pairing.by;
    takeWarnings(base, rows[0], out.warnings);
    takeWarnings(remeasured, rows[1], out.warnings);
    // Same snapshot as in Average, copying only the order warnings RoadRowOrder adds.
    const QStringList before = rows[0].conversion.warnings;
    const std::vector<int> order = RoadRowOrder(base, rows[0]);
    for (qsizetype i = before.size(); i < rows[0].conversion.warnings.size(); ++i)
        out.warnings << QStringLiteral("%1: %2").arg(name(base), rows[0].conversion.warnings[i]);

    // Indexed by base file row: the re-measured row that replaces it, or -1 to keep the base
    // reading.
    std::vector<int> replacement(order.size(), -1);
    for (size_t r = 0; r < pairing.baseRow.size(); ++r)
        replacement[size_t(pairing.baseRow[r])] = int(r);
    out.rows = int(order.size());
    ClearUpperVectorState(); // the pairing hashed strings; what follows is arithmetic
    std::vector<colour::Spectrum> spectra;
    std::vector<colour::Lab> labs;
    spectra.reserve(order.size());
    labs.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t b = size_t(order[i]);
        colour::Spectrum s = rows[0].spectra[b];
        // The ΔE00 is taken between unrounded spectra, old against new.
        const colour::Lab old = D50Lab(s);
        colour::Lab lab = old;
        if (const int r = replacement[b]; r >= 0) {
            s = rows[1].spectra[size_t(r)];
            lab = D50Lab(s);
            // The record keeps the written patch number and the re-measured row's line in its own
            // file.
            out.replaced.push_back({int(i) + 1, newKeys.lines[size_t(r)], colour::DeltaE00(old, lab)});
        }
        // Rows left unchanged are also rounded, and their L*a*b* recomputed from the spectrum, so
        // the base file's own L*a*b* are not carried over.
        spectra.push_back(asWritten(s));
        labs.push_back(D50Lab(spectra.back()));
    }
    out.pair = RoadDocuments(
        base, condition,
        QStringLiteral("%1 with patches re-measured in %2").arg(name(base), name(remeasured)), spectra, labs);
    return out;
}

QString ReplaceSummary(const Replaced& replaced, const cgats::Document& base,
                       const cgats::Document& remeasured) {
    // The header line counts replaced rows against all rows, followed by one line per replaced
    // patch and then the warnings.
    QString text =
        QStringLiteral("%1: %2 of %3 patches replaced from %4, %5; L*a*b* computed from the spectra "
                       "(D50/2°)\n")
            .arg(name(base))
            .arg(replaced.replaced.size())
            .arg(replaced.rows)
            .arg(name(remeasured), replaced.by == PairedBy::SampleId
                                       ? QStringLiteral("paired by SAMPLE_ID")
                                       : QStringLiteral("paired by device values"));
    for (const ReplacedRow& r : replaced.replaced)
        text += QStringLiteral("patch %1: %2 ΔE00 from the old reading (%3 line %4)\n")
                    .arg(r.sampleId)
                    .arg(de(r.de00), name(remeasured))
                    .arg(r.line);
    for (const QString& w : replaced.warnings)
        text += QStringLiteral("warning: %1\n").arg(w);
    return text;
}

} // namespace measure
