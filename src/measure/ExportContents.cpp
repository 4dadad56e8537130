/*
 * Looks through a CGATS document's field names and header keywords. From the field names it finds
 * which columns hold spectral bands, sample IDs, L*a*b*, XYZ, CMYK and RGB. From the keywords it
 * finds which measurement condition (M0–M3), illuminant and observer the header states. Band
 * fields are found by a name prefix or an "NM" suffix and then read as a wavelength, and two
 * fields naming the same wavelength stop the read with a ReadError. Keyword text is searched with
 * small hand-written matchers (wordEnd, find, conditionNamed) that ignore ASCII case and treat any
 * run of blanks as one. FindCondition tries a fixed series of keywords and patterns and keeps the
 * first that names a condition, along with where it was found.
 */
#include "measure/ExportContents.h"

#include "doc/NumberText.h"

#include <algorithm>

namespace measure {

namespace {

// Longest prefixes first, so SPECTRAL_NM_400 is not read as SPECTRAL_ followed by "NM_400".
constexpr const char16_t* kBandPrefixes[] = {u"SPECTRAL_NM_", u"SPECTRAL_NM", u"SPECTRAL_", u"SPEC_",
                                             u"NM_",          u"R_",          u"NM"};

// Only digits and dots, starting with a digit, are read: "400" gives 400, while ".5", "4O0" and ""
// give nothing.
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

// Names are tried in the order given, so when both SAMPLE_ID and SampleID exist the SAMPLE_ID
// column wins; -1 means none of them is a column.
int firstOf(const cgats::Document& doc, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names)
        if (const int c = doc.column(QStringView(name)); c >= 0)
            return c;
    return -1;
}

QString where(const cgats::Keyword& k) {
    return QStringLiteral("%1 (line %2)").arg(k.name).arg(k.line);
}

// The few patterns the headers are searched for, matched by hand: letter case ignored (ASCII),
// blanks as \s, word boundaries as \b. Compiling regular expressions cost more than reading a whole
// export.
bool isSpace(char16_t c) {
    // Space plus the control characters tab through carriage return.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isWordChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// A boundary is where exactly one side is a word character, and the ends of the text count as
// non-word. In "M1," there are boundaries at 0 and 2.
bool isBoundary(QStringView text, qsizetype i) {
    const bool before = i > 0 && isWordChar(text[i - 1].unicode());
    const bool after = i < text.size() && isWordChar(text[i].unicode());
    return before != after;
}

// ASCII letters only; anything else is returned unchanged.
char16_t lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Where `word` ends when it stands at i (a blank in it stands for one or more blanks), or -1.
qsizetype wordEnd(QStringView text, qsizetype i, QStringView word) {
    for (const QChar w : word) {
        if (w == u' ') {
            if (i >= text.size() || !isSpace(text[i].unicode()))
                return -1;
            while (i < text.size() && isSpace(text[i].unicode()))
                ++i;
            continue;
        }
        // Compared case-insensitively, so "measurement   CONDITION" matches the word "Measurement
        // Condition".
        if (i >= text.size() || lower(text[i].unicode()) != lower(w.unicode()))
            return -1;
        ++i;
    }
    return i;
}

qsizetype skipSpaces(QStringView text, qsizetype i) {
    while (i < text.size() && isSpace(text[i].unicode()))
        ++i;
    return i;
}

// "key = value": the first place where one of keys (after a word boundary if asked) is followed by
// the separator and one of values (then a word boundary if asked), blanks allowed around the
// separator. The index of the value, or -1.
struct Assignment {
    std::initializer_list<QStringView> keys;
    bool boundaryBefore = false;
    char16_t separator = u'=';
    std::initializer_list<QStringView> values;
    bool boundaryAfter = false;
};

// Returns the position of the matched value in a.values, not a text index. Starts are tried left
// to right, then keys, then values in list order. A key followed by the separator but no listed
// value does not stop the search. Without boundaryBefore a key may begin mid-word. For example,
// "Filter = UVcut" with values {No, UVcut, D50} gives 1.
int find(QStringView text, const Assignment& a) {
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (a.boundaryBefore && !isBoundary(text, start))
            continue;
        for (const QStringView key : a.keys) {
            qsizetype i = wordEnd(text, start, key);
            if (i < 0)
                continue;
            i = skipSpaces(text, i);
            if (i >= text.size() || text[i] != a.separator)
                continue;
            i = skipSpaces(text, i + 1);
            int index = 0;
            for (const QStringView value : a.values) {
                const qsizetype end = wordEnd(text, i, value);
                if (end >= 0 && (!a.boundaryAfter || isBoundary(text, end)))
                    return index;
                ++index;
            }
        }
    }
    return -1;
}

// A word's position plus one is cast to Condition, so this order must match the M0–M3 values of
// the enum.
constexpr std::initializer_list<QStringView> kConditionWords = {u"M0", u"M1", u"M2", u"M3"};

// M0–M3 as a word of its own.
std::optional<Condition> conditionNamed(QStringView text) {
    // Returns the first M0–M3 standing alone anywhere in the text: "M1/M2" gives M1, while "XM1"
    // and "M10" give nothing.
    for (qsizetype start = 0; start < text.size(); ++start) {
        if (!isBoundary(text, start))
            continue;
        int index = 0;
        for (const QStringView word : kConditionWords) {
            const qsizetype end = wordEnd(text, start, word);
            if (end >= 0 && isBoundary(text, end))
                return static_cast<Condition>(index + 1);
            ++index;
        }
    }
    return std::nullopt;
}

std::optional<Condition> conditionAfter(QStringView text, QStringView key) {
    // boundaryAfter keeps "M10" from being read as M1.
    const int index = find(text, {.keys = {key}, .values = kConditionWords, .boundaryAfter = true});
    if (index < 0)
        return std::nullopt;
    return static_cast<Condition>(index + 1);
}

std::optional<Condition> conditionOfFilter(QStringView value) {
    // Trimmed and upper-cased first, so "uv cut" and "UVCUT" both give M2; a double blank as in
    // "UV  CUT" is not accepted.
    const QString v = value.trimmed().toString().toUpper();
    if (v == u"UV" || v == u"UVCUT" || v == u"UV CUT")
        return Condition::M2;
    if (v == u"NO" || v == u"NONE")
        return Condition::M0;
    if (v == u"D50")
        return Condition::M1;
    // For example "M2" gives '2'−'0'+1 = 3, the same offset as the other casts.
    if (v.size() == 2 && v[0] == u'M' && v[1] >= u'0' && v[1] <= u'3')
        return static_cast<Condition>(v[1].unicode() - u'0' + 1);
    return std::nullopt;
}

void findIlluminantAndObserver(const cgats::Document& doc, ConditionFound& found) {
    static constexpr std::initializer_list<QStringView> illuminants = {u"D50", u"D65"};
    static constexpr std::initializer_list<QStringView> angles = {u"2", u"10"};
    // Every keyword is scanned and later matches overwrite earlier ones. Within one keyword, a
    // free-text match overrides the ILLUMINATION_NAME or OBSERVER_ANGLE value just taken.
    for (const cgats::Keyword& k : doc.keywords) {
        if (k.name.compare(u"ILLUMINATION_NAME", Qt::CaseInsensitive) == 0)
            found.illuminant = k.value.trimmed().toString().toUpper();
        else if (k.name.compare(u"OBSERVER_ANGLE", Qt::CaseInsensitive) == 0)
            found.observer = k.value.trimmed().toString();
        int i = find(k.value, {.keys = {u"Illumination", u"Illuminant"}, .boundaryBefore = true, .values = illuminants});
        if (i < 0)
            i = find(k.value, {.keys = {u"ILLUMINANT"}, .separator = u',', .values = illuminants});
        // The stored text is the list's own spelling, whatever the case in the file.
        if (i >= 0)
            found.illuminant = illuminants.begin()[i].toString();
        // The boundary after the angle keeps "20" from being read as 2.
        i = find(k.value, {.keys = {u"ObserverAngle", u"Observer"}, .boundaryBefore = true, .values = angles,
                           .boundaryAfter = true});
        if (i < 0)
            i = find(k.value, {.keys = {u"OBSERVER"}, .separator = u',', .values = angles, .boundaryAfter = true});
        if (i >= 0)
            found.observer = angles.begin()[i].toString();
    }
}

} // namespace

std::optional<double> BandWavelength(QStringView field) {
    // The prefix wins as soon as it matches, even if what follows is not a wavelength. "NM_X"
    // gives nothing without trying the suffix, and "spectral_nm_400" gives 400.
    const QString upper = field.toString().toUpper();
    const QStringView name(upper);
    for (const char16_t* prefix : kBandPrefixes) {
        const QStringView p(prefix);
        if (name.startsWith(p))
            return wavelengthOf(name.sliced(p.size()));
    }
    // A trailing unit, as in "400nm" giving 400.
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
        // Wavelengths are compared exactly, so "SPECTRAL_400" and "NM400.0" both give 400 and
        // count as named twice.
        for (const Band& b : c.bands)
            if (b.nm == *nm)
                throw cgats::ReadError(doc.file, doc.formatLine,
                                       QStringLiteral("%1 nm is named twice (%2 and %3)")
                                           .arg(*nm)
                                           .arg(doc.fields[b.column], doc.fields[i]));
        c.bands.push_back({*nm, i});
    }
    // Bands end up in ascending wavelength, each still pointing to its own column, whatever order
    // the fields were in.
    std::sort(c.bands.begin(), c.bands.end(), [](const Band& a, const Band& b) { return a.nm < b.nm; });
    c.sampleId = firstOf(doc, {u"SAMPLE_ID", u"SampleID"});
    c.sampleName = firstOf(doc, {u"SAMPLE_NAME"});
    // Each of these components is -1 when its field is absent.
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
    // Unknown and any value outside the four conditions both give "unknown".
    return QStringLiteral("unknown");
}

ConditionFound FindCondition(const cgats::Document& doc) {
    ConditionFound found;
    // The illuminant and observer are gathered first and stay in the result whichever step below
    // names the condition.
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

    // The sources are tried in this order and the first that yields a condition ends the search. A
    // keyword that is present but yields nothing falls through to the next source.
    if (const cgats::Keyword* k = named(u"MEASUREMENT_CONDITION"); k && take(*k, conditionNamed(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"MEASUREMENT_SOURCE");
        k && take(*k, conditionAfter(k->value, u"MeasurementCondition")))
        return found;
    // Every keyword's value is searched, in file order, for text like "Measurement  Condition =
    // M2".
    for (const cgats::Keyword& k : doc.keywords)
        if (take(k, conditionAfter(k.value, u"Measurement Condition")))
            return found;
    if (const cgats::Keyword* k = named(u"INSTRUMENTATION"); k && take(*k, conditionNamed(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"FILTER"); k && take(*k, conditionOfFilter(k->value)))
        return found;
    if (const cgats::Keyword* k = named(u"MEASUREMENT_GEOMETRY"); k && take(*k, conditionNamed(k->value)))
        return found;
    // The last source tried is a free-text "Filter=UVcut" in MEASUREMENT_SOURCE: No gives M0,
    // UVcut gives M2 and D50 gives M1.
    if (const cgats::Keyword* k = named(u"MEASUREMENT_SOURCE")) {
        static constexpr std::initializer_list<QStringView> filters = {u"No", u"UVcut", u"D50"};
        const int i = find(k->value, {.keys = {u"Filter"}, .boundaryBefore = true, .values = filters,
                                      .boundaryAfter = true});
        if (i >= 0 && take(*k, conditionOfFilter(filters.begin()[i])))
            return found;
    }
    // No source named a condition, so m, from, keyword and line keep ConditionFound's defaults.
    return found;
}

} // namespace measure
