#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vb::Clipboard {

namespace {

QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::clipboard()
        : nullptr;
}

} // namespace

QString GetText()
{
    QClipboard *clipboard = systemClipboard();
    return clipboard ? clipboard->text() : QString();
}

void SetText(const QString &text)
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setText(text);
}

void Clear()
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->clear();
}

TextKeeper::TextKeeper() : m_text(GetText()) {}

TextKeeper::~TextKeeper()
{
    if (m_text.isEmpty())
        Clear();
    else
        SetText(m_text);
}

} // namespace vb::Clipboard
