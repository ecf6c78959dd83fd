#pragma once
// Clipboard text (Unicode) through the system clipboard. Without a GUI
// application the clipboard reads as empty and writes are ignored.
#include <QString>

namespace vb::Clipboard {

QString GetText();
void SetText(const QString &text);
void Clear();

} // namespace vb::Clipboard
