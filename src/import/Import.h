#pragma once

#include "doc/FileName.h"
#include "form/MeasurementKind.h"

#include <QByteArray>
#include <QString>

class FormState;
class LineList;
class Toolkit;

// How an import ended, for a caller that acts on it (lumetra-cli); the window ignores it.
struct ImportResult {
    // The file was read and its header scanned without a message: its document stands in the pane.
    bool accepted = false;
    // The file chosen; empty when the dialog was cancelled or the Tag names no kind.
    QString fileName;
};

// The shared click handler of the three open buttons; tag is the clicked button's Tag, the
// number of its MeasurementKind (any other number does nothing).
ImportResult btnOpenCGATSFileClick(FormState& form, Toolkit& toolkit, int tag);
ImportResult btnOpenCGATSFileClick(FormState& form, Toolkit& toolkit, MeasurementKind kind);

// Where an imported document comes from: the file fileName, or, when bytes is set, those bytes
// read as that file would be (a converted export). shownName replaces the file's name in the
// kind's name label when not empty.
struct ImportSource {
    QString fileName;
    const QByteArray* bytes = nullptr;
    QString shownName;
};

// The open buttons' import after the dialog: reads the source, checks its format line, scans it
// and presents it in the kind's pane with its name and counts, opening the tabs it completes.
ImportResult ImportDocument(FormState& form, Toolkit& toolkit, MeasurementKind kind, const ImportSource& source);

// The header scan as a window operation: scans cgatsInput, pumping events after each count, and
// on failure applies the window's resets and shows the scan's message.
void CGATSFileProcess(FormState& form, Toolkit& toolkit, int tag, LineList& cgatsInput, int& begin_data,
                      int& number_of_sets, int& end_data, int& number_of_fields);
