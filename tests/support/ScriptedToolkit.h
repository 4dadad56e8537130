#pragma once

#include "form/CombinationPreview.h"
#include "form/Controls.h"
#include "form/Toolkit.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A toolkit for tests: dialogs are answered from queues, every message, error, dialog, pump and
// yield is recorded in order, and an action queued with onNextPump runs inside the next pump.
class ScriptedToolkit : public Toolkit {
public:
    struct Event {
        enum Kind {
            Message,
            Error,
            Open,
            Save,
            Pump,
            Yield,
            Address,
            Question,
            Conversion,
            OpenMany,
            Combination,
            Replacement
        };
        Kind kind;
        QString text; // message text, error text, dialog answer ("" when cancelled) or address
    };

    // Answers for the next dialogs, in order; std::nullopt cancels. A dialog with no queued
    // answer is cancelled and noted in unexpectedDialogs.
    void answerOpen(std::optional<QString> path) { m_open.push_back(std::move(path)); }
    void answerSave(std::optional<QString> path) { m_save.push_back(std::move(path)); }
    // Answers for the next question boxes: true the first button. Unqueued, a question is
    // answered with the second and noted in unexpectedDialogs.
    void answerQuestion(bool yes) { m_questions.push_back(yes); }
    // Answers for the next conversion summaries. Unqueued, a summary is answered Cancel and noted
    // in unexpectedDialogs.
    void answerConversion(ConversionChoice choice) { m_conversions.push_back(choice); }
    // Answers for the next dialogs choosing several files; std::nullopt cancels. Logged as
    // OpenMany with the paths joined by a line feed.
    void answerOpenMany(std::optional<QStringList> paths) { m_openMany.push_back(std::move(paths)); }
    // Answers for the next combination previews; unqueued, Cancel and noted in unexpectedDialogs.
    void answerCombination(ConversionChoice choice) { m_combinations.push_back(choice); }
    // Answers for the next replacement summaries (true: Load); unqueued, Cancel and noted in
    // unexpectedDialogs.
    void answerReplacement(bool load) { m_replacements.push_back(load); }
    // Runs inside the next ProcessMessages call (one action per pump, in order).
    void onNextPump(std::function<void()> action) { m_pumpActions.push_back(std::move(action)); }
    // Runs at every ProcessMessages call, after any queued action.
    std::function<void()> everyPump;
    // Runs at every Yield call (a benchmark gives up the time slice as the window does).
    std::function<void()> everyYield;
    // False: pumps and yields are not logged (a benchmark makes hundreds of thousands of them).
    bool logsPumpsAndYields = true;

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    bool ExecuteOpen(OpenDialog& dialog) override;
    bool ExecuteSave(SaveDialog& dialog) override;
    void ProcessMessages() override;
    void Yield() override;
    void OpenAddress(const QString& address) override;
    bool AskQuestion(const QString& text, const QString& yes, const QString& no) override;
    ConversionChoice ShowConversion(const QString& summary) override;
    bool ExecuteOpenMany(OpenDialog& dialog, QStringList& files) override;
    ConversionChoice ShowCombination(const CombinationPreview& preview) override;
    bool ShowReplacement(const QString& summary) override;
    bool SumsUpRepeatedMessages() const override { return sumsUpRepeatedMessages; }
    // False: the toolkit takes every message, as one that only prints them would.
    bool sumsUpRepeatedMessages = true;

    std::vector<Event> log;
    QStringList messages() const { return texts(Event::Message); }
    QStringList errors() const { return texts(Event::Error); }
    QStringList addresses() const { return texts(Event::Address); }
    QStringList questions() const { return texts(Event::Question); }
    QStringList conversions() const { return texts(Event::Conversion); }
    QStringList combinations() const { return texts(Event::Combination); }
    QStringList replacements() const { return texts(Event::Replacement); }
    int count(Event::Kind kind) const;
    int unexpectedDialogs = 0;
    // Copies of the dialogs as they were when shown (filters, default names, extensions).
    std::vector<OpenDialog> shownOpenDialogs;
    std::vector<SaveDialog> shownSaveDialogs;
    // The combination previews as shown.
    std::vector<CombinationPreview> shownCombinations;

private:
    QStringList texts(Event::Kind kind) const;
    std::deque<std::optional<QString>> m_open;
    std::deque<std::optional<QString>> m_save;
    std::deque<bool> m_questions;
    std::deque<ConversionChoice> m_conversions;
    std::deque<std::optional<QStringList>> m_openMany;
    std::deque<ConversionChoice> m_combinations;
    std::deque<bool> m_replacements;
    std::deque<std::function<void()>> m_pumpActions;
};
