#pragma once
// The script debugger's step mode: before each record in step mode the
// interpreter asks ShowDebugger, which shows the statement, the ones after it
// and the watch values at the debugger prompt, and acts on the user's choice
// (Go, Go for n records, Out of the Sub, Cancel step mode, Abort the run).
#include <QString>
#include <QStringList>
#include <functional>

namespace script {
class Engine;
}

namespace workshop {

enum class DebugChoice { Cancel = 0, Go = 1, Abort = 2, Out = 3 };

// What the prompt shows and where.
struct DebugPromptView {
    QStringList listing; // the current statement first
    QString result;      // watch values (and a typed expression's value)
    double left = 2600;
    double top = 2600;
};

// What the user left in it.
struct DebugAnswer {
    DebugChoice choice = DebugChoice::Cancel;
    int selected = 0; // index of the chosen listing entry
    QString expression;
    QString skip;
    double left = 2600;
    double top = 2600;
};

using DebugPrompt = std::function<DebugAnswer(const DebugPromptView &)>;

void ShowDebugger(script::Engine &engine, const QString &statement, const DebugPrompt &prompt);

// The value of an expression as text, unknown names passed over quietly.
QString evaluateQuietly(script::Engine &engine, const QString &expression);

// The debugger prompt window (frmDebug) as a DebugPrompt.
DebugAnswer showDebugWindow(const DebugPromptView &view);

} // namespace workshop
