/*
 * Tokenizes the field-name line and scans it left to right, comparing each name's four-character
 * prefix against kSpecFieldPrefix.
 */
#include "builders/SpecFields.h"

#include "doc/LineList.h"
#include "doc/LineTokenize.h"

int FirstSpecField(const LineList& document) {
    const int namesAt = document.IndexOf(QStringLiteral("BEGIN_DATA_FORMAT")) + 1;
    LineList names;
    LineTokenize(namesAt < document.Count() ? document.Get(namesAt) : QString(), names);
    // Each name is cut to four characters before TrimControl, so "SPEC_380" and "SPEC" both match.
    for (int i = 0; i < names.Count(); ++i)
        if (TrimControl(names.Get(i).left(4)) == QLatin1String(kSpecFieldPrefix))
            return i;
    return -1;
}
