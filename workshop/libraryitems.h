#pragma once
// The text work of the workshop window over the library's code part (the
// normalised text kept in txtCode: a separator line, then key lines and
// bodies, every line ended by CR LF) and over editor texts.
#include <QString>
#include <QList>
#include <optional>

namespace workshop {

// A tree line's key: "{" KEY "}" when its first "{" stands at position 10 or
// later with a "}" at least one character after it; `executable` when "}!"
// follows. Nothing for the fixed entry and group headings.
struct TitleKey {
    QString key;
    bool executable = false;
};
std::optional<TitleKey> keyOfTitle(const QString &titleText);

// The body of a key in the code part: the text after the whole key line up to
// the CR LF before the next line beginning "{" (or the end). `start` is the 1-based position
// of the body in the code part and `length` its length. The key matches only
// a whole line, never a body line quoting it.
struct ItemBody {
    int start = 0;
    int length = 0;
    QString text;
};
std::optional<ItemBody> findBody(const QString &codePart, const QString &key);
// How many items of the code part bear the key: its whole key lines, of which
// findBody finds the first.
int itemsOfKey(const QString &codePart, const QString &key);

// The body without a leading "FIND:" line (any case).
QString withoutFindLine(const QString &body);
// Length of a leading "FIND:" line with its CR LF; 0 when there is none.
int findLineLength(const QString &body);

// A body that runs: its first five characters, upper-cased, stand in
// "EXEC{FORM{CODE{" (an empty body counts).
bool runsAsScript(const QString &body);

// The file named by "FILE:" within the body's first 25 characters: the rest of
// its line (trimmed when a CR LF follows). Nothing when there is none.
std::optional<QString> fileOfBody(const QString &body);

// The target of a "<HREF=target>" line; "" when the line is no link.
QString linkTarget(const QString &line);

// Editor texts count lines by CR LF: the 0-based position where line n
// (1-based) starts, or -1 when the text has fewer lines.
int lineStart(const QString &text, int line);
// The 1-based line holding position `pos` (0-based).
int lineAt(const QString &text, int pos);

// The code part with one item's text replaced: the first start-1 characters,
// the new text, then the text from start+length on.
QString spliceItem(const QString &codePart, int start, int length, const QString &text);

} // namespace workshop

namespace workshop {

// The editor lines holding a word (any case), each listed once: its text and
// the 1-based position where it starts. A hit on the last line without a
// line end covers the ten characters from the hit.
struct EditorHit {
    QString text;
    int lineStart = 1;
    friend bool operator==(const EditorHit &, const EditorHit &) = default;
};
QList<EditorHit> searchEditor(const QString &text, const QString &word);

// The help word at a caret (0-based SelStart): letters and digits around it,
// passing once over a "(" just before it ("MSGBOX(" gives "MSGBOX"). With no
// word there, the operator the caret touches ("<=", "&").
QString helpWordAt(const QString &text, int caret);

// The 1-based line of "[topic]" (any case) in a help text, the name perhaps
// followed by one sign ("[MSGBOX(]"); 0 when missing. Lines end in CR LF,
// LF or CR.
int topicLine(const QString &helpText, const QString &topic);

// A help file's text with every line ended by CR LF, as the code view splits it.
QString helpText(const QString &fileText);

} // namespace workshop
