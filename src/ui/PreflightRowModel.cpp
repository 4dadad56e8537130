/*
 * Presents the rows of a shared preflight report as a table without copying them. m_order maps
 * each view row to a report row and m_inverse maps back, so data() reads the report through
 * m_order and sort() only permutes those two index vectors. numberOf gives the value of each
 * numeric column, or nothing when the row lacks it, and that one value feeds the display text, the
 * sort role and the sort itself. The two id columns sort as text with naturalCompare. setReport
 * resets both maps to identity, and sort keeps persistent indexes on the same report rows across a
 * reorder.
 */
#include "ui/PreflightRowModel.h"

#include "report/ChartPainter.h"
#include "report/ReportText.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Returns nullopt for an absent value: a negative line or patch index means there is none, and a
// missing CMYK or L*a*b* triple empties all of its columns. The id columns and any unknown column
// fall to default and also give nullopt.
std::optional<double> numberOf(const preflight::PreflightRow& r, int column) {
    auto lab = [](const std::optional<colour::Lab>& v, int part) -> std::optional<double> {
        if (!v)
            return std::nullopt;
        // part 0, 1 and 2 pick L, a and b. Callers pass the column minus the first column of its
        // triple, so this relies on the three columns of each triple being adjacent in the enum.
        return part == 0 ? v->L : part == 1 ? v->a : v->b;
    };
    auto index = [](int i) -> std::optional<double> {
        if (i < 0)
            return std::nullopt;
        return i;
    };
    switch (column) {
    case PreflightRowModel::Row:
        return r.row;
    case PreflightRowModel::SpectralLine:
        return index(r.spectralLine);
    case PreflightRowModel::LabLine:
        return index(r.labLine);
    case PreflightRowModel::Patch:
        return index(r.patch);
    case PreflightRowModel::C:
    case PreflightRowModel::M:
    case PreflightRowModel::Y:
    case PreflightRowModel::K:
        if (!r.cmyk)
            return std::nullopt;
        // C to K are adjacent in the enum, so column - C is 0..3 into the CMYK values; for
        // example, Y gives index 2.
        return (*r.cmyk)[column - PreflightRowModel::C];
    case PreflightRowModel::LFile:
    case PreflightRowModel::AFile:
    case PreflightRowModel::BFile:
        return lab(r.labFile, column - PreflightRowModel::LFile);
    case PreflightRowModel::LSpectra:
    case PreflightRowModel::ASpectra:
    case PreflightRowModel::BSpectra:
        return lab(r.labSpectra, column - PreflightRowModel::LSpectra);
    case PreflightRowModel::Delta:
        return r.dE00;
    case PreflightRowModel::Neighbours:
        return r.dENeighbours;
    default:
        return std::nullopt;
    }
}

// SAMPLE_IDs as a person sorts them: "A2" before "A10", letters without regard to case.
int naturalCompare(const QString& a, const QString& b) {
    qsizetype i = 0;
    qsizetype j = 0;
    // Walks both strings side by side. Where both hold a digit, the whole digit runs are compared
    // as numbers; any other pair of characters is compared by case-folded code unit.
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype i2 = i;
            qsizetype j2 = j;
            while (i2 < a.size() && a[i2].isDigit())
                ++i2;
            while (j2 < b.size() && b[j2].isDigit())
                ++j2;
            QStringView x = QStringView(a).mid(i, i2 - i);
            QStringView y = QStringView(b).mid(j, j2 - j);
            // Leading zeros are dropped, keeping at least one digit so that "0" stays "0". A
            // shorter run is then the smaller number. For "A2" against "A10" the runs are "2" and
            // "10", lengths 1 and 2, so the result is -1; "007" and "7" compare equal and the scan
            // goes on.
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size() ? -1 : 1;
            // Runs of equal length with no leading zeros order the same lexically as numerically.
            if (const int c = x.compare(y))
                return c;
            i = i2;
            j = j2;
            continue;
        }
        // The result can be any difference of code units, not just -1 or 1; the sort only tests
        // its sign.
        const int c = static_cast<int>(a[i].toCaseFolded().unicode()) - b[j].toCaseFolded().unicode();
        if (c)
            return c;
        ++i;
        ++j;
    }
    // When one string runs out, the one with more left over sorts after: "A1" against "A1b" leaves
    // 0 and 1, so the result is -1.
    const qsizetype left = (a.size() - i) - (b.size() - j);
    return left < 0 ? -1 : left > 0 ? 1 : 0;
}

} // namespace

PreflightRowModel::PreflightRowModel(QObject* parent) : QAbstractTableModel(parent) {}

// A null report gives an empty table. Both maps start as identity, so the view shows report order
// until sort() is called.
void PreflightRowModel::setReport(std::shared_ptr<const preflight::PreflightReport> report) {
    beginResetModel();
    m_report = std::move(report);
    const int n = m_report ? static_cast<int>(m_report->rows.size()) : 0;
    m_order.resize(n);
    std::iota(m_order.begin(), m_order.end(), 0);
    m_inverse = m_order;
    endResetModel();
}

// Any out-of-range row gives -1, which data() treats as no data.
int PreflightRowModel::reportRow(int modelRow) const {
    return modelRow >= 0 && modelRow < static_cast<int>(m_order.size()) ? m_order[modelRow] : -1;
}

int PreflightRowModel::modelRow(int reportRow) const {
    return reportRow >= 0 && reportRow < static_cast<int>(m_inverse.size()) ? m_inverse[reportRow] : -1;
}

int PreflightRowModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int PreflightRowModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool PreflightRowModel::IsLabColumn(int column) {
    // The misread check judges the L*a*b* file's values.
    return column == LabLine || column == LabId || column == LFile || column == AFile || column == BFile ||
           column == Neighbours;
}

// Id columns give their raw text, and numeric columns give a double, or an invalid QVariant when
// the value is absent.
QVariant PreflightRowModel::sortValue(const preflight::PreflightRow& r, int column) const {
    if (column == SpectralId)
        return r.spectralId;
    if (column == LabId)
        return r.labId;
    const std::optional<double> v = numberOf(r, column);
    return v ? QVariant(*v) : QVariant();
}

QVariant PreflightRowModel::data(const QModelIndex& index, int role) const {
    const int at = reportRow(index.row());
    if (!m_report || at < 0)
        return {};
    const preflight::PreflightRow& r = m_report->rows[at];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        if (column == SpectralId)
            return r.spectralId;
        if (column == LabId)
            return r.labId;
        const std::optional<double> v = numberOf(r, column);
        if (!v)
            return QString();
        // Index-like columns print as whole numbers; the other numbers go through report::Number.
        if (column == Row || column == SpectralLine || column == LabLine || column == Patch)
            return QString::number(static_cast<qint64>(*v));
        return report::Number(*v);
    }
    case SortRole:
        return sortValue(r, column);
    case Qt::TextAlignmentRole:
        if (column == SpectralId || column == LabId)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Tinted as the chart frames the patch.
        switch (report::FrameSeverity(r)) {
        // Errors get a pale red brush and warnings a pale orange one; Info returns no brush, so
        // the view draws its default background.
        case preflight::Severity::Error:
            return QBrush(QColor(0xFF, 0xE0, 0xE0));
        case preflight::Severity::Warning:
            return QBrush(QColor(0xFF, 0xF0, 0xD0));
        case preflight::Severity::Info:
            break;
        }
        return {};
    case Qt::ToolTipRole:
        return report::RowDescription(r, m_report->kind);
    default:
        return {};
    }
}

QVariant PreflightRowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Spec reports rename two headers: SpectralLine becomes "Line" and SpectralId becomes
    // "SAMPLE_ID".
    const bool spec = m_report && m_report->kind == preflight::PreflightReport::Kind::Spec;
    // The names are indexed by the Column enum and must stay in its order.
    static const char* const names[ColumnCount] = {
        "Row",     "Spectral line", "L*a*b* line", "Spectral ID", "L*a*b* ID", "Patch",
        "C %",     "M %",           "Y %",         "K %",         "L* file",   "a* file",
        "b* file", "L* spectrum",   "a* spectrum", "b* spectrum", "ΔE00",      "ΔE00 neighbours"};
    if (section < 0 || section >= ColumnCount)
        return {};
    if (spec && section == SpectralLine)
        return QStringLiteral("Line");
    if (spec && section == SpectralId)
        return QStringLiteral("SAMPLE_ID");
    return QString::fromUtf8(names[section]);
}

void PreflightRowModel::sort(int column, Qt::SortOrder order) {
    if (!m_report || column < 0 || column >= ColumnCount)
        return;
    // Persistent indexes are noted by report row before the reorder, so each can afterwards be
    // re-pointed to the model row that now holds the same report row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> reportRows;
    reportRows.reserve(before.size());
    for (const QModelIndex& i : before)
        reportRows.append(reportRow(i.row()));

    const auto& rows = m_report->rows;
    const bool descending = order == Qt::DescendingOrder;
    const bool byText = column == SpectralId || column == LabId;
    // The keys once, not twice per comparison; rows without a value go last either way and ties
    // keep row order.
    std::vector<std::optional<double>> keys;
    if (!byText) {
        keys.reserve(rows.size());
        for (const preflight::PreflightRow& r : rows)
            keys.push_back(numberOf(r, column));
    }
    // Ids compare with naturalCompare, with the sign flipped for descending. For numbers, when
    // either value is missing, x comes first only if it has a value and y does not, so missing
    // values go last in both orders and two missing values count as equal.
    auto less = [&](int a, int b) {
        if (byText) {
            const QString& x = column == SpectralId ? rows[a].spectralId : rows[a].labId;
            const QString& y = column == SpectralId ? rows[b].spectralId : rows[b].labId;
            const int c = naturalCompare(x, y);
            return descending ? c > 0 : c < 0;
        }
        const std::optional<double>& x = keys[a];
        const std::optional<double>& y = keys[b];
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return descending ? *x > *y : *x < *y;
    };
    // Restarting from identity makes stable_sort's ties keep report order rather than the previous
    // sort's order.
    std::iota(m_order.begin(), m_order.end(), 0);
    std::stable_sort(m_order.begin(), m_order.end(), less);
    // Rebuilds the reverse map from the new order.
    for (int i = 0; i < static_cast<int>(m_order.size()); ++i)
        m_inverse[m_order[i]] = i;

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(modelRow(reportRows[i]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
