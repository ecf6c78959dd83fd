#pragma once
// The prompt service: MsgBox and InputBox. In the application they are Qt
// dialogs; a PromptHandler installed with ScopedPromptHandler answers them
// instead (tests use testsupport::ScriptedPrompts). A box without a title of
// its own shows the application title "Tolvan".
#include <QString>
#include <QStringList>

namespace vb {

// Buttons.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
// Icons.
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
// Default button.
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
constexpr int vbApplicationModal = 0;
constexpr int vbSystemModal = 4096;

// Results.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

enum class PromptKind { Message, Input };

// One prompt as the handler sees it; title is already "Tolvan" when the
// caller gave none.
struct Prompt {
    PromptKind kind = PromptKind::Message;
    QString title;
    QString text;
    int buttons = vbOKOnly;     // MsgBox only
    QString defaultText;        // InputBox only
    bool typedAhead = false;    // defaultText was typed: the caret follows it, nothing selected
    QStringList captions;       // MsgBox only: the buttons' own captions in the box's order
};

class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    // The button chosen (vbOK ... vbNo).
    virtual int message(const Prompt &prompt) = 0;
    // The text entered; "" for Cancel.
    virtual QString input(const Prompt &prompt) = 0;
};

// Installs a handler for its lifetime, restoring the previous one after.
class ScopedPromptHandler {
public:
    explicit ScopedPromptHandler(PromptHandler &handler);
    ~ScopedPromptHandler();
    ScopedPromptHandler(const ScopedPromptHandler &) = delete;
    ScopedPromptHandler &operator=(const ScopedPromptHandler &) = delete;

private:
    PromptHandler *m_previous;
};

int MsgBox(const QString &prompt, int buttons = vbOKOnly, const QString &title = {});
// A MsgBox whose buttons say what they do ("Overwrite", "Cancel"); the result
// is still the standard button's (vbOK ...).
int MsgBoxWithCaptions(const QString &prompt, int buttons, const QStringList &captions,
                       const QString &title = {});
QString InputBox(const QString &prompt, const QString &title = {},
                 const QString &defaultText = {});

// An InputBox that opens as if the user had already typed `typed` into it,
// so further typing goes on after it (a key that starts a search).
QString InputBoxTypedAhead(const QString &prompt, const QString &title, const QString &typed);

// The title a box shows: its own, else "Tolvan".
QString promptTitle(const QString &title);

} // namespace vb
