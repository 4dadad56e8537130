/*
 * Builds paths into the import fixture folder, reads fixtures as lines or raw bytes, writes byte
 * strings into temporary directories and starts a form through FormCreate. KindView, TabView and
 * WindowView copy out the parts of a FormState that an import can change. Their defaulted equality
 * and PrintTo overloads let gtest compare two whole windows in one EXPECT_EQ and print both when
 * they differ. WatchingToolkit extends ScriptedToolkit: it keeps a copy of the form at each
 * message box, and the progress bar's visibility and width at each pump.
 */
#pragma once

// Helpers shared by the import tests: fixture paths, files written on the fly, and views of what
// the window shows, so a test can state "this did not change" in one comparison.

#include "ScriptedToolkit.h"
#include "TestFiles.h"
#include "doc/LineList.h"
#include "form/FormState.h"
#include "form/MeasurementKind.h"
#include "import/Import.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

// Joins the compile-time test data folder, the import subfolder and the name, which is read as
// UTF-8.
inline QString fixture(const char* name) {
    return QStringLiteral(LUMETRA_TEST_DATA "/import/") + QString::fromUtf8(name);
}

// Loads the file through LineList, the type the panes keep their text in, and returns its lines;
// the result of LoadFromFile is not checked.
inline QStringList fixtureLines(const char* name) {
    LineList list;
    list.LoadFromFile(fixture(name));
    return list.lines();
}

// A fixture that cannot be opened records a non-fatal failure, and the test goes on with the empty
// array that readAll gives on an unopened file.
inline QByteArray fixtureBytes(const char* name) {
    QFile file(fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read fixture " << name;
    return file.readAll();
}

// Returns the path even when the write failed, so the caller still gets one; the failure is
// recorded non-fatally against the current test.
inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    if (!WriteBytes(path, bytes))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// Every line is followed by CR LF, the last one included: for example {"A", "B"} gives the bytes
// A\r\nB\r\n.
inline QByteArray crlfJoined(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// The form as it stands right after FormCreate; the tests compare a refused or cancelled import
// against it.
inline FormState startedForm() {
    FormState form;
    form.FormCreate();
    return form;
}

// The lines of the message are separated by a bare CR, and the address comes from kSupportAddress.
inline QString scanFailureText() {
    return QStringLiteral("i1 CGATS (input) file error.\rPress the Help Button or\rContact ") +
           QString::fromUtf8(kSupportAddress) + QStringLiteral(" for assistance");
}

// These texts are compared exactly with what the toolkit's messages() recorded when an open
// refuses a file.
inline constexpr char kUnreadable[] = "Input File Incorrect: The File Should be an Ulvar CGATS File";
inline constexpr char kNotSpectral[] =
    "Input File Incorrect: The File Should be the Ulvar Spectral CGATS File";
inline constexpr char kNotLab[] = "Input File Incorrect: The File Should be the Ulvar L*a*b* CGATS File";

// Everything one kind of file shows in the window.
struct KindView {
    // Filled by viewOf in declaration order: the pane's lines, then the file name label's text and
    // visibility, the type label, the three numeric fields and the column text.
    QStringList lines;
    QString name;
    bool nameVisible = false;
    QString type;
    double begin = 0, patches = 0, end = 0;
    QString columns;
    // Equal only when every field matches, and the doubles are compared exactly.
    bool operator==(const KindView&) const = default;
};

// gtest calls this to print a KindView after a failed comparison; it prints only the number of
// lines, not their text.
inline void PrintTo(const KindView& v, std::ostream* os) {
    *os << "{" << v.lines.size() << " lines, name \"" << v.name.toStdString() << "\""
        << (v.nameVisible ? " shown" : " hidden") << ", type \"" << v.type.toStdString() << "\", begin "
        << v.begin << ", patches " << v.patches << ", end " << v.end << ", columns \""
        << v.columns.toStdString() << "\"}";
}

// windowOf passes tags 1, 2 and 3 for the spectral, L*a*b* and optimized views. A tag that
// MeasurementKindOfTag does not map falls back to the optimized kind. Each field is read through
// the kind's accessors, so one function serves every pane.
inline KindView viewOf(const FormState& f, int tag) {
    const MeasurementKindInfo& k =
        MeasurementKindOf(MeasurementKindOfTag(tag).value_or(MeasurementKind::Optimized));
    return {k.pane.of(f).Lines.lines(), k.fileName.of(f).Text, k.fileName.of(f).Visible,
            k.fileType.of(f).Text,      k.begin.of(f).Value(), k.patches.of(f).Value(),
            k.end.of(f).Value(),        k.columns.of(f).Text()};
}

struct TabView {
    bool enabled = false;
    quint32 color = 0;
    bool operator==(const TabView&) const = default;
};

// Switches back to decimal after the hex colour, so that later output on the same stream prints
// normally.
inline void PrintTo(const TabView& t, std::ostream* os) {
    *os << (t.enabled ? "enabled" : "disabled") << " 0x" << std::hex << t.color << std::dec;
}

inline TabView tabOf(const TabItem& t) {
    return {t.Enabled, t.FontColor};
}

// The whole window as the import can change it.
struct WindowView {
    KindView spectral, lab, optimized;
    TabView tab2, tab3, tab5;
    bool barVisible = false;
    double barWidth = 0;
    // The bar's FrontSerial; the replacement test copies it from the form it checks, because each
    // import raises it.
    quint64 barFront = 0;
    bool timerEnabled = false;
    bool operator==(const WindowView&) const = default;
};

// Prints the three kinds and the bar's visibility and width only. The tabs, barFront and the timer
// are compared but do not appear in the failure output.
inline void PrintTo(const WindowView& w, std::ostream* os) {
    *os << "{spectral ";
    PrintTo(w.spectral, os);
    *os << ", lab ";
    PrintTo(w.lab, os);
    *os << ", optimized ";
    PrintTo(w.optimized, os);
    *os << ", bar " << (w.barVisible ? "shown" : "hidden") << " width " << w.barWidth << "}";
}

// Aggregate initialisation in member order: spectral, L*a*b* and optimized, then the three tabs,
// then the bar's fields and the timer.
inline WindowView windowOf(const FormState& f) {
    return {viewOf(f, 1),
            viewOf(f, 2),
            viewOf(f, 3),
            tabOf(f.TabItem2),
            tabOf(f.TabItem3),
            tabOf(f.TabItem5),
            f.RectangleProgress.Visible,
            f.RectangleProgress.Width,
            f.RectangleProgress.FrontSerial,
            f.Timer.Enabled};
}

// A scripted toolkit that also records the window as it stands whenever a message box is shown
// and the bar's state at every pump.
class WatchingToolkit : public ScriptedToolkit {
public:
    // Keeps a reference to the form, so the form must outlive the toolkit. Each pump appends to
    // both vectors, so they stay the same length and index i describes the same pump in each.
    explicit WatchingToolkit(const FormState& form) : m_form(form) {
        everyPump = [this] {
            barAtPump.push_back(m_form.RectangleProgress.Visible);
            widthAtPump.push_back(m_form.RectangleProgress.Width);
        };
    }

    // The snapshot is taken before beforeMessage runs, so changes the hook makes are not in that
    // message's copy; the text then goes to ScriptedToolkit.
    void ShowMessage(const QString& text) override {
        atMessage.push_back(m_form);
        if (beforeMessage)
            beforeMessage();
        ScriptedToolkit::ShowMessage(text);
    }

    // Runs as each message box comes up, after the window's snapshot is taken.
    std::function<void()> beforeMessage;
    // One full copy of the form for each message, in the order the messages came.
    std::vector<FormState> atMessage;
    std::vector<bool> barAtPump;
    std::vector<double> widthAtPump;

private:
    const FormState& m_form;
};
