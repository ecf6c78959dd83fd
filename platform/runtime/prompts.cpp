#include "prompts.h"

#include "promptdialogs.h"

namespace vb {

namespace {

// The installed test hook; null in the application.
PromptHandler *&currentHandler()
{
    static PromptHandler *handler = nullptr;
    return handler;
}

} // namespace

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
    return showMessageDialog(request);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const Prompt request{PromptKind::Input, promptTitle(title), prompt, vbOKCancel, defaultText};
    if (PromptHandler *handler = currentHandler())
        return handler->input(request);
    return showInputDialog(request);
}

QString InputBoxTypedAhead(const QString &prompt, const QString &title, const QString &typed)
{
    const Prompt request{PromptKind::Input, promptTitle(title), prompt, vbOKCancel, typed, true};
    if (PromptHandler *handler = currentHandler())
        return handler->input(request);
    return showInputDialog(request);
}

} // namespace vb
