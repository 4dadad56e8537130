#include "measure/ExportContents.h"

#include "doc/NumberText.h"

#include <QRegularExpression>

#include <algorithm>

namespace measure {

namespace {

// Longest prefixes first, so SPECTRAL_NM_400 is not read as SPECTRAL_ followed by "NM_400".
constexpr const char16_t* kBandPrefixes[] = {u"SPECTRAL_NM_", u"SPECTRAL_NM", u"SPECTRAL_", u"SPEC_",
                                             u"NM_",          u"R_",          u"NM"};

std::optional<double> wavelengthOf(QStringView digits) {
    if (digits.isEmpty() || !digits.front().isDigit())
        return std::nullopt;
    for (QChar c : digits)
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    const std::optional<double> nm = ReadDecimalNumber(digits, kPreflightNumberSyntax);
    // Spectrophotometers for print read 380–730 nm, some 360–780; nothing outside 200–1100 is a band.
    if (!nm || *nm < 200 || *nm > 1100)
        return std::nullopt;
    return nm;
}

int firstOf(const cgats::Document& doc, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names)
        if (const int c = doc.column(QStringView(name)); c >= 0)
            return c;
    return -1;
}

QString where(const cgats::Keyword& k) {
    return QStringLiteral("%1 (line %2)").arg(k.name).arg(k.line);
}

std::optional<Condition> conditionNamed(QStringView text) {
    static const QRegularExpression word(QStringLiteral("\\bM([0-3])\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = word.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return static_cast<Condition>(m.capturedView(1).toInt() + 1);
}

std::optional<Condition> conditionAfter(QStringView text, const QRegularExpression& pattern) {
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return static_cast<Condition>(m.capturedView(1).toInt() + 1);
}

std::optional<Condition> conditionOfFilter(QStringView value) {
    const QString v = value.trimmed().toString().toUpper();
    if (v == u"UV" || v == u"UVCUT" || v == u"UV CUT")
        return Condition::M2;
    if (v == u"NO" || v == u"NONE")
        return Condition::M0;
    if (v == u"D50")
        return Condition::M1;
    if (v.size() == 2 && v[0] == u'M' && v[1] >= u'0' && v[1] <= u'3')
        return static_cast<Condition>(v[1].unicode() - u'0' + 1);
    return std::nullopt;
}

void findIlluminantAndObserver(const cgats::Document& doc, ConditionFound& found) {
    static const QRegularExpression illuminant(QStringLiteral("\\b(?:Illumination|Illuminant)\\s*=\\s*(D50|D65)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression observer(QStringLiteral("\\bObserver(?:Angle)?\\s*=\\s*(2|10)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression weightedIlluminant(QStringLiteral("ILLUMINANT\\s*,\\s*(D50|D65)"),
                                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression weightedObserver(QStringLiteral("OBSERVER\\s*,\\s*(2|10)\\b"),
                                                     QRegularExpression::CaseInsensitiveOption);
    for (const cgats::Keyword& k : doc.keywords) {
        QRegularExpressionMatch m;
        if (k.name.compare(u"ILLUMINATION_NAME", Qt::CaseInsensitive) == 0)
            found.illuminant = k.value.trimmed().toString().toUpper();
        else if (k.name.compare(u"OBSERVER_ANGLE", Qt::CaseInsensitive) == 0)
            found.observer = k.value.trimmed().toString();
        if ((m = illuminant.match(k.value)).hasMatch() || (m = weightedIlluminant.match(k.value)).hasMatch())
            found.illuminant = m.captured(1).toUpper();
        if ((m = observer.match(k.value)).hasMatch() || (m = weightedObserver.match(k.value)).hasMatch())
            found.observer = m.captured(1);
    }
}

} // namespace

std::optional<double> BandWavelength(QStringView field) {
    const QString upper = field.toString().toUpper();
    const QStringView name(upper);
    for (const char16_t* prefix : kBandPrefixes) {
        const QStringView p(prefix);
        if (name.startsWith(p))
            return wavelengthOf(name.sliced(p.size()));
    }
    if (name.endsWith(u"NM"))
        return wavelengthOf(name.first(name.size() - 2));
    return std::nullopt;
}

Columns FindColumns(const cgats::Document& doc) {
    Columns c;
    for (int i = 0; i < doc.fields.size(); ++i) {
        const std::optional<double> nm = BandWavelength(doc.fields[i]);
        if (!nm)
            continue;
        for (const Band& b : c.bands)
            if (b.nm == *nm)
                throw cgats::ReadError(doc.file, doc.formatLine,
                                       QStringLiteral("%1 nm is named twice (%2 and %3)")
                                           .arg(*nm)
                                           .arg(doc.fields[b.column], doc.fields[i]));
        c.bands.push_back({*nm, i});
    }
    std::sort(c.bands.begin(), c.bands.end(), [](const Band& a, const Band& b) { return a.nm < b.nm; });
    c.sampleId = firstOf(doc, {u"SAMPLE_ID", u"SampleID"});
    c.sampleName = firstOf(doc, {u"SAMPLE_NAME"});
    c.lab = {firstOf(doc, {u"LAB_L"}), firstOf(doc, {u"LAB_A"}), firstOf(doc, {u"LAB_B"})};
    c.xyz = {firstOf(doc, {u"XYZ_X"}), firstOf(doc, {u"XYZ_Y"}), firstOf(doc, {u"XYZ_Z"})};
    c.cmyk = {firstOf(doc, {u"CMYK_C"}), firstOf(doc, {u"CMYK_M"}), firstOf(doc, {u"CMYK_Y"}),
              firstOf(doc, {u"CMYK_K"})};
    c.rgb = {firstOf(doc, {u"RGB_R"}), firstOf(doc, {u"RGB_G"}), firstOf(doc, {u"RGB_B"})};
    return c;
}

QString ConditionName(Condition m) {
    switch (m) {
    case Condition::M0:
        return QStringLiteral("M0");
    case Condition::M1:
        return QStringLiteral("M1");
    case Condition::M2:
        return QStringLiteral("M2");
    case Condition::M3:
        return QStringLiteral("M3");
    case Condition::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

ConditionFound FindCondition(const cgats::Document& doc) {
    static const QRegularExpression sourceCondition(QStringLiteral("MeasurementCondition\\s*=\\s*M([0-3])\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spelledCondition(QStringLiteral("Measurement\\s+Condition\\s*=\\s*M([0-3])\\b"),
                                                     QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression sourceFilter(QStringLiteral("\\bFilter\\s*=\\s*(No|UVcut|D50)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    ConditionFound found;
    findIlluminantAndObserver(doc, found);
    auto take = [&](const cgats::Keyword& k, std::optional<Condition> m) {
        if (!m)
            return false;
        found.m = *m;
        found.from = where(k);
        found.keyword = k.name.toString();
        found.line = k.line;
        return true;
    };
    auto named = [&doc](const char16_t* name) { return doc.keyword(QStringView(name)); };

    if (const cgats::Keyword* k = named(u"MEASUREMENT_CONDITION"); k && take(*k, conditionNamed(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"MEASUREMENT_SOURCE");
        k && take(*k, conditionAfter(k->value, sourceCondition)))
        return found;
    for (const cgats::Keyword& k : doc.keywords)
        if (take(k, conditionAfter(k.value, spelledCondition)))
            return found;
    if (const cgats::Keyword* k = named(u"INSTRUMENTATION"); k && take(*k, conditionNamed(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"FILTER"); k && take(*k, conditionOfFilter(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"MEASUREMENT_GEOMETRY"); k && take(*k, conditionNamed(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"MEASUREMENT_SOURCE")) {
        const QRegularExpressionMatch m = sourceFilter.match(k->value);
        if (m.hasMatch() && take(*k, conditionOfFilter(m.captured(1))))
            return found;
    }
    return found;
}

} // namespace measure
