#include "ScriptedToolkit.h"

#include "form/Controls.h"

#include <QFileInfo>

void ScriptedToolkit::ShowMessage(const QString& text) {
    log.push_back({Event::Message, text});
}

void ScriptedToolkit::ShowError(const QString& text) {
    log.push_back({Event::Error, text});
}

bool ScriptedToolkit::ExecuteOpen(OpenDialog& dialog) {
    shownOpenDialogs.push_back(dialog);
    // An unscripted dialog is still logged, with empty text, and is cancelled.
    if (m_open.empty()) {
        ++unexpectedDialogs;
        log.push_back({Event::Open, QString()});
        return false;
    }
    // An empty optional in the queue is a scripted cancel, logged with empty text.
    std::optional<QString> answer = std::move(m_open.front());
    m_open.pop_front();
    log.push_back({Event::Open, answer.value_or(QString())});
    if (!answer)
        return false;
    dialog.FileName = *answer;
    return true;
}

bool ScriptedToolkit::ExecuteSave(SaveDialog& dialog) {
    shownSaveDialogs.push_back(dialog);
    if (m_save.empty()) {
        ++unexpectedDialogs;
        log.push_back({Event::Save, QString()});
        return false;
    }
    std::optional<QString> answer = std::move(m_save.front());
    m_save.pop_front();
    log.push_back({Event::Save, answer.value_or(QString())});
    if (!answer)
        return false;
    QString path = *answer;
    // Like the real dialog: a name typed without extension gets the default one.
    if (!dialog.DefaultExt.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + dialog.DefaultExt;
    dialog.FileName = path;
    return true;
}

void ScriptedToolkit::ProcessMessages() {
    if (logsPumpsAndYields)
        log.push_back({Event::Pump, QString()});
    // Each pump runs at most one queued action, in queue order, and then the everyPump hook.
    if (!m_pumpActions.empty()) {
        auto action = std::move(m_pumpActions.front());
        m_pumpActions.pop_front();
        action();
    }
    if (everyPump)
        everyPump();
}

void ScriptedToolkit::Yield() {
    if (logsPumpsAndYields)
        log.push_back({Event::Yield, QString()});
    if (everyYield)
        everyYield();
}

void ScriptedToolkit::OpenAddress(const QString& address) {
    log.push_back({Event::Address, address});
}

bool ScriptedToolkit::AskQuestion(const QString& text, const QString&, const QString&) {
    // Logged before the queue is checked, so an unexpected question still shows in the log.
    log.push_back({Event::Question, text});
    if (m_questions.empty()) {
        ++unexpectedDialogs;
        return false;
    }
    const bool yes = m_questions.front();
    m_questions.pop_front();
    return yes;
}

ConversionChoice ScriptedToolkit::ShowConversion(const QString& summary) {
    log.push_back({Event::Conversion, summary});
    if (m_conversions.empty()) {
        ++unexpectedDialogs;
        return ConversionChoice::Cancel;
    }
    const ConversionChoice choice = m_conversions.front();
    m_conversions.pop_front();
    return choice;
}

bool ScriptedToolkit::ExecuteOpenMany(OpenDialog& dialog, QStringList& files) {
    shownOpenDialogs.push_back(dialog);
    if (m_openMany.empty()) {
        ++unexpectedDialogs;
        log.push_back({Event::OpenMany, QString()});
        return false;
    }
    std::optional<QStringList> answer = std::move(m_openMany.front());
    m_openMany.pop_front();
    // Several files are logged as one text, one path per line.
    log.push_back({Event::OpenMany, answer ? answer->join(u'\n') : QString()});
    if (!answer)
        return false;
    files = *answer;
    // QStringList::value gives an empty name when the scripted list is empty.
    dialog.FileName = files.value(0);
    return true;
}

ConversionChoice ScriptedToolkit::ShowCombination(const CombinationPreview& preview) {
    log.push_back({Event::Combination, preview.summary});
    shownCombinations.push_back(preview);
    if (m_combinations.empty()) {
        ++unexpectedDialogs;
        return ConversionChoice::Cancel;
    }
    const ConversionChoice choice = m_combinations.front();
    m_combinations.pop_front();
    return choice;
}

bool ScriptedToolkit::ShowReplacement(const QString& summary) {
    log.push_back({Event::Replacement, summary});
    if (m_replacements.empty()) {
        ++unexpectedDialogs;
        return false;
    }
    const bool load = m_replacements.front();
    m_replacements.pop_front();
    return load;
}

int ScriptedToolkit::count(Event::Kind kind) const {
    int n = 0;
    for (const Event& e : log)
        n += e.kind == kind;
    return n;
}

QStringList ScriptedToolkit::texts(Event::Kind kind) const {
    QStringList out;
    for (const Event& e : log)
        if (e.kind == kind)
            out.append(e.text);
    return out;
}
