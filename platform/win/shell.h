#pragma once
// Shell services: open a document with the desktop's default handler, and
// start a program without a shell, its command line split by Windows' rules,
// so no text can change what runs beyond the command itself.
#include <QString>
#include <QStringList>

namespace win {

// A file, folder or URL ("http:", "mailto:", ...); paths accept "\" and are
// resolved case-insensitively. False when nothing could open it.
bool shellOpen(const QString &fileOrUrl);

// Windows' splitting of a command line (CommandLineToArgvW): the program is
// the first word or a quoted text taken literally; in the arguments blanks
// separate, quotes group, 2n backslashes before a quote give n and the quote
// groups, 2n+1 give n and a literal quote, "" inside quotes gives a quote.
QStringList splitCommandLine(const QString &commandLine);

// Starts the program detached, with its arguments; false when it cannot start.
bool startProgram(const QString &commandLine);

} // namespace win
