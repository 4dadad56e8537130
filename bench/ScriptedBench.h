#pragma once

#include "ScriptedToolkit.h"

#include <string>

// The tests' scripted toolkit as the benchmarks use it: dialogs answered from its queues, pumps and
// yields not logged (a build makes hundreds of thousands of them).
inline ScriptedToolkit benchToolkit() {
    ScriptedToolkit toolkit;
    toolkit.logsPumpsAndYields = false;
    return toolkit;
}

// What went wrong for a benchmark to report: the first message or error shown, else a dialog or a
// question nothing was queued for; empty when nothing did.
inline std::string benchProblem(const ScriptedToolkit& toolkit) {
    for (const ScriptedToolkit::Event& e : toolkit.log)
        if (e.kind == ScriptedToolkit::Event::Message || e.kind == ScriptedToolkit::Event::Error)
            return "it showed: " + e.text.toStdString();
    if (toolkit.unexpectedDialogs != 0)
        return "a dialog or question came that nothing answered";
    return {};
}
