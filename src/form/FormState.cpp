/*
 * Gives every control of the window its start-up caption, range, visibility and dialog filter,
 * then lets FormCreate, TimerRun and TabItem5Click move the tabs and progress bar between states.
 * The constructor must run before FormCreate, which overrides the tab enablement and colours set
 * here. TimerRun and TabItem5Click share the progress bar's visibility, so a click on the fifth
 * tab hides a bar that TimerRun showed.
 */
#include "form/FormState.h"

const char* const kSupportAddress = "support@lumetra.example";

namespace {
// Every label built here is read-only; the file-name captions start hidden.
Label label(const char* text, bool visible = true) {
    return Label{QString::fromUtf8(text), visible, true};
}
// Tag 0 names no measurement kind for MeasurementKindOfTag; the open buttons carry 1 to 3.
Button button(const char* text, int tag = 0) {
    return Button{QString::fromUtf8(text), tag};
}
} // namespace

FormState::FormState() {
    ToolBarLabel = label("Lumetra");
    btnHelp = button("Help");

    // All five tabs start enabled in midnight blue; FormCreate greys out the second, third and
    // fifth.
    TabItem1 = {QStringLiteral("Read Ulvar Spec CGATS File"), true, Colors::MidnightBlue};
    TabItem2 = {QStringLiteral("Read Ulvar Lab CGATS File"), true, Colors::MidnightBlue};
    TabItem3 = {QStringLiteral("Build Smoothing File"), true, Colors::MidnightBlue};
    TabItem4 = {QStringLiteral("Read Optimized File"), true, Colors::MidnightBlue};
    TabItem5 = {QStringLiteral("Build Ulvar Spec File"), true, Colors::MidnightBlue};

    btnOpenSpecMeasurement = button("Open Spectral CGATS File", 1);
    btnImportInstrumentFile = button("Import Instrument File…");
    btnCombineMeasurements = button("Combine Measurements…");
    labelMeasurementFileName = label("CGATS File Name", false);
    LabelMeasureFileType = label("Measure File Type");
    LabelPatches = label("Patches");
    // The patch count is read-only up to 10000, while the column count is editable up to 1000.
    NumberBoxPatches = NumberBox(10000, 0, true, true);
    LabelColumns = label("Columns");
    NumberBoxColumns = NumberBox(1000, 0, false, true);
    // The begin and end boxes start hidden at 6, with room up to a billion.
    NumberBoxBeginData = NumberBox(1000000000, 6, false, false);
    NumberBoxEndData = NumberBox(1000000000, 6, false, false);
    memoInput.ReadOnly = true;
    labelInstrumentHint = label("");

    btnOpenLabMeasuremdent = button("Open Lab CGATS File", 2);
    labelLabFileName = label("CGATS File Name", false);
    LabelLabFileType = label("Measure File Type");
    LabelPatchesLab = label("Patches");
    NumberBoxPatchesLab = NumberBox(10000, 0, true, true);
    LabelColumnsLab = label("Columns");
    NumberBoxColumnsLab = NumberBox(1000, 0, false, true);
    NumberBoxBeginDataLab = NumberBox(1000000000, 6, false, false);
    NumberBoxEndDataLab = NumberBox(1000000000, 6, false, false);
    memoCGATSLab.ReadOnly = true;
    memoCGATSLab.Lines.Add(QString()); // the pane comes with one empty line
    labelInstrumentHintLab = label("");

    btnWriteSmoothing = button("Create CGATS Smoothing File");
    LabelSmoothCGATS = Label{QStringLiteral("SmoothCGATS.txt"), true, true};
    // The Scrambled Swatch box starts checked.
    cbScrambledSwatch = CheckBox{QStringLiteral("Scrambled Swatch"), true};
    MemoSmoothCGATS.ReadOnly = false;

    btnOpenOptimized = button("Open Optimized File", 3);
    LabelOptimizedFileName = label("CGATS File Name", false);
    Label3 = label("Measure File Type");
    Label1 = label("Patches");
    NumberBoxPatchesOptimized = NumberBox(10000, 0, true, true);
    Label2 = label("Columns");
    NumberBoxColumnsOptimized = NumberBox(1000, 0, false, true);
    // The optimized tab's begin and end boxes differ from the other tabs: read-only, Max 10000,
    // starting at 0.
    NumberBoxBeginDataOptimized = NumberBox(10000, 0, true, false);
    NumberBoxEndDataOptimized = NumberBox(10000, 0, true, false);
    memoOptimized.ReadOnly = true;

    btnWriteUlvar = button("Create Ulvar Spec File");
    labelUlvarSpecFile = Label{QStringLiteral("Ulvar Spec File"), true, false};
    memoUlvarSpec.ReadOnly = false;

    // Filters are caption and pattern pairs split by bars, and one entry may list several patterns
    // separated by semicolons.
    dlgOpenMeasurementFile.Filter = QStringLiteral("cgats|*.cgats|txt|*.txt|*|*");
    dlgOpenOptimizedFile.Filter = QStringLiteral("CIE|*.cie;*.txt|txt|*.txt|*|*");
    dlgOpenInstrumentFile.Filter = QStringLiteral("CGATS export|*.txt;*.cgats;*.cgt;*.ti3|*|*");
    // The readings and remeasurement dialogs copy the instrument filter, so a change to it carries
    // over to both.
    dlgOpenReadings.Filter = dlgOpenInstrumentFile.Filter;
    dlgOpenRemeasurement.Filter = dlgOpenInstrumentFile.Filter;
    // Every save dialog prompts before overwriting, hides read-only files and can be resized.
    const unsigned saveOptions = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    dlgSaveConvertedFile =
        SaveDialog{QStringLiteral("txt|*.txt|*|*"), 0, QString(), QStringLiteral("txt"), saveOptions};
    // Combined files save like converted ones, with the same filter, an empty name and the txt
    // extension.
    dlgSaveCombinedFile = dlgSaveConvertedFile;
    // The CGATS and smoothing dialogs propose the name CGATS with extension spec and differ only
    // in which filter comes first.
    dlgSaveCGATSFile = SaveDialog{QStringLiteral("txt|*.txt|spec|*.spec|*|*"), 0, QStringLiteral("CGATS"),
                                  QStringLiteral("spec"), saveOptions};
    dlgSaveSmoothFile = SaveDialog{QStringLiteral("spec|*.spec|txt|*.txt|*|*"), 0, QStringLiteral("CGATS"),
                                   QStringLiteral("spec"), saveOptions};
}

// Returns to the first tab and hides the spectral begin and end boxes. Only the first and fourth
// tabs stay usable; the others are disabled and drawn in dim grey.
void FormState::FormCreate() {
    ActiveTab = 0;
    NumberBoxBeginData.Visible = false;
    NumberBoxEndData.Visible = false;
    TabItem2.Enabled = false;
    TabItem2.FontColor = Colors::DimGrey;
    TabItem3.Enabled = false;
    TabItem3.FontColor = Colors::DimGrey;
    TabItem4.Enabled = true;
    TabItem4.FontColor = Colors::MidnightBlue;
    TabItem5.Enabled = false;
    TabItem5.FontColor = Colors::DimGrey;
}

// Showing the bar raises FrontSerial so the window restacks it; the Timer is never started here,
// only stopped when the bar is hidden.
void FormState::TimerRun(bool run) {
    if (run) {
        RectangleProgress.Visible = true;
        BringProgressToFront();
        RectangleProgress.Width = 100;
    } else {
        Timer.Enabled = false;
        RectangleProgress.Visible = false;
    }
}

// Leaves Timer.Enabled as it is, unlike TimerRun(false).
void FormState::TabItem5Click() {
    RectangleProgress.Visible = false;
}
