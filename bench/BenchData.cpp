/*
 * Generates CGATS measurement files and swatch files for the benchmarks in one temporary folder
 * that lasts as long as the process. make builds the spectral, L*a*b* and optimized texts from a
 * shared header and 97 spectra, each formatted once and reused across rows. The L*a*b* values are
 * worked out from the spectra as rounded when written, so a reader sees a matching pair.
 * benchFiles keeps the files of each patch count in a cache, and benchSwatchRoot writes the swatch
 * folder once. Both reach the folder through scratch, which throws if the folder cannot be made.
 */
#include "BenchData.h"

#include "colour/Colour.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>

namespace {

QTemporaryDir& scratch() {
    // Made on the first call and kept until the process ends; QTemporaryDir removes it with its
    // contents when it is destroyed.
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("cannot create a scratch folder");
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray header(const char* descriptor, int fields, const QByteArray& formatLine, int patches) {
    QByteArray h;
    h += "CGATS.17\r\n";
    h += "ORIGINATOR \"lumetra bench\"\r\n";
    h += QByteArray("DESCRIPTOR \"") + descriptor + "\"\r\n";
    h += "CREATED \"2026-01-01\"\r\n";
    h += "NUMBER_OF_FIELDS " + QByteArray::number(fields) + "\r\n";
    h += "BEGIN_DATA_FORMAT\r\n";
    h += formatLine + "\r\n";
    h += "END_DATA_FORMAT\r\n";
    h += "NUMBER_OF_SETS " + QByteArray::number(patches) + "\r\n";
    h += "BEGIN_DATA\r\n";
    return h;
}

// Names 380 to 730 nm in steps of 10, which is 36 names; with SAMPLE_ID that gives the 37 fields
// the headers declare.
QByteArray spectralNames() {
    QByteArray names;
    for (int nm = 380; nm <= 730; nm += 10)
        names += " SPECTRAL_" + QByteArray::number(nm);
    return names;
}

// The generated spectra repeat every 97 patches; each is written with four decimals.
constexpr int kDistinctSpectra = 97;

colour::Spectrum spectrumOf(int patch) {
    colour::Spectrum s{};
    for (int k = 0; k < colour::kBandCount; ++k)
        s[size_t(k)] = 0.05 + 0.8 * ((patch * 7 + k * 13) % kDistinctSpectra) / double(kDistinctSpectra);
    return s;
}

// The L*a*b* row of a patch: its spectrum's colour under D50/2 degrees, as a measuring device
// writes both, so the pair passes the preflight.
QByteArray labValuesOf(const colour::Spectrum& spectrum) {
    colour::Spectrum written;
    for (size_t k = 0; k < spectrum.size(); ++k)
        written[k] = QByteArray::number(spectrum[k], 'f', 4).toDouble();
    const colour::Lab lab = colour::SpectrumToLab(written, {});
    return QByteArray::number(lab.L, 'f', 2) + ' ' + QByteArray::number(lab.a, 'f', 2) + ' ' +
           QByteArray::number(lab.b, 'f', 2);
}

BenchFiles make(int patches) {
    // Each patch count gets its own subfolder, for example "1617", so files of different sizes
    // never overwrite each other.
    const QString dir = scratch().filePath(QString::number(patches));
    QDir().mkpath(dir);
    // The spectral format line ends with a space and the optimized one does not, so the two
    // headers differ only there and in the descriptor.
    QByteArray spectral = header("spectral", 37, "SAMPLE_ID" + spectralNames() + " ", patches);
    QByteArray lab = header("lab", 4, "SAMPLE_ID LAB_L LAB_A LAB_B ", patches);
    QByteArray optimized = header("optimized", 37, "SAMPLE_ID" + spectralNames(), patches);
    // At about 260 bytes per row: an id, 36 values of seven characters each ( " 0.xxxx") and CR
    // LF.
    spectral.reserve(spectral.size() + qsizetype(patches) * 260);
    QByteArray values[kDistinctSpectra];
    QByteArray labValues[kDistinctSpectra];
    for (int j = 0; j < kDistinctSpectra; ++j) {
        const colour::Spectrum s = spectrumOf(j);
        for (double v : s)
            values[j] += ' ' + QByteArray::number(v, 'f', 4);
        labValues[j] = labValuesOf(s);
    }
    for (int i = 1; i <= patches; ++i) {
        // Patch ids start at 1, so patch 1 uses spectrum 1, patch 96 uses spectrum 96 and patch 97
        // wraps round to spectrum 0.
        const int j = i % kDistinctSpectra;
        const QByteArray id = QByteArray::number(i);
        spectral += id + values[j] + "\r\n";
        optimized += id + values[j] + "\r\n";
        lab += id + ' ' + labValues[j] + " \r\n";
    }
    spectral += "END_DATA\r\n";
    lab += "END_DATA\r\n";
    optimized += "END_DATA\r\n";
    BenchFiles files{dir + "/spectral.txt", dir + "/lab.txt", dir + "/optimized.txt"};
    writeFile(files.spectral, spectral);
    writeFile(files.lab, lab);
    writeFile(files.optimized, optimized);
    return files;
}

} // namespace

const BenchFiles& benchFiles(int patches) {
    // Inserts into a std::map never move existing elements, so references handed out earlier stay
    // valid.
    static std::map<int, BenchFiles> made;
    auto it = made.find(patches);
    if (it == made.end())
        it = made.emplace(patches, make(patches)).first;
    return it->second;
}

QString benchSwatchRoot() {
    // The lambda runs once, during the first call's static initialisation.
    static const QString root = [] {
        const QString r = scratch().filePath(QStringLiteral("swatch"));
        QDir().mkpath(r + "/CMYK");
        // Every chart name, scrambled and not, with the same simple patch block: the chart of the
        // 1617-patch files holds exactly their patches, the others 3000.
        const auto body = [](int patches) {
            QByteArray b = "Lumetra swatch\r\n   Patches {\r\n";
            for (int i = 0; i < patches; ++i)
                b += "    [" + QByteArray::number(i % 256) + ' ' + QByteArray::number((i * 3) % 256) + ' ' +
                     QByteArray::number((i * 7) % 256) + ' ' + QByteArray::number((i * 11) % 256) + "],\r\n";
            return b + "   }\r\n";
        };
        for (const char* name : {"Quick", "Standard", "Extreme", "ExtremeL", "Ultra", "UltraL"}) {
            // Standard gets 1617 patches and every other chart gets 3000.
            const QByteArray patches = body(qstrcmp(name, "Standard") == 0 ? 1617 : 3000);
            writeFile(r + "/CMYK/" + name + ".IccSwa", patches);
            // The "U" file of each chart gets exactly the same patch block.
            writeFile(r + "/CMYK/" + name + "U.IccSwa", patches);
        }
        return r;
    }();
    return root;
}
