// A CGATS document as a table: keyword lines, the field names of the data-format block, and the
// data rows between BEGIN_DATA and END_DATA with their line indices.

#include "preflight/CgatsTable.h"

#include "doc/Error.h"
#include "doc/IntegerText.h"
#include "doc/LineList.h"
#include "doc/LineTokenize.h"
#include "doc/NumberText.h"

namespace preflight {

namespace {

// The whole trimmed line must equal the marker, case ignored.
bool holdsMarker(QStringView line, QStringView marker) {
    // "BEGIN_DATA_FORMAT" holds "BEGIN_DATA" too; only a marker standing alone counts.
    return TrimControlView(line).compare(marker, Qt::CaseInsensitive) == 0;
}

} // namespace

// Runs of separators are skipped, so leading, trailing or doubled separators give no empty fields.
// Each field is trimmed of control characters.
FieldViews SplitFields(QStringView line) {
    FieldViews fields;
    const QStringView text = TrimControlView(line);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && IsFieldSeparator(text[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype start = i;
        while (i < n && !IsFieldSeparator(text[i]))
            ++i;
        fields.append(TrimControlView(text.sliced(start, i - start)));
    }
    return fields;
}

std::optional<double> ReadNumber(QStringView text) {
    return ReadDecimalNumber(text, kPreflightNumberSyntax);
}

CgatsTable ReadCgatsTable(const LineList& lines) {
    CgatsTable t;
    t.beginData = lines.IndexOf(QStringLiteral("BEGIN_DATA"));
    t.endData = lines.IndexOf(QStringLiteral("END_DATA"));
    t.formatBegin = lines.IndexOf(QStringLiteral("BEGIN_DATA_FORMAT"));
    t.formatEnd = lines.IndexOf(QStringLiteral("END_DATA_FORMAT"));
    const int count = lines.Count();

    QString scratch;
    for (int i = 0; i < count; ++i) {
        const QStringView line = lines.view(i, scratch);
        // Records the first line other than the IndexOf result that equals the marker once trimmed
        // and with case ignored, such as " begin_data".
        if (t.looseBeginData < 0 && i != t.beginData && holdsMarker(line, u"BEGIN_DATA"))
            t.looseBeginData = i;
        if (t.looseEndData < 0 && i != t.endData && holdsMarker(line, u"END_DATA"))
            t.looseEndData = i;
    }

    // The header: every line above the data, less the data-format block.
    int headerEnd = count;
    // The header stops at the earlier of the two data markers, or runs to the end when neither is
    // found.
    for (int candidate : {t.beginData, t.looseBeginData})
        if (candidate >= 0 && candidate < headerEnd)
            headerEnd = candidate;
    for (int i = 0; i < headerEnd; ++i) {
        // Lines in the format block are skipped. Without an END_DATA_FORMAT after its begin, every
        // line from BEGIN_DATA_FORMAT to the header's end is skipped.
        if (t.formatBegin >= 0 && i >= t.formatBegin && (t.formatEnd < t.formatBegin || i <= t.formatEnd))
            continue;
        const QString line = lines.Get(i);
        const FieldViews fields = SplitFields(line);
        if (fields.isEmpty())
            continue;
        CgatsTable::Keyword keyword;
        keyword.line = i;
        keyword.name = fields.front().toString();
        // The value is the rest of the line after the first field, trimmed. The field is a view
        // into line, so its offset comes from pointer arithmetic.
        keyword.value = TrimControlView(QStringView(line).sliced(fields.front().data() - line.constData() +
                                                                 fields.front().size()))
                            .toString();
        if (keyword.name == QLatin1String("NUMBER_OF_SETS")) {
            t.numberOfSetsLine = i;
            try {
                // A missing value passes an empty string. When StrToInt throws, a "declared_sets"
                // problem is recorded and numberOfSets keeps its default.
                t.numberOfSets = StrToInt(fields.size() > 1 ? fields.at(1).toString() : QString());
            } catch (const Error&) {
                t.problems.append({i,
                                   QStringLiteral("NUMBER_OF_SETS value \"%1\" is not a valid integer")
                                       .arg(fields.size() > 1 ? fields.at(1).toString() : QString()),
                                   QStringLiteral("declared_sets")});
            }
        }
        t.keywords.append(keyword);
    }

    QStringList headerLines;
    // A header is a few dozen lines; a pane without markers is not read whole for it.
    constexpr int kHeaderLines = 2000;
    // The text passed to cgats::ReadHeader stops at BEGIN_DATA_FORMAT, at the data, or at 2000
    // lines, whichever comes first.
    const int generalHeaderEnd =
        std::min(kHeaderLines, t.formatBegin >= 0 ? std::min(t.formatBegin, headerEnd) : headerEnd);
    for (int i = 0; i < generalHeaderEnd; ++i)
        headerLines.append(lines.Get(i));
    t.header = cgats::ReadHeader(headerLines.join(u'\n'), QString());

    if (t.formatBegin >= 0) {
        // Without a closing END_DATA_FORMAT, only the single line after BEGIN_DATA_FORMAT is read
        // as field names.
        const int last = t.formatEnd > t.formatBegin ? t.formatEnd : std::min(count, t.formatBegin + 2);
        for (int i = t.formatBegin + 1; i < last; ++i)
            for (QStringView name : SplitFields(lines.view(i, scratch)))
                t.fieldNames.append(name.toString());
        if (t.formatEnd < t.formatBegin)
            t.problems.append({t.formatBegin, QStringLiteral("BEGIN_DATA_FORMAT has no END_DATA_FORMAT line"),
                               QStringLiteral("markers")});
    }
    // The match is exact and case-sensitive; the column is -1 when no field is named SAMPLE_ID.
    t.sampleIdColumn = static_cast<int>(t.fieldNames.indexOf(QStringLiteral("SAMPLE_ID")));

    // Rows are listed only when both markers are found in order, each by its line index; adjacent
    // markers give no rows.
    if (t.beginData >= 0 && t.endData > t.beginData) {
        t.rows.reserve(t.endData - t.beginData - 1);
        for (int i = t.beginData + 1; i < t.endData; ++i)
            t.rows.append(CgatsTable::Row{i});
    }
    return t;
}

} // namespace preflight
