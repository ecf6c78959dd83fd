#include "errorbox.h"

#include <runtime/prompts.h>

namespace script {

bool PromptErrorBox::confirm(const QString &text)
{
    QString shown = text;
    shown.remove(QChar(1));
    return vb::MsgBox(shown, vb::vbOKCancel, kErrorBoxTitle) == vb::vbOK;
}

void PromptErrorBox::tell(const QString &text)
{
    QString shown = text;
    shown.remove(QChar(1));
    vb::MsgBox(shown, vb::vbOKOnly | vb::vbCritical, kErrorBoxTitle);
}

} // namespace script
