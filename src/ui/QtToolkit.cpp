/*
 * Puts the toolkit's dialogs, message boxes and event pumping on Qt. Every dialog is modal and
 * owned by m_owner. Filters given as label|mask pairs become Qt name filters, and chosen paths
 * come back with the system's native separators. Message text is always shown as plain text with
 * line endings normalised. The conversion and replacement summaries share one dialog builder and
 * differ only in their buttons and result.
 */
#include "ui/QtToolkit.h"

#include "form/Controls.h"
#include "ui/CombinationDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

QStringList QtNameFilters(const QString& filter) {
    QStringList out;
    for (const FilterEntry& entry : ParseFilter(filter)) {
        // An entry without masks still offers every file rather than none.
        const QString masks = entry.masks.isEmpty() ? QStringLiteral("*") : entry.masks.join(u' ');
        // For example, an entry labelled pdf with masks *.pdf and *.PDF becomes "pdf (*.pdf
        // *.PDF)".
        out.append(QStringLiteral("%1 (%2)").arg(entry.label, masks));
    }
    return out;
}

int QtFilterPosition(int filterIndex, qsizetype count) {
    // filterIndex counts from 1. Zero, one, negatives or anything past the end select the first
    // filter; for example, 2 of 3 gives position 1, and 4 of 3 gives 0.
    if (filterIndex <= 1 || filterIndex > count)
        return 0;
    return filterIndex - 1;
}

QString QtMessageText(const QString& text) {
    QString out = text;
    // CRLF is replaced first, so it becomes one newline rather than two; then any lone CR is
    // replaced. For example, "a\r\nb\rc" becomes "a\nb\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

namespace {

// A plain-text box with one OK button: file names and file contents never turn into markup.
void showBox(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(QtMessageText(text));
    box.setIcon(icon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void applyFilter(QFileDialog& dlg, const QString& filter, int filterIndex) {
    const QStringList filters = QtNameFilters(filter);
    // With no filters parsed, the dialog keeps Qt's default of showing all files.
    if (filters.isEmpty())
        return;
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.at(QtFilterPosition(filterIndex, filters.size())));
}

} // namespace

void QtToolkit::ShowMessage(const QString& text) {
    // The title is derived from the running executable's path.
    showBox(m_owner, ApplicationTitle(QCoreApplication::applicationFilePath()), text, QMessageBox::NoIcon);
}

void QtToolkit::ShowError(const QString& text) {
    showBox(m_owner, QStringLiteral("Error"), text, QMessageBox::Critical);
}

namespace {

// Offers fileName, shows the dialog, and on confirmation puts the chosen path into fileName.
bool runFileDialog(QFileDialog& dlg, QString& fileName) {
    if (!fileName.isEmpty())
        dlg.selectFile(fileName);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dlg.selectedFiles();
    // An accepted dialog with nothing chosen still counts as cancelled, and fileName is left
    // unchanged.
    if (chosen.isEmpty())
        return false;
    // The system's own form (on Windows "C:\\Charts\\lab.txt"): the name is shown as it is.
    fileName = QDir::toNativeSeparators(chosen.first());
    return true;
}

} // namespace

bool QtToolkit::ExecuteOpen(OpenDialog& dialog) {
    QFileDialog dlg(m_owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    applyFilter(dlg, dialog.Filter, dialog.FilterIndex);
    return runFileDialog(dlg, dialog.FileName);
}

bool QtToolkit::ExecuteSave(SaveDialog& dialog) {
    QFileDialog dlg(m_owner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The overwrite confirmation is suppressed unless the caller set ofOverwritePrompt.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    // The default extension is appended when the typed name has no suffix.
    dlg.setDefaultSuffix(dialog.DefaultExt);
    applyFilter(dlg, dialog.Filter, dialog.FilterIndex);
    return runFileDialog(dlg, dialog.FileName);
}

void QtToolkit::ProcessMessages() {
    // Handles all pending events once, user input included, so other handlers can run inside the
    // caller.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtToolkit::Yield() {
    // Only gives up the thread's time slice; no events are handled.
    QThread::yieldCurrentThread();
}

bool QtToolkit::AskQuestion(const QString& text, const QString& yes, const QString& no) {
    QMessageBox box(m_owner);
    box.setWindowTitle(ApplicationTitle(QCoreApplication::applicationFilePath()));
    box.setTextFormat(Qt::PlainText);
    box.setText(QtMessageText(text));
    box.setIcon(QMessageBox::Warning);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    // Return and Escape both keep the file unsaved: saving a file known to be wrong takes a click.
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    box.exec();
    // Only a click on yes returns true; closing the box answers no.
    return box.clickedButton() == yesButton;
}

namespace {

// A summary of work done but not yet loaded: a heading, the summary as read-only text (the warnings
// can be many, and the user may copy them) and an empty row of buttons below, for the caller's.
QDialogButtonBox* buildSummaryDialog(QDialog& dlg, const QString& name, const QString& title,
                                     const QString& heading, const QString& memoName, const QString& summary) {
    dlg.setObjectName(name);
    dlg.setWindowTitle(title);
    auto* column = new QVBoxLayout(&dlg);
    column->addWidget(new QLabel(heading, &dlg));
    auto* text = new QPlainTextEdit(&dlg);
    text->setObjectName(memoName);
    text->setReadOnly(true);
    // Surrounding whitespace is trimmed so the text box does not open on blank lines.
    text->setPlainText(summary.trimmed());
    text->setMinimumSize(560, 160);
    column->addWidget(text);
    auto* buttons = new QDialogButtonBox(&dlg);
    column->addWidget(buttons);
    return buttons;
}

} // namespace

ConversionChoice QtToolkit::ShowConversion(const QString& summary) {
    QDialog dlg(m_owner);
    QDialogButtonBox* buttons = buildSummaryDialog(
        dlg, QStringLiteral("dlgConversionSummary"), QStringLiteral("Import Instrument File"),
        QStringLiteral("The export was converted; nothing is loaded yet."), QStringLiteral("memoConversionSummary"),
        summary);
    QPushButton* load = buttons->addButton(QStringLiteral("Load"), QDialogButtonBox::AcceptRole);
    QPushButton* save =
        buttons->addButton(QStringLiteral("Save converted files…"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    load->setObjectName(QStringLiteral("btnConversionLoad"));
    save->setObjectName(QStringLiteral("btnConversionSave"));
    load->setDefault(true);

    // The choice stays Cancel unless Load or Save is clicked, so both the Cancel button and
    // closing the window give Cancel.
    ConversionChoice choice = ConversionChoice::Cancel;
    QObject::connect(load, &QPushButton::clicked, &dlg, [&] {
        choice = ConversionChoice::Load;
        dlg.accept();
    });
    QObject::connect(save, &QPushButton::clicked, &dlg, [&] {
        choice = ConversionChoice::Save;
        dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.exec();
    return choice;
}

bool QtToolkit::ExecuteOpenMany(OpenDialog& dialog, QStringList& files) {
    QFileDialog dlg(m_owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    applyFilter(dlg, dialog.Filter, dialog.FilterIndex);
    if (!dialog.FileName.isEmpty())
        dlg.selectFile(dialog.FileName);
    // Cancelling, or accepting with nothing chosen, leaves files and FileName untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    files.clear();
    for (const QString& chosen : dlg.selectedFiles())
        files << QDir::toNativeSeparators(chosen);
    // The first chosen file becomes FileName, so the next dialog starts there.
    dialog.FileName = files.first();
    return true;
}

ConversionChoice QtToolkit::ShowCombination(const CombinationPreview& preview) {
    CombinationDialog dlg(preview, m_owner);
    dlg.exec();
    // The combination dialog records its own choice; this returns it after the modal run.
    return dlg.choice();
}

bool QtToolkit::ShowReplacement(const QString& summary) {
    QDialog dlg(m_owner);
    QDialogButtonBox* buttons = buildSummaryDialog(
        dlg, QStringLiteral("dlgReplacementSummary"), QStringLiteral("Replace with Re-measurement"),
        QStringLiteral("The re-measured patches were put in; nothing is loaded yet."),
        QStringLiteral("memoReplacementSummary"), summary);
    QPushButton* load = buttons->addButton(QStringLiteral("Load"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    load->setObjectName(QStringLiteral("btnReplacementLoad"));
    load->setDefault(true);
    // Load has the accept role, so only Load returns true; Cancel and closing the window return
    // false.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    return dlg.exec() == QDialog::Accepted;
}

void QtToolkit::OpenAddress(const QString& address) {
    // The shell's answer is ignored: a page that cannot be opened shows nothing.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}
