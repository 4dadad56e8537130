/*
 * Tests the Qt side of the toolkit in two layers. First come the pure helpers: pipe-separated
 * filters become Qt name filters, a filter index becomes a list position, and carriage returns are
 * rewritten for message text. Then the real boxes and file dialogs are exercised. Each call blocks
 * in the dialog's modal loop, so each test arms whenModal before the call. Its callback inspects
 * the QMessageBox or QFileDialog, answers it, and so lets the call return.
 */
#include "ui/QtToolkit.h"
#include "TestApp.h"
#include "TestFiles.h"
#include "form/Controls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The name field of Qt's own file dialog, where the user types. (selectFile would go through the
// dialog's file list, which fills in the background.)
QLineEdit* fileNameEdit(QFileDialog* dlg) {
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only compile in functions returning
    // void.
    auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(edit, nullptr);
    return edit;
}

} // namespace

// Entries alternate description and pattern. Semicolons inside a pattern become spaces, and the
// space after "; " is trimmed. An empty pattern becomes "*". A description with no pattern after
// it, as in "lonely" or the trailing "dangling", yields no entry.
TEST(QtToolkit, FilterBecomesQtNameFilters) {
    struct Row {
        const char* filter;
        QStringList nameFilters;
    } rows[] = {
        {"cgats|*.cgats|txt|*.txt|*|*", {"cgats (*.cgats)", "txt (*.txt)", "* (*)"}},
        {"CIE|*.cie;*.txt|txt|*.txt|*|*", {"CIE (*.cie *.txt)", "txt (*.txt)", "* (*)"}},
        {"spec|*.spec|txt|*.txt|*|*", {"spec (*.spec)", "txt (*.txt)", "* (*)"}},
        {"", {}},
        {"lonely", {}},
        {"all|", {"all (*)"}},
        {"two|*.a; *.b|dangling", {"two (*.a *.b)"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(QtNameFilters(QString::fromLatin1(r.filter)), r.nameFilters) << r.filter;
}

// The index is 1-based over 3 entries: 1, 2 and 3 give positions 0, 1 and 2. Indexes 0, 4 (past
// the count) and -1 all fall back to the first entry.
TEST(QtToolkit, FilterIndexPicksTheEntry) {
    struct Row {
        int filterIndex;
        int position;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {-1, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(QtFilterPosition(r.filterIndex, 3), r.position) << r.filterIndex;
}

// A lone "\r" becomes "\n", and "\r\n" collapses to one "\n" rather than two.
TEST(QtToolkit, CarriageReturnStartsANewLine) {
    EXPECT_EQ(QtMessageText(QStringLiteral("a\rb")), "a\nb");
    EXPECT_EQ(QtMessageText(QStringLiteral("a\r\nb\rc")), "a\nb\nc");
    EXPECT_EQ(QtMessageText(QStringLiteral("plain")), "plain");
}

// The message box takes the application title and no icon; the error box takes "Error" and the
// Critical icon. Both use plain text, so "<b>x</b>." is shown literally, and each has a single OK
// button.
TEST(QtToolkit, MessageAndErrorBoxes) {
    struct Row {
        const char* name;
        std::function<void(QtToolkit&)> show;
        QString title;
        QMessageBox::Icon icon;
        QString text;
    } rows[] = {
        {"message", [](QtToolkit& t) { t.ShowMessage(QStringLiteral("a\rb")); },
         ApplicationTitle(QCoreApplication::applicationFilePath()), QMessageBox::NoIcon, "a\nb"},
        {"error", [](QtToolkit& t) { t.ShowError(QStringLiteral("<b>x</b>.")); }, "Error",
         QMessageBox::Critical, "<b>x</b>."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QtToolkit toolkit;
        bool seen = false;
        // Armed before show, because show only returns once the box is closed. Clicking OK ends
        // the modal loop. seen stays false if whenModal gave up without finding a box.
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->windowTitle(), r.title);
            EXPECT_EQ(box->icon(), r.icon);
            EXPECT_EQ(box->text(), r.text);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->standardButton(box->buttons().first()), QMessageBox::Ok);
            box->buttons().first()->click();
        });
        r.show(toolkit);
        EXPECT_TRUE(seen);
    }
    // ApplicationTitle reduces the executable's full path to this test binary's name.
    EXPECT_EQ(ApplicationTitle(QCoreApplication::applicationFilePath()), "test_ui");
}

TEST(QtToolkit, SaveDialogAppendsDefaultExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QtToolkit toolkit;
    // Filter index 0 falls back to the first entry, so "spec (*.spec)" is preselected. The offered
    // name is a full path whose directory opens the dialog, while its last part fills the name
    // field.
    SaveDialog dialog{QStringLiteral("spec|*.spec|txt|*.txt|*|*"), 0, QDir(dir.path()).filePath("CGATS"),
                      QStringLiteral("spec"), ofOverwritePrompt | ofHideReadOnly | ofEnableSizing};
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dlg->nameFilters(), QStringList({"spec (*.spec)", "txt (*.txt)", "* (*)"}));
        EXPECT_EQ(dlg->selectedNameFilter(), "spec (*.spec)");
        EXPECT_FALSE(dlg->testOption(QFileDialog::DontConfirmOverwrite));
        // The offered name, then the user types another one without extension.
        EXPECT_EQ(dlg->directory().absolutePath(), QDir(dir.path()).absolutePath());
        EXPECT_EQ(fileNameEdit(dlg)->text(), "CGATS");
        // A name without extension, so the default extension "spec" must be appended on accept.
        fileNameEdit(dlg)->setText(QStringLiteral("result"));
        static_cast<QDialog*>(dlg)->accept(); // QFileDialog::accept, as the Save button does
    });
    ASSERT_TRUE(toolkit.ExecuteSave(dialog));
    // Compared through ShownPath, the form in which ExecuteSave writes the chosen path back.
    EXPECT_EQ(dialog.FileName, ShownPath(QDir(dir.path()).filePath("result.spec")));
}

TEST(QtToolkit, OverwritePromptFollowsTheOption) {
    // Runs once with the option and once without, so the dialog's confirm flag must follow the bit
    // both ways.
    for (unsigned options : {unsigned(ofOverwritePrompt), 0u}) {
        QtToolkit toolkit;
        SaveDialog dialog{QStringLiteral("txt|*.txt"), 1, QString(), QStringLiteral("txt"), options};
        bool confirms = false;
        whenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dlg, nullptr);
            confirms = !dlg->testOption(QFileDialog::DontConfirmOverwrite);
            dlg->reject();
        });
        // The return value is irrelevant here; only the option seen inside the dialog is checked.
        toolkit.ExecuteSave(dialog);
        EXPECT_EQ(confirms, options == ofOverwritePrompt);
    }
}

// Rejecting either dialog must make the Execute call return false and leave FileName exactly as it
// was.
TEST(QtToolkit, CancelledDialogsLeaveTheFileName) {
    QtToolkit toolkit;
    OpenDialog open{QStringLiteral("CIE|*.cie;*.txt|txt|*.txt|*|*"), 0, QStringLiteral("before")};
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dlg->selectedNameFilter(), "CIE (*.cie *.txt)");
        dlg->reject();
    });
    EXPECT_FALSE(toolkit.ExecuteOpen(open));
    EXPECT_EQ(open.FileName, "before");

    SaveDialog save{QStringLiteral("txt|*.txt"), 0, QStringLiteral("CGATS"), QStringLiteral("spec"), 0};
    // Cast to QDialog only to close it, since nothing in this dialog is checked.
    whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_FALSE(toolkit.ExecuteSave(save));
    EXPECT_EQ(save.FileName, "CGATS");
}

// The file is created first so the dialog has an existing file to return. It is chosen by typing
// its name even though the preselected filter is the cgats one.
TEST(QtToolkit, OpenDialogReturnsTheChosenPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("chart.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QtToolkit toolkit;
    OpenDialog open{QStringLiteral("cgats|*.cgats|txt|*.txt|*|*"), 0, QDir(dir.path()).filePath("x")};
    whenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->selectedNameFilter(), "cgats (*.cgats)");
        fileNameEdit(dlg)->setText(QStringLiteral("chart.txt"));
        static_cast<QDialog*>(dlg)->accept(); // QFileDialog::accept, as the Save button does
    });
    ASSERT_TRUE(toolkit.ExecuteOpen(open));
    EXPECT_EQ(open.FileName, ShownPath(path));
}
