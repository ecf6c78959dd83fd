#pragma once
// A settings file changed line by line. The store (QSettings) writes a whole
// new file after every change: comments gone, sections sorted, lines ended by
// LF. This keeps the file the user has and changes only the lines of the
// settings that changed.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace vb {

// A store's settings by full key ("Section/Key"; a key of no section alone).
using SettingsValues = QMap<QString, QVariant>;

// `original` (the file as read; its settings `before`) with the changes that
// make it `after`. `rewritten` is the store's own whole file for `after`: the
// text of changed and new lines comes from it. Every other line stays as it
// was, with its line end: comments, blank lines, the order of sections and
// keys. A changed value is written on its key's line (the last, when a key
// stands twice), a removed key's lines go, a section left without keys loses
// its header, a new key follows the last key of its section and a new section
// goes at the end. Nothing when the file's lines do not give exactly the
// settings `before` (a line this reading does not understand): rewriting it
// could lose what it holds.
// The first line of a settings file that is no setting, section header, comment or blank
// line: its number (from 1) and its text; nothing when every line is one of them.
std::optional<std::pair<int, QByteArray>> firstLineNotASetting(const QByteArray &bytes);

std::optional<QByteArray> keepSettingsLines(const QByteArray &original, const SettingsValues &before,
                                            const QByteArray &rewritten, const SettingsValues &after);

} // namespace vb
