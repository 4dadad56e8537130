#pragma once

#include "doc/LineList.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

class FormState;
class LineList;

// The chart whose swatch file describes a measurement of `patches` patches. A count of 2383, which
// lies between the ExtremeL and the Ultra ranges, takes Ultra.
QString SwatchChartName(int patches);

// "CMYK/<chart>[U].IccSwa" below the current directory; the "U" (the unscrambled swatch) when
// cbScrambledSwatch is not checked.
QString SwatchFilePath(const FormState& form);
QString SwatchFilePath(int patches, bool scrambled);

// Replaces lines with the swatch file chosen by NumberBoxPatches and cbScrambledSwatch. Throws
// "Cannot open file "<full path>". <reason>" and keeps the old lines when it cannot be read.
void SwatchFileLoad(const FormState& form, LineList& lines);

// Cuts a loaded swatch file down to its patch lines: the lines between "   Patches {" and the first
// "   }", less their first five and last two characters.
void SwatchPatchesExtract(LineList& lines);

// Swatch files kept once read, for readers that ask again at every change of a pane (the
// preflight): a file is read anew only when its size or modification time changes. Safe to share
// between threads.
class SwatchPatchCache {
public:
    // The patch lines of the swatch file at path, as the build reads them (SwatchPatchesExtract);
    // false, with the reason when one is asked for, when the file cannot be read.
    bool load(const QString& path, LineList& patches, QString* reason = nullptr);

    // The cache the program shares.
    static SwatchPatchCache& shared();

private:
    struct Kept {
        QDateTime modified;
        qint64 size = -1;
        LineList patches;
    };
    QMutex m_mutex;
    QHash<QString, Kept> m_kept;
};
