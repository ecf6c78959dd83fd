#pragma once
// What the wizard library needs of the script runner to run one item.
// frmLib's engine implements it; tests use a double.
#include <QString>

namespace workshop {

class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // Before an item run: clear the window's modal-edit flag and pending help
    // topic and the engine's registry of objects created by scripts.
    virtual void prepareExecute() = 0;
    // The engine's exit flag (suppresses the output view and step mode).
    virtual void setExitFlag(bool on) = 0;
    // The run's wizard parameter text (sParams).
    virtual void setParams(const QString &params) = 0;
    virtual void clearMenuText() = 0;
    // A normal-mode run of a copy of `script` (RunScript(script, False)).
    virtual void runScript(const QString &script) = 0;
    // The output buffer (sOutput) and the menu result (sMenuText) after a run.
    virtual QString output() const = 0;
    virtual QString menuText() const = 0;
};

} // namespace workshop
