#include "prompts.h"

#include "promptdialogs.h"
#include "unattended.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace vb {

namespace {

// The installed test hook; null in the application.
PromptHandler *&currentHandler()
{
    static PromptHandler *handler = nullptr;
    return handler;
}

bool &unattendedRun()
{
    static bool on = false;
    return on;
}

// What the box would say, on stderr as the program's own line.
void tellOnStderr(const Prompt &prompt)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(program.isEmpty() ? prompt.title : program), qPrintable(prompt.text));
    std::fflush(stderr);
}

// The answer nobody gave: Escape's, else the button that does least.
int unattendedAnswer(int buttons)
{
    switch (buttons & 0x7) {
    case vbOKOnly: return vbOK;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbCancel;
    }
}

} // namespace

void setUnattended(bool on) { unattendedRun() = on; }

bool unattended() { return unattendedRun(); }

ScopedPromptHandler::ScopedPromptHandler(PromptHandler &handler)
    : m_previous(currentHandler())
{
    currentHandler() = &handler;
}

ScopedPromptHandler::~ScopedPromptHandler() { currentHandler() = m_previous; }

QString promptTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Tolvan") : title;
}

int MsgBox(const QString &prompt, int buttons, const QString &title)
{
    return MsgBoxWithCaptions(prompt, buttons, {}, title);
}

int MsgBoxWithCaptions(const QString &prompt, int buttons, const QStringList &captions, const QString &title)
{
    Prompt request{PromptKind::Message, promptTitle(title), prompt, buttons, {}};
    request.captions = captions;
    if (PromptHandler *handler = currentHandler())
        return handler->message(request);
    if (unattended()) {
        tellOnStderr(request);
        return unattendedAnswer(buttons);
    }
    return showMessageDialog(request);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const Prompt request{PromptKind::Input, promptTitle(title), prompt, vbOKCancel, defaultText};
    if (PromptHandler *handler = currentHandler())
        return handler->input(request);
    if (unattended()) {
        tellOnStderr(request);
        return {};
    }
    return showInputDialog(request);
}

QString InputBoxTypedAhead(const QString &prompt, const QString &title, const QString &typed)
{
    const Prompt request{PromptKind::Input, promptTitle(title), prompt, vbOKCancel, typed, true};
    if (PromptHandler *handler = currentHandler())
        return handler->input(request);
    if (unattended()) {
        tellOnStderr(request);
        return {};
    }
    return showInputDialog(request);
}

} // namespace vb
