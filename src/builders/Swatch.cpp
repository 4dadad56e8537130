// A swatch file lists the CMYK values (0 to 255) of one chart's patches. Only its patch block is
// read:
//
//      Patches {
//        [128 51 230 0],          <- five characters of indent and "[", then C M Y K, then "],"
//      }
//
// The marker lines are matched whole (letter case ignored) and the closing one is the first such
// line anywhere in the file, before the opening one included.

#include "builders/Swatch.h"

#include "doc/Error.h"
#include "doc/IntegerText.h"
#include "doc/LineList.h"
#include "form/FormState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace {

struct ChartRange {
    int first;
    int last;
    const char* name;
};

// 2383 falls between ExtremeL and Ultra; every other range takes the count just past its end to
// the next chart, so 2383 does the same and selects Ultra.
constexpr ChartRange kCharts[] = {
    {1, 993, "Quick"},        {994, 1985, "Standard"}, {1986, 2065, "Extreme"},
    {2066, 2382, "ExtremeL"}, {2383, 2462, "Ultra"},   {2463, 2800, "UltraL"},
};

// More charts than a session uses; the cache starts again beyond it.
constexpr qsizetype kKeptFiles = 32;

// Opens a swatch file for reading; on failure the system's reason (a folder is named as such).
bool openSwatch(QFile& file, QString& reason) {
    if (QFileInfo(file.fileName()).isDir()) {
        reason = QStringLiteral("Is a directory");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        reason = ReasonText(file.errorString());
        return false;
    }
    return true;
}

bool readPatches(const QString& path, LineList& patches, QString* reason) {
    QFile file(path);
    QString why;
    if (!openSwatch(file, why)) {
        if (reason)
            *reason = why;
        return false;
    }
    try {
        patches.LoadFromStream(file);
        SwatchPatchesExtract(patches);
    } catch (const Error& e) {
        if (reason)
            *reason = e.message();
        return false;
    }
    return true;
}

} // namespace

QString SwatchChartName(int patches) {
    for (const ChartRange& range : kCharts)
        if (patches >= range.first && patches <= range.last)
            return QString::fromLatin1(range.name);
    return QStringLiteral("Extreme");
}

QString SwatchFilePath(const FormState& form) {
    const int patches =
        static_cast<int>(ReadInteger(form.NumberBoxPatches.Text(), IntegerSyntax::Decimal,
                                     std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return SwatchFilePath(patches, form.cbScrambledSwatch.IsChecked);
}

QString SwatchFilePath(int patches, bool scrambled) {
    QString name = SwatchChartName(patches);
    if (!scrambled)
        name += u'U';
    return QStringLiteral("./CMYK/") + name + QStringLiteral(".IccSwa");
}

void SwatchFileLoad(const FormState& form, LineList& lines) {
    const QString path = SwatchFilePath(form);
    const QString fullPath = QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    QFile file(path);
    QString reason;
    if (!openSwatch(file, reason))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath, reason));
    lines.LoadFromStream(file);
}

void SwatchPatchesExtract(LineList& lines) {
    const int begin = lines.IndexOf(QStringLiteral("   Patches {"));
    const int end = lines.IndexOf(QStringLiteral("   }"));
    LineList patches;
    for (int k = begin + 1; k <= end - 1; ++k) {
        const QString& line = lines.Get(k);
        patches.Add(line.size() <= 7 ? QString() : line.mid(5, line.size() - 7));
    }
    lines.Clear();
    lines.AddStrings(patches);
}

bool SwatchPatchCache::load(const QString& path, LineList& patches, QString* reason) {
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    if (info.isFile()) {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_kept.constFind(key);
        if (it != m_kept.constEnd() && it->size == info.size() && it->modified == info.lastModified()) {
            patches = it->patches;
            return true;
        }
    }
    if (!readPatches(path, patches, reason))
        return false;
    const QMutexLocker lock(&m_mutex);
    if (m_kept.size() > kKeptFiles)
        m_kept.clear();
    m_kept.insert(key, Kept{info.lastModified(), info.size(), patches});
    return true;
}

SwatchPatchCache& SwatchPatchCache::shared() {
    static SwatchPatchCache cache;
    return cache;
}
