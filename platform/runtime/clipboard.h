#pragma once
// Clipboard text (Unicode) through the system clipboard. Without a GUI
// application the clipboard reads as empty and writes are ignored.
#include <QString>

namespace vb::Clipboard {

QString GetText();
void SetText(const QString &text);
void Clear();

// Keeps the user's clipboard text across an operation that needs the
// clipboard for a transfer of its own, and puts it back when it goes.
class TextKeeper {
public:
    TextKeeper();
    ~TextKeeper();
    TextKeeper(const TextKeeper &) = delete;
    TextKeeper &operator=(const TextKeeper &) = delete;

private:
    QString m_text;
};

} // namespace vb::Clipboard
