// Import of the three kinds of measurement file: a spectral and an L*a*b* CGATS file of the same
// chart, and an optimized file. A spectral file must carry the line
//   SAMPLE_ID SPECTRAL_380 SPECTRAL_390 ... SPECTRAL_730<blank>
// and an L*a*b* file the line
//   SAMPLE_ID LAB_L LAB_A LAB_B<blank>
// as a whole line below its first one (letter case ignored); an optimized file is not checked.
// The header scan then finds BEGIN_DATA / END_DATA and reads NUMBER_OF_SETS / NUMBER_OF_FIELDS.
// Every import reads into a list of its own and touches the window only when it presents, so an
// import started inside one of its pumps cannot disturb it.

#include "import/Import.h"

#include "cgats/CgatsDocument.h"
#include "doc/CgatsScan.h"
#include "doc/Error.h"
#include "doc/LineList.h"
#include "form/Controls.h"
#include "form/FormState.h"
#include "form/Toolkit.h"
#include "measure/ExportContents.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

const char kUnreadableFile[] = "Input File Incorrect: The File Should be an Ulvar CGATS File";
QString scanFailureMessage() {
    return QStringLiteral("i1 CGATS (input) file error.\rPress the Help Button or\rContact ") +
           QString::fromUtf8(kSupportAddress) + QStringLiteral(" for assistance");
}

// The detail lumetra-cli prints after a message: the file, the line (an index, -1 for none) and
// why. The window's message cannot name them.
void showDetail(Toolkit& toolkit, const QString& fileName, int line, const QString& reason) {
    const QString where = fileName.isEmpty() ? QString() : fileName + u':';
    if (line >= 0)
        toolkit.ShowDetail(
            QStringLiteral("%1%2: %3")
                .arg(where.isEmpty() ? QStringLiteral("line ") : where, QString::number(line + 1), reason));
    else
        toolkit.ShowDetail(where.isEmpty() ? reason : QStringLiteral("%1 %2").arg(where, reason));
}

// Why the kind's format line was not found, for the detail.
void showFormatLineDetail(Toolkit& toolkit, const QString& fileName, const LineList& input,
                          const QString& formatLine) {
    QString shown = formatLine;
    if (shown.size() > 40) // the spectral line: its first and last names tell it
        shown = shown.left(shown.indexOf(u' ', 10) + 1) + QStringLiteral("...") +
                shown.mid(shown.lastIndexOf(u' ', -2));
    if (input.IndexOf(formatLine) == 0) {
        showDetail(toolkit, fileName, 0, QStringLiteral("the data-format line must not be the first line"));
        return;
    }
    for (int i = 1; i < input.Count(); ++i) {
        if (LinesEqualIgnoringCase(input.Get(i).simplified() + u' ', formatLine)) {
            showDetail(toolkit, fileName, i,
                       QStringLiteral("the data-format line must read \"%1\": one blank between the names "
                                      "and one after the last")
                           .arg(shown));
            return;
        }
    }
    showDetail(toolkit, fileName, -1, QStringLiteral("no data-format line \"%1\"").arg(shown));
}

// Why a name that is no file was read as an empty document.
QString noFileReason(const QFileInfo& info) {
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a folder, not a file");
    return QStringLiteral("is not a regular file");
}

// What a file refused for its format line looks like, when it is an export the instrument import
// can take: the general reader reads it and finds spectral bands. Empty otherwise.
QString instrumentHint(const QString& fileName) {
    try {
        const cgats::Document doc = cgats::ReadDocumentFile(fileName);
        const measure::Columns columns = measure::FindColumns(doc);
        if (columns.bands.empty())
            return {};
        return QStringLiteral("This looks like an instrument export with %1 … %2 bands: use Import Instrument File…")
            .arg(doc.fields.at(columns.bands.front().column), doc.fields.at(columns.bands.back().column));
    } catch (...) {
        // Whatever the general reader cannot take gets no hint; the refusal has been said.
        return {};
    }
}

// Reads the chosen file (or the given bytes) into input and checks its format line. False when
// the file was refused (its message has been shown). A name that is no file (missing, a folder, a
// device) reads nothing and lets the scan refuse the empty document; notFile then says why.
bool readAndCheck(FormState& form, Toolkit& toolkit, const MeasurementKindInfo& kind, const ImportSource& source,
                  LineList& input, QString& notFile) {
    const QString& fileName = source.fileName;
    try {
        if (!source.bytes) {
            const QFileInfo info(fileName);
            if (!info.isFile()) {
                notFile = noFileReason(info);
                return true;
            }
        }
        form.TimerRun(true);
        if (source.bytes)
            input.LoadFromBytes(*source.bytes);
        else
            input.LoadFromFile(fileName);
        form.RectangleProgress.Visible = true; // an import run inside a pump may have hidden it
        toolkit.ProcessMessages();
        if (kind.formatLine && input.IndexOf(kind.formatLine()) <= 0) {
            toolkit.ShowMessage(QString::fromUtf8(kind.formatMessage));
            showFormatLineDetail(toolkit, fileName, input, kind.formatLine());
            if (kind.instrumentHint.member && !source.bytes)
                kind.instrumentHint.of(form).Text = instrumentHint(fileName);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // Unreadable or undecodable: the user is told the file is not one of ours, whatever the cause.
        toolkit.ShowMessage(QString::fromUtf8(kUnreadableFile));
        const auto* error = dynamic_cast<const Error*>(&e);
        showDetail(toolkit, fileName, -1, error ? error->message() : QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// CGATSFileProcess, telling the detail of a failure after its message; true when the scan
// accepted the document.
bool processScan(FormState& form, Toolkit& toolkit, MeasurementKind kind, LineList& cgatsInput,
                 int& begin_data, int& number_of_sets, int& end_data, int& number_of_fields,
                 const QString& fileName, const QString& notFile);

void present(FormState& form, const MeasurementKindInfo& kind, const ImportSource& source, const LineList& input,
             int begin_data, int number_of_sets, int end_data, int number_of_fields) {
    const QString& fileName = source.fileName;
    Label& name = kind.fileName.of(form);
    name.Visible = true;
    name.Text = source.shownName.isEmpty() ? FileNameWithoutFolder(fileName) : source.shownName;
    if (kind.clearsFileType)
        kind.fileType.of(form).Text.clear();
    Memo& pane = kind.pane.of(form);
    pane.Lines.Clear();
    pane.Lines.AddStrings(input);
    pane.SourcePath = fileName;
    kind.begin.of(form).SetValue(begin_data);
    kind.patches.of(form).SetValue(number_of_sets);
    kind.end.of(form).SetValue(end_data);
    kind.columns.of(form).SetText(QString::number(number_of_fields));
}

// A document in a pane answers every hint that the import could have read it.
void clearInstrumentHints(FormState& form) {
    for (const MeasurementKindInfo& kind : MeasurementKinds())
        if (kind.instrumentHint.member)
            kind.instrumentHint.of(form).Text.clear();
}

// Tabs open as their documents arrive; this never closes one.
void openTabs(FormState& form) {
    if (form.memoInput.Lines.Count() >= 1) {
        form.TabItem2.Enabled = true;
        form.TabItem2.FontColor = Colors::MidnightBlue;
        if (form.memoCGATSLab.Lines.Count() >= 1) {
            form.TabItem3.Enabled = true;
            form.TabItem3.FontColor = Colors::ForestGreen;
        }
    }
    if (form.memoOptimized.Lines.Count() >= 1) {
        form.TabItem5.Enabled = true;
        form.TabItem5.FontColor = Colors::ForestGreen;
    }
}

} // namespace

void CGATSFileProcess(FormState& form, Toolkit& toolkit, int tag, LineList& cgatsInput, int& begin_data,
                      int& number_of_sets, int& end_data, int& number_of_fields) {
    // Only the spectral kind's failure touches a control of its own; any other tag scans alike.
    const MeasurementKind kind = MeasurementKindOfTag(tag).value_or(MeasurementKind::Optimized);
    processScan(form, toolkit, kind, cgatsInput, begin_data, number_of_sets, end_data, number_of_fields,
                QString(), QString());
}

namespace {

bool processScan(FormState& form, Toolkit& toolkit, MeasurementKind kind, LineList& cgatsInput,
                 int& begin_data, int& number_of_sets, int& end_data, int& number_of_fields,
                 const QString& fileName, const QString& notFile) {
    bool accepted = false;
    number_of_sets = 0;
    number_of_fields = 0;
    try {
        const CgatsScanResult scan = CgatsScan(cgatsInput, [&toolkit] { toolkit.ProcessMessages(); });
        number_of_sets = scan.number_of_sets;
        number_of_fields = scan.number_of_fields;
        end_data = scan.end_data;
        if (scan.ok || scan.beginDataSet)
            begin_data = scan.begin_data;
        accepted = scan.ok;
        if (!scan.ok) {
            // The caller goes on with an empty document; the scan's own text is never shown.
            cgatsInput.Clear();
            form.TabItem2.Enabled = false;
            toolkit.ShowMessage(scanFailureMessage());
            if (notFile.isEmpty())
                showDetail(toolkit, fileName, scan.errorLine, scan.reason);
            else
                showDetail(toolkit, fileName, -1, notFile);
            // Only a spectral file's failure concerns the spectral tab's name label: a bad L*a*b*
            // or optimized file must not blank the name of the spectral file still shown there.
            if (kind == MeasurementKind::Spectral) {
                Label& name = MeasurementKindOf(kind).fileName.of(form);
                name.Text.clear();
                name.Visible = true;
            }
            form.RectangleProgress.Visible = false;
        }
    } catch (...) {
        form.TimerRun(false);
        throw;
    }
    form.TimerRun(false);
    return accepted;
}

} // namespace

ImportResult btnOpenCGATSFileClick(FormState& form, Toolkit& toolkit, int tag) {
    if (const std::optional<MeasurementKind> kind = MeasurementKindOfTag(tag))
        return btnOpenCGATSFileClick(form, toolkit, *kind);
    return {};
}

ImportResult btnOpenCGATSFileClick(FormState& form, Toolkit& toolkit, MeasurementKind which) {
    const MeasurementKindInfo& kind = MeasurementKindOf(which);
    OpenDialog& dialog = form.*kind.dialog;
    if (!toolkit.ExecuteOpen(dialog))
        return {};
    // Copied at once: an import started inside a later pump reuses the same dialog.
    return ImportDocument(form, toolkit, which, ImportSource{dialog.FileName, nullptr, QString()});
}

ImportResult ImportDocument(FormState& form, Toolkit& toolkit, MeasurementKind which, const ImportSource& source) {
    const MeasurementKindInfo& kind = MeasurementKindOf(which);
    LineList input;
    ImportResult result;
    const QString& fileName = source.fileName;
    result.fileName = fileName;

    QString notFile;
    if (readAndCheck(form, toolkit, kind, source, input, notFile)) {
        // Left to the scan; begin_data keeps 0 when the scan fails before it looks for the start marker.
        int begin_data = 0;
        int number_of_sets = 0;
        int end_data = 0;
        int number_of_fields = 0;
        // Whatever the scan ends with, the window shows the document as it then stands; an error
        // that escapes the scan goes on afterwards.
        std::exception_ptr scanError;
        try {
            result.accepted = processScan(form, toolkit, kind.kind, input, begin_data, number_of_sets,
                                          end_data, number_of_fields, fileName, notFile);
        } catch (...) {
            scanError = std::current_exception();
        }
        present(form, kind, source, input, begin_data, number_of_sets, end_data, number_of_fields);
        if (result.accepted)
            clearInstrumentHints(form);
        openTabs(form);
        toolkit.ProcessMessages();
        input.Clear();
        if (scanError)
            std::rethrow_exception(scanError);
    }
    form.TimerRun(false);
    return result;
}
