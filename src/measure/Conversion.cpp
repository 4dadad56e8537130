#include "measure/Conversion.h"

#include "builders/SaveDocument.h"
#include "colour/Colour.h"
#include "doc/FileName.h"
#include "doc/SpectralBands.h"
#include "doc/VectorState.h"
#include "form/MeasurementKind.h"
#include "measure/ExportRows.h"
#include "measure/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace measure {

namespace {

// A reflectance, even of a fluorescent paper, stays far below this; a larger value is no
// measurement (a misplaced column, an exponent gone wrong).
constexpr double kLargestReflectance = 10.0;
// Where the file's L*a*b* and the L*a*b* of its own spectra part, the file's are not D50/2°.
constexpr double kLabAgreementDe00 = 0.5;

// A row of the road's documents: its number, then each value with the decimals, each followed by
// a blank, and CR LF. Written straight into the document's bytes: a spectral document is sixty
// thousand values.
template <size_t N> void addRoadRow(QByteArray& rows, size_t number, const std::array<double, N>& values, int decimals) {
    const qsizetype start = rows.size();
    rows.resize(start + qsizetype(24 + N * (kFixedTextRoom + 1) + 2));
    char* const first = rows.data() + start;
    char* p = std::to_chars(first, first + 24, number).ptr;
    *p++ = ' ';
    for (const double v : values) {
        p = WriteFixed(p, v, decimals);
        *p++ = ' ';
    }
    *p++ = '\r';
    *p++ = '\n';
    rows.resize(p - rows.data());
}

std::array<double, 3> labValues(const colour::Lab& lab) {
    return {lab.L, lab.a, lab.b};
}

QString fixed(double value, int decimals) {
    char buffer[kFixedTextRoom];
    return QString::fromLatin1(buffer, WriteFixed(buffer, value, decimals) - buffer);
}

QString quotedValue(QString text) {
    for (QChar& c : text)
        if (c == u'"')
            c = u'\'';
        else if (c.unicode() < 0x20)
            c = u' ';
    return u'"' + text + u'"';
}

[[noreturn]] void notANumber(const cgats::Document& doc, int row, int column) {
    throw cgats::ReadError(doc.file, doc.rowLine(row),
                           QStringLiteral("%1 is not a number: \"%2\"")
                               .arg(doc.fields[column], doc.cell(row, column).toString()));
}

// Inline, the refusal out of line: sixty thousand values are read through here.
inline double number(const cgats::Document& doc, int row, int column) {
    const std::optional<double> v = doc.number(row, column);
    if (!v) [[unlikely]]
        notANumber(doc, row, column);
    return *v;
}

QString nmText(double nm) {
    return QString::number(nm, 'g', 6);
}

// The bands must span 400–700 nm without a gap of more than 20 nm; outside that the end values are
// repeated, with a warning.
void checkCoverage(const cgats::Document& doc, const std::vector<Band>& bands, Conversion& out) {
    const double first = bands.front().nm, last = bands.back().nm;
    if (first > 400 || last < 700)
        throw cgats::ReadError(doc.file, doc.formatLine,
                               QStringLiteral("the spectral bands cover %1–%2 nm, not 400–700 nm")
                                   .arg(nmText(first), nmText(last)));
    for (size_t i = 0; i + 1 < bands.size(); ++i) {
        const double a = bands[i].nm, b = bands[i + 1].nm;
        if (b > 400 && a < 700 && b - a > 20)
            throw cgats::ReadError(doc.file, doc.formatLine,
                                   QStringLiteral("a gap of %1 nm between the bands at %2 and %3 nm")
                                       .arg(nmText(b - a), nmText(a), nmText(b)));
    }
    QStringList repeated;
    if (first > kSpectralFirstNm)
        repeated << QStringLiteral("below %1 nm the value at %1 nm").arg(nmText(first));
    if (last < kSpectralLastNm)
        repeated << QStringLiteral("above %1 nm the value at %1 nm").arg(nmText(last));
    if (!repeated.isEmpty())
        out.warnings << QStringLiteral("the bands cover %1–%2 nm; %3 is repeated")
                            .arg(nmText(first), nmText(last), repeated.join(QStringLiteral(", ")));
}

// One row's values at the road's bands: a band at the exact wavelength as it is, others linearly
// between the two nearest, the ends repeated beyond the export's range. Where each band comes from
// is worked out once for the file, then applied to every row.
class Resampler {
public:
    explicit Resampler(const std::vector<Band>& bands) {
        size_t k = 0;
        for (int i = 0; i < kSpectralBandCount; ++i) {
            const double nm = kSpectralFirstNm + i * kSpectralStepNm;
            Source& s = m_sources[size_t(i)];
            if (nm <= bands.front().nm) {
                s = {0, 0, false};
                continue;
            }
            if (nm >= bands.back().nm) {
                s = {bands.size() - 1, 0, false};
                continue;
            }
            while (bands[k + 1].nm < nm)
                ++k;
            if (bands[k + 1].nm == nm)
                s = {k + 1, 0, false};
            else
                s = {k, (nm - bands[k].nm) / (bands[k + 1].nm - bands[k].nm), true};
        }
    }

    colour::Spectrum operator()(const std::vector<double>& values) const {
        colour::Spectrum out{};
        for (size_t i = 0; i < out.size(); ++i) {
            const Source& s = m_sources[i];
            out[i] = s.between ? values[s.index] + s.t * (values[s.index + 1] - values[s.index]) : values[s.index];
        }
        return out;
    }

private:
    struct Source {
        size_t index = 0;  // the export's band taken, or the first of the two around
        double t = 0;      // how far towards the second
        bool between = false;
    };
    std::array<Source, kSpectralBandCount> m_sources{};
};

// Most exports write reflectances: then one pass reads and resamples them. None as soon as a value
// lies above 2 (the file is in percent) or below -10 (no reflectance), for the reading below to
// decide and say which, as it does for any file.
std::optional<std::vector<colour::Spectrum>> readReflectances(const cgats::Document& doc, const std::vector<Band>& bands) {
    std::vector<colour::Spectrum> spectra;
    spectra.reserve(size_t(doc.rowCount()));
    const Resampler resampled(bands);
    std::vector<int> columns;
    for (const Band& b : bands)
        columns.push_back(b.column);
    std::vector<double> row(bands.size());
    for (int r = 0; r < doc.rowCount(); ++r) {
        if (!doc.plainNumbers(r, columns, row.data()))
            for (size_t b = 0; b < bands.size(); ++b)
                row[b] = number(doc, r, columns[b]);
        for (const double v : row)
            if (v > 2 || v < -kLargestReflectance)
                return std::nullopt;
        spectra.push_back(resampled(row));
    }
    return spectra;
}

std::vector<colour::Spectrum> readSpectra(const cgats::Document& doc, const Columns& columns, Conversion& out) {
    const std::vector<Band>& bands = columns.bands;
    checkCoverage(doc, bands, out);
    out.firstNm = bands.front().nm;
    out.lastNm = bands.back().nm;
    out.stepNm = bands.size() > 1 ? std::round((out.lastNm - out.firstNm) / double(bands.size() - 1) * 100) / 100 : 0;

    if (std::optional<std::vector<colour::Spectrum>> spectra = readReflectances(doc, bands)) {
        out.scale = QStringLiteral("reflectance");
        return std::move(*spectra);
    }

    // Row by row, every band of the export.
    const size_t width = bands.size();
    std::vector<double> raw(size_t(doc.rowCount()) * width);
    for (int r = 0; r < doc.rowCount(); ++r)
        for (size_t b = 0; b < width; ++b)
            raw[size_t(r) * width + b] = number(doc, r, bands[b].column);
    // Percent or reflectance is the file's, never a row's: one dark row in percent stays percent.
    const bool percent = SpectralValuesInPercent(raw);
    const double scale = percent ? 0.01 : 1.0;
    out.scale = percent ? QStringLiteral("percent") : QStringLiteral("reflectance");

    std::vector<colour::Spectrum> spectra;
    spectra.reserve(size_t(doc.rowCount()));
    const Resampler resampled(bands);
    std::vector<double> row(width);
    for (int r = 0; r < doc.rowCount(); ++r) {
        for (size_t b = 0; b < width; ++b) {
            row[b] = raw[size_t(r) * width + b] * scale;
            if (std::abs(row[b]) > kLargestReflectance)
                throw cgats::ReadError(doc.file, doc.rowLine(r),
                                       QStringLiteral("%1 is %2: no reflectance")
                                           .arg(doc.fields[bands[b].column], doc.cell(r, bands[b].column).toString()));
        }
        spectra.push_back(resampled(row));
    }
    return spectra;
}

// The rows in the order they are written: by SAMPLE_ID when the IDs are exactly 1..N, else as the
// file has them.
std::vector<int> rowOrder(const cgats::Document& doc, const Columns& columns, Conversion& out) {
    const int n = doc.rowCount();
    std::vector<int> order(size_t(n), -1);
    bool byId = columns.sampleId >= 0;
    for (int r = 0; r < n && byId; ++r) {
        bool ok = false;
        const QStringView id = doc.cell(r, columns.sampleId);
        const int value = id.toInt(&ok);
        byId = ok && !id.startsWith(u'+') && !id.startsWith(u'-') && value >= 1 && value <= n &&
               order[size_t(value - 1)] < 0;
        if (byId)
            order[size_t(value - 1)] = r;
    }
    if (byId) {
        out.order = QStringLiteral("sample_id");
        return order;
    }
    for (int r = 0; r < n; ++r)
        order[size_t(r)] = r;
    out.order = QStringLiteral("file");
    if (n > 0)
        out.warnings << (columns.sampleId >= 0
                             ? QStringLiteral("the SAMPLE_IDs are not 1..%1 (the first is \"%2\"): rows kept in "
                                              "file order and numbered 1..%1")
                                   .arg(n)
                                   .arg(doc.cell(0, columns.sampleId).toString())
                             : QStringLiteral("no SAMPLE_ID column: rows numbered 1..%1 in file order").arg(n));
    return order;
}

QString declaredCondition(const ConditionFound& c) {
    if (c.illuminant.isEmpty() && c.observer.isEmpty())
        return {};
    return QStringLiteral("%1/%2°").arg(c.illuminant.isEmpty() ? QStringLiteral("D50") : c.illuminant,
                                        c.observer.isEmpty() ? QStringLiteral("2") : c.observer);
}

std::vector<colour::Lab> readLab(const cgats::Document& doc, const Columns& columns) {
    std::vector<colour::Lab> lab;
    lab.reserve(size_t(doc.rowCount()));
    for (int r = 0; r < doc.rowCount(); ++r)
        lab.push_back({number(doc, r, columns.lab[0]), number(doc, r, columns.lab[1]), number(doc, r, columns.lab[2])});
    return lab;
}

// The file's L*a*b* where they agree with its spectra under D50/2°, else the spectra's.
std::vector<colour::Lab> chooseLab(const cgats::Document& doc, const Columns& columns,
                                   const std::vector<colour::Spectrum>& spectra, Conversion& out) {
    const colour::Condition d50{};
    const colour::Xyz white = colour::WhitePoint(d50);
    std::vector<colour::Lab> computed;
    computed.reserve(spectra.size());
    auto compute = [&](size_t i) {
        computed.push_back(colour::XyzToLab(colour::SpectrumToXyz(spectra[i], d50), white));
    };
    if (!columns.hasLab()) {
        for (size_t i = 0; i < spectra.size(); ++i)
            compute(i);
        out.labSource = QStringLiteral("spectra");
        return computed;
    }
    std::vector<colour::Lab> file = readLab(doc, columns);
    if (file.empty()) {
        out.labSource = QStringLiteral("file");
        return file;
    }
    // The median ΔE00 is within the limit exactly when more than half the rows are: the file's
    // stand as soon as that many agree, and the rest need not be compared.
    const size_t agreeingNeeded = file.size() / 2 + 1;
    size_t agreeing = 0;
    std::vector<double> de;
    de.reserve(file.size());
    for (size_t i = 0; i < file.size(); ++i) {
        compute(i);
        // A row this close agrees for certain, without CIEDE2000 itself. The median is said only
        // when it exceeds the limit, and then it is the difference of a row that does not agree.
        de.push_back(colour::CertainlyWithinDeltaE00(file[i], computed[i], kLabAgreementDe00)
                         ? 0
                         : colour::DeltaE00(file[i], computed[i]));
        if (de.back() <= kLabAgreementDe00 && ++agreeing == agreeingNeeded) {
            out.labSource = QStringLiteral("file");
            return file;
        }
    }
    std::nth_element(de.begin(), de.begin() + std::ptrdiff_t(de.size() / 2), de.end());
    const double median = de[de.size() / 2];
    out.labSource = QStringLiteral("spectra");
    const QString declared = declaredCondition(out.condition);
    out.warnings << (!declared.isEmpty() && declared != QStringLiteral("D50/2°")
                         ? QStringLiteral("the file's L*a*b* are %1: L*a*b* computed from the spectra under D50/2°")
                               .arg(declared)
                         : QStringLiteral("the file's L*a*b* differ from its spectra by %1 ΔE00 (median): L*a*b* "
                                          "computed from the spectra under D50/2°")
                               .arg(fixed(median, 2)));
    return computed;
}

QStringList header(const cgats::Document& doc, const Conversion& out) {
    QStringList lines{QStringLiteral("CGATS.17"), QStringLiteral("ORIGINATOR \"Lumetra\""),
                      QStringLiteral("FILE_DESCRIPTOR %1").arg(quotedValue(QStringLiteral("Converted from ") +
                                                                            FileNameWithoutFolder(doc.file)))};
    if (const cgats::Keyword* k = doc.keyword(u"INSTRUMENTATION"))
        lines << QStringLiteral("INSTRUMENTATION %1").arg(quotedValue(k->value.toString()));
    if (out.condition.m != Condition::Unknown)
        lines << QStringLiteral("KEYWORD \"MEASUREMENT_CONDITION\"")
              << QStringLiteral("MEASUREMENT_CONDITION \"%1\"").arg(ConditionName(out.condition.m));
    // Both documents carry it: the road pairs their rows by line, so the two headers must be equally
    // long.
    lines << QStringLiteral("MEASUREMENT_SOURCE \"Illumination=D50 ObserverAngle=2\"");
    return lines;
}

// A document's bytes up to its rows, with room for them: the rows are written after, as bytes,
// and then END_DATA (endDocument).
QByteArray documentHead(QStringList head, int fields, const QString& formatLine, size_t rows, size_t values) {
    head << QStringLiteral("NUMBER_OF_FIELDS %1").arg(fields) << QStringLiteral("BEGIN_DATA_FORMAT") << formatLine
         << QStringLiteral("END_DATA_FORMAT") << QStringLiteral("NUMBER_OF_SETS %1").arg(rows)
         << QStringLiteral("BEGIN_DATA");
    QByteArray bytes = EncodeDocumentHead(head);
    bytes.reserve(bytes.size() + qsizetype(rows * (8 + values * 8)) + 8); // the values at their usual width
    return bytes;
}

void endDocument(QByteArray& bytes) {
    bytes.append("END_DATA");
}

} // namespace

Conversion Convert(const cgats::Document& doc, const ConvertRequest& request) {
    ClearUpperVectorState();
    Conversion out;
    const Columns columns = FindColumns(doc);
    out.condition = FindCondition(doc);
    const bool hasSpectra = !columns.bands.empty();
    if (request.spectral && !hasSpectra)
        throw cgats::ReadError(doc.file, doc.formatLine, QStringLiteral("no spectral columns"));
    if (request.lab && !hasSpectra && !columns.hasLab())
        throw cgats::ReadError(doc.file, doc.formatLine, QStringLiteral("no spectral or L*a*b* columns"));
    if (doc.rowCount() == 0)
        throw cgats::ReadError(doc.file, doc.formatLine, QStringLiteral("no data rows"));
    out.rows = doc.rowCount();

    const std::vector<colour::Spectrum> spectra = hasSpectra ? readSpectra(doc, columns, out)
                                                             : std::vector<colour::Spectrum>{};
    const std::vector<int> order = rowOrder(doc, columns, out);
    out.cmyk = ReadCmyk(doc, columns, order);

    if (request.spectral) {
        out.spectral = documentHead(header(doc, out), kSpectralBandCount + 1, SpectralFormatLine(), size_t(out.rows),
                                    kSpectralBandCount);
        for (int i = 0; i < out.rows; ++i)
            addRoadRow(out.spectral, size_t(i) + 1, spectra[size_t(order[size_t(i)])], 4);
        endDocument(out.spectral);
    }
    if (request.lab) {
        std::vector<colour::Lab> lab;
        if (hasSpectra) {
            lab = chooseLab(doc, columns, spectra, out);
        } else {
            lab = readLab(doc, columns);
            out.labSource = QStringLiteral("file");
            const QString declared = declaredCondition(out.condition);
            if (!declared.isEmpty() && declared != QStringLiteral("D50/2°"))
                out.warnings << QStringLiteral("the file's L*a*b* are %1 and it has no spectra to compute D50/2° "
                                               "from: its L*a*b* are kept as they are")
                                    .arg(declared);
        }
        out.lab = documentHead(header(doc, out), 4, LabFormatLine(), size_t(out.rows), 3);
        for (int i = 0; i < out.rows; ++i)
            addRoadRow(out.lab, size_t(i) + 1, labValues(lab[size_t(order[size_t(i)])]), 2);
        endDocument(out.lab);
    }
    QStringList read;
    for (const cgats::Remark& w : doc.warnings)
        read << QStringLiteral("line %1: %2").arg(w.line).arg(w.text);
    out.warnings = read + out.warnings;
    return out;
}

// The reading and writing above, for commands that combine several exports.

ExportRows ReadExportRows(const cgats::Document& doc) {
    ClearUpperVectorState();
    ExportRows rows;
    rows.columns = FindColumns(doc);
    rows.conversion.condition = FindCondition(doc);
    if (rows.columns.bands.empty())
        throw cgats::ReadError(doc.file, doc.formatLine, QStringLiteral("no spectral columns"));
    if (doc.rowCount() == 0)
        throw cgats::ReadError(doc.file, doc.formatLine, QStringLiteral("no data rows"));
    rows.conversion.rows = doc.rowCount();
    rows.spectra = readSpectra(doc, rows.columns, rows.conversion);
    QStringList read;
    for (const cgats::Remark& w : doc.warnings)
        read << QStringLiteral("line %1: %2").arg(w.line).arg(w.text);
    rows.conversion.warnings = read + rows.conversion.warnings;
    return rows;
}

std::vector<int> RoadRowOrder(const cgats::Document& doc, ExportRows& rows) {
    return rowOrder(doc, rows.columns, rows.conversion);
}

RoadPair RoadDocuments(const cgats::Document& first, const ConditionFound& condition, const QString& descriptor,
                       const std::vector<colour::Spectrum>& spectra, const std::vector<colour::Lab>& lab) {
    Conversion described;
    described.condition = condition;
    QStringList head = header(first, described);
    head[2] = QStringLiteral("FILE_DESCRIPTOR %1").arg(quotedValue(descriptor));
    RoadPair pair{documentHead(head, kSpectralBandCount + 1, SpectralFormatLine(), spectra.size(), kSpectralBandCount),
                  documentHead(head, 4, LabFormatLine(), lab.size(), 3)};
    for (size_t i = 0; i < spectra.size(); ++i)
        addRoadRow(pair.spectral, i + 1, spectra[i], 4);
    for (size_t i = 0; i < lab.size(); ++i)
        addRoadRow(pair.lab, i + 1, labValues(lab[i]), 2);
    endDocument(pair.spectral);
    endDocument(pair.lab);
    return pair;
}

colour::Lab D50Lab(const colour::Spectrum& reflectance) {
    const colour::Condition d50{};
    return colour::XyzToLab(colour::SpectrumToXyz(reflectance, d50), colour::WhitePoint(d50));
}

std::vector<std::optional<std::array<double, 4>>> ReadCmyk(const cgats::Document& doc, const Columns& columns,
                                                            const std::vector<int>& order) {
    std::vector<std::optional<std::array<double, 4>>> out;
    if (!std::all_of(columns.cmyk.begin(), columns.cmyk.end(), [](int c) { return c >= 0; }))
        return out;
    out.reserve(order.size());
    for (const int row : order) {
        std::array<double, 4> v{};
        bool read = true;
        for (size_t k = 0; k < 4 && read; ++k) {
            const std::optional<double> x = doc.number(row, columns.cmyk[k]);
            read = x.has_value();
            v[k] = x.value_or(0);
        }
        out.push_back(read ? std::optional(v) : std::nullopt);
    }
    return out;
}

} // namespace measure
