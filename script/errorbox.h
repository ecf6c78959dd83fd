#pragma once
// The script error box: a modal OK/Cancel box titled "Ruzuzi Didaze".
// The engine asks it through this interface; the default goes through the
// run-time's prompt service (a real dialog, or the scripted responder in tests).

#include <QString>

namespace script {

inline const QString kErrorBoxTitle = QStringLiteral("Ruzuzi Didaze");

class ErrorBox {
public:
    virtual ~ErrorBox() = default;
    // Shows the text; true for OK (go on in step mode), false for Cancel (stop).
    virtual bool confirm(const QString &text) = 0;
    // Shows the text of an error that ends the run whatever the answer.
    virtual void tell(const QString &text) { confirm(text); }
};

// MsgBox(text, vbOKCancel, "Ruzuzi Didaze"). The label marker Chr(1) of a
// listed label is shown as nothing.
class PromptErrorBox : public ErrorBox {
public:
    bool confirm(const QString &text) override;
    void tell(const QString &text) override; // OK only
};

} // namespace script
