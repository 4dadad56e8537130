/*
 * Checks four helpers of the form toolkit: when ErrorDisplayText closes a message with a full
 * stop, how ApplicationTitle turns a program path into a title, how ParseFilter splits a dialog
 * filter into label and mask entries, and that RunGuarded shows whatever a handler throws through
 * the toolkit and then lets the next handler run.
 */
#include "form/Toolkit.h"
#include "ScriptedToolkit.h"
#include "doc/Error.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Toolkit, ErrorDisplayAddsFullStopOnlyAfterHigherCharacters) {
    struct Row {
        const char* message;
        const char* shown;
    } rows[] = {
        {"x", "x."}, {"x.", "x."}, {"(x)", "(x)"}, {"", ""}, {"x!", "x!"}, {"x ", "x "}, {"x\"", "x\""},
        {"line 5", "line 5."}, {"a/", "a/."},
    };
    // A stop follows 'x', '5' and '/', the last just above '.' in code order, but not '.', ')',
    // '!', '"' or a blank, all at or below it; an empty message stays empty.
    for (const Row& r : rows)
        EXPECT_EQ(ErrorDisplayText(QString::fromLatin1(r.message)), QString::fromLatin1(r.shown)) << r.message;
}

TEST(Toolkit, ApplicationTitleFromProgramFile) {
    struct Row {
        const char* path;
        const char* title;
    } rows[] = {
        {"C:\\Tools\\DATA_TOOL.EXE", "Data_tool"},
        {"/usr/bin/lumetra", "lumetra"},
        {"/opt/x/Lumetra.bin.old", "Lumetra"},
        {"LUMETRA", "Lumetra"},
        {"", ""},
    };
    // Backslashes separate folders here on every platform and the name is cut at its first dot;
    // "LUMETRA" is recased to one leading capital while "lumetra" keeps its lower case.
    for (const Row& r : rows)
        EXPECT_EQ(ApplicationTitle(QString::fromLatin1(r.path)), QString::fromLatin1(r.title)) << r.path;
}

TEST(Toolkit, FilterParsesIntoPairs) {
    // Fields alternate label and masks, and a mask field splits again at ';', so six fields give
    // three entries.
    const QList<FilterEntry> entries = ParseFilter(QStringLiteral("CIE|*.cie;*.txt|txt|*.txt|*|*"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].label, "CIE");
    EXPECT_EQ(entries[0].masks, QStringList({"*.cie", "*.txt"}));
    EXPECT_EQ(entries[1].label, "txt");
    EXPECT_EQ(entries[1].masks, QStringList({"*.txt"}));
    EXPECT_EQ(entries[2].label, "*");
    EXPECT_EQ(entries[2].masks, QStringList({"*"}));
}

TEST(Toolkit, GuardShowsWhateverEscapesAHandler) {
    struct Row {
        const char* name;
        std::function<void()> handler;
        QStringList errors;
    } rows[] = {
        {"none", [] {}, {}},
        {"Error", [] { throw Error(QStringLiteral("Input File Error")); }, {"Input File Error."}},
        {"std", [] { throw std::runtime_error("boom"); }, {"boom."}},
        {"int", [] { throw 42; }, {"Unexpected error."}},
        {"empty", [] { throw Error(QString()); }, {""}},
    };
    for (const Row& r : rows) {
        ScriptedToolkit toolkit;
        // Error and std::exception show their text by the stop rule, anything else a fixed text;
        // an empty Error still adds one empty entry rather than none.
        RunGuarded(toolkit, r.handler);
        EXPECT_EQ(toolkit.errors(), r.errors) << r.name;
        // The program goes on: the next handler runs normally.
        bool ran = false;
        RunGuarded(toolkit, [&] { ran = true; });
        EXPECT_TRUE(ran);
    }
}
