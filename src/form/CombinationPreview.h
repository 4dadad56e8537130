#pragma once

#include "colour/Colour.h"

#include <QString>
#include <QStringList>

#include <vector>

// What "Combine Measurements…" shows before anything is loaded: the summary average prints, and
// every patch with its readings, so the window can frame each patch by how far its readings part
// and plot them.
struct CombinedPatchPreview {
    int sampleId = 0;            // in the combined pair
    colour::Lab lab;             // of the combined spectrum, D50/2°
    colour::Spectrum combined{}; // reflectance, 0–1
    // Every reading's spectrum, in reading order, and whether it went into the combination.
    std::vector<colour::Spectrum> readings;
    std::vector<char> used;
    double spread = 0;    // ΔE00, as the report gives it
    bool flagged = false; // two readings that disagree
};

struct CombinationPreview {
    QString summary;
    QStringList readingNames; // the files, without folder, in reading order
    std::vector<CombinedPatchPreview> patches;
};
