/*
 * Pairs the rows of two readings of a chart. KeysOf gathers each file's row lines, trimmed
 * SAMPLE_IDs and CMYK or RGB values, and PairRows gives two such key sets to byId and then
 * byValues. Each attempt stops at the first row it cannot pair and records why in
 * Attempt::failure, which stays empty when it succeeds. Under PairingScope::Whole an attempt also
 * fails when any base row is left unpaired. When both attempts fail, one Error carries both
 * reasons.
 */
#include "measure/RowPairing.h"

#include "doc/Error.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

namespace measure {

namespace {

// Device values compared to four decimals: exports write them with two to four, so "50" and
// "50.0000" are one value.
std::vector<double> valueKey(const std::vector<double>& v) {
    // Each value becomes a whole number of ten-thousandths, so "50" and "50.0000" both give 500000
    // and compare equal as vector keys.
    std::vector<double> key(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        key[i] = std::round(v[i] * 1e4);
    return key;
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b) {
    return valueKey(a) == valueKey(b);
}

// "no numbers" stands for a row whose device cells did not all read as numbers; values print with
// up to ten significant digits.
QString valuesText(const std::optional<std::vector<double>>& v) {
    if (!v)
        return QStringLiteral("no numbers");
    QStringList parts;
    for (double x : *v)
        parts << QString::number(x, 'g', 10);
    return parts.join(u' ');
}

QString idText(const QString& id) {
    return QStringLiteral("SAMPLE_ID \"%1\"").arg(id);
}

// Why a pairing failed: the first row it could not pair, in words; empty when it paired.
struct Attempt {
    Pairing pairing;
    QString failure;
};

// Pairs each row of other with the base row of the same ID. Base IDs must be unique, and no base
// row may be claimed twice. When both files carry the same device kind, the paired rows' values
// must also agree.
Attempt byId(const RowKeys& base, const RowKeys& other, PairingScope scope) {
    Attempt a;
    a.pairing.by = PairedBy::SampleId;
    // The reported line is the first row of the file without IDs, or 0 when that file has no rows.
    if (base.ids.empty() || other.ids.empty()) {
        const RowKeys& without = base.ids.empty() ? base : other;
        a.failure =
            QStringLiteral("%1 line %2 has no SAMPLE_ID (the file has no such column)")
                .arg(without.file, QString::number(without.lines.empty() ? 0 : without.lines.front()));
        return a;
    }
    // A repeated ID in the base refuses the pairing, because a row of other naming that ID would
    // have two candidates.
    QHash<QString, int> rowOf;
    rowOf.reserve(qsizetype(base.ids.size()));
    for (size_t r = 0; r < base.ids.size(); ++r) {
        const auto it = rowOf.constFind(base.ids[r]);
        if (it == rowOf.constEnd()) {
            rowOf.insert(base.ids[r], int(r));
        } else {
            a.failure = QStringLiteral("%1 line %2 repeats the %3 of line %4")
                            .arg(base.file, QString::number(base.lines[r]), idText(base.ids[r]),
                                 QString::number(base.lines[size_t(*it)]));
            return a;
        }
    }
    // Values are checked only when both files carry CMYK or both carry RGB. A row missing numbers
    // on either side then fails.
    const bool compareValues = !base.device.isEmpty() && base.device == other.device;
    // Marks base rows already claimed, so that an ID repeated in other fails instead of pairing
    // twice.
    std::vector<char> taken(base.ids.size(), 0);
    a.pairing.baseRow.reserve(other.ids.size());
    for (size_t r = 0; r < other.ids.size(); ++r) {
        const auto it = rowOf.constFind(other.ids[r]);
        if (it == rowOf.constEnd()) {
            a.failure =
                QStringLiteral("%1 line %2 (%3) has no row of that ID in %4")
                    .arg(other.file, QString::number(other.lines[r]), idText(other.ids[r]), base.file);
            return a;
        }
        const size_t b = size_t(*it);
        if (taken[b]) {
            a.failure = QStringLiteral("%1 line %2 repeats %3")
                            .arg(other.file, QString::number(other.lines[r]), idText(other.ids[r]));
            return a;
        }
        if (compareValues &&
            !(base.values[b] && other.values[r] && sameValues(*base.values[b], *other.values[r]))) {
            a.failure = QStringLiteral("%1 line %2 (%3) holds %4 %5, %6 line %7 holds %8")
                            .arg(other.file, QString::number(other.lines[r]), idText(other.ids[r]),
                                 other.device, valuesText(other.values[r]), base.file,
                                 QString::number(base.lines[b]), valuesText(base.values[b]));
            return a;
        }
        taken[b] = 1;
        a.pairing.baseRow.push_back(int(b));
    }
    // Only Whole requires every base row to be claimed; Subset accepts base rows that other never
    // names.
    if (scope == PairingScope::Whole)
        for (size_t b = 0; b < taken.size(); ++b)
            if (!taken[b]) {
                a.failure =
                    QStringLiteral("%1 line %2 (%3) has no row of that ID in %4")
                        .arg(base.file, QString::number(base.lines[b]), idText(base.ids[b]), other.file);
                return a;
            }
    return a;
}

// Pairs rows by equal device values. Both files must carry the same device kind.
Attempt byValues(const RowKeys& base, const RowKeys& other, PairingScope scope) {
    Attempt a;
    a.pairing.by = PairedBy::DeviceValues;
    if (base.device.isEmpty() || other.device.isEmpty()) {
        const RowKeys& without = base.device.isEmpty() ? base : other;
        a.failure =
            QStringLiteral("%1 line %2 has no CMYK or RGB values (the file has no such columns)")
                .arg(without.file, QString::number(without.lines.empty() ? 0 : without.lines.front()));
        return a;
    }
    if (base.device != other.device) {
        a.failure =
            QStringLiteral("%1 line %2 has %3 values, %4 line %5 %6")
                .arg(other.file, QString::number(other.lines.empty() ? 0 : other.lines.front()), other.device,
                     base.file, QString::number(base.lines.empty() ? 0 : base.lines.front()), base.device);
        return a;
    }
    // Equal values pair in order of appearance: the k-th row of some values with the k-th.
    std::map<std::vector<double>, std::deque<int>> rowsOf;
    // Base rows whose values are not numbers are never entered, so nothing can pair with them. For
    // example, if base rows 0 and 3 both hold 50 0 0 0, the deque is [0, 3]; the first such row of
    // other gets 0, the second gets 3, and a third fails.
    for (size_t r = 0; r < base.values.size(); ++r)
        if (base.values[r])
            rowsOf[valueKey(*base.values[r])].push_back(int(r));
    const auto find = [&rowsOf](const std::vector<double>& v) -> std::deque<int>* {
        const auto it = rowsOf.find(valueKey(v));
        return it == rowsOf.end() ? nullptr : &it->second;
    };
    std::vector<char> taken(base.values.size(), 0);
    a.pairing.baseRow.reserve(other.values.size());
    for (size_t r = 0; r < other.values.size(); ++r) {
        std::deque<int>* rows = other.values[r] ? find(*other.values[r]) : nullptr;
        if (!rows || rows->empty()) {
            a.failure = QStringLiteral("%1 line %2 (%3 %4) has no row of those values left in %5")
                            .arg(other.file, QString::number(other.lines[r]), other.device,
                                 valuesText(other.values[r]), base.file);
            return a;
        }
        const int b = rows->front();
        rows->pop_front();
        // Popping the deque already prevents a base row from being reused, so taken serves only
        // the Whole check below.
        taken[size_t(b)] = 1;
        a.pairing.baseRow.push_back(b);
    }
    if (scope == PairingScope::Whole)
        for (size_t b = 0; b < taken.size(); ++b)
            if (!taken[b]) {
                a.failure = QStringLiteral("%1 line %2 (%3 %4) has no row of those values left in %5")
                                .arg(base.file, QString::number(base.lines[b]), base.device,
                                     valuesText(base.values[b]), other.file);
                return a;
            }
    return a;
}

} // namespace

RowKeys KeysOf(const cgats::Document& doc, const Columns& columns) {
    RowKeys keys;
    keys.file = doc.file;
    const int n = doc.rowCount();
    keys.lines.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        keys.lines.push_back(doc.rowLine(r));
    if (columns.sampleId >= 0) {
        keys.ids.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            keys.ids.push_back(doc.cell(r, columns.sampleId).trimmed().toString());
    }
    std::vector<int> deviceColumns;
    // CMYK wins when all four of its columns are found; otherwise RGB is used when all three are.
    // A partial set counts as no device values.
    if (std::all_of(columns.cmyk.begin(), columns.cmyk.end(), [](int c) { return c >= 0; })) {
        keys.device = QStringLiteral("CMYK");
        deviceColumns.assign(columns.cmyk.begin(), columns.cmyk.end());
    } else if (std::all_of(columns.rgb.begin(), columns.rgb.end(), [](int c) { return c >= 0; })) {
        keys.device = QStringLiteral("RGB");
        deviceColumns.assign(columns.rgb.begin(), columns.rgb.end());
    }
    if (!deviceColumns.empty()) {
        keys.values.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            std::vector<double> v;
            v.reserve(deviceColumns.size());
            for (int c : deviceColumns)
                if (const std::optional<double> x = doc.number(r, c))
                    v.push_back(*x);
            // A row missing any number gets none, not a shorter vector, so its values never match
            // a complete row by accident.
            keys.values.push_back(v.size() == deviceColumns.size() ? std::optional(std::move(v))
                                                                   : std::nullopt);
        }
    }
    return keys;
}

// The ID attempt is tried first, and device values only when it fails. Both failure texts are kept
// so the Error can say why each way failed.
Pairing PairRows(const RowKeys& base, const RowKeys& other, PairingScope scope) {
    Attempt id = byId(base, other, scope);
    if (id.failure.isEmpty())
        return std::move(id.pairing);
    Attempt values = byValues(base, other, scope);
    if (values.failure.isEmpty())
        return std::move(values.pairing);
    throw Error(QStringLiteral("%1 does not pair with %2: by SAMPLE_ID, %3; by device values, %4")
                    .arg(other.file, base.file, id.failure, values.failure));
}

} // namespace measure
