#pragma once
// The wizard library file "LibCode.txt" as text: index lines ("+" runs), one
// separator line, then key lines "{KEY}" each followed by its item body.
// Pure functions over lines; reading and writing the file is WizardLibrary's.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace workshop {

inline constexpr int TitleLevelBase = 33;

// Editors may put a UTF-8 byte-order mark before the first line; the library
// is Windows-1252, so it is read past and written back where it stood.
inline constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
bool hasByteOrderMark(const QByteArray &bytes);
// The file's text from its bytes: Windows-1252 without the byte-order mark.
QString libraryText(const QByteArray &bytes);

// The text with each line end (CR LF, LF or CR) made `lineEnd`.
QString withLineEnds(const QString &text, const QString &lineEnd);

// One line of the workshop's title tree (ucTit).
struct TitleEntry {
    QString text;
    int level = TitleLevelBase;
    bool hidden = false;
    friend bool operator==(const TitleEntry &, const TitleEntry &) = default;
};

// The tree's fixed first entry (opens the colour palette viewer).
TitleEntry qbColorTitle();

// Tree entry of an index line; the level comes from its last "+".
TitleEntry titleEntryOf(const QString &indexLine);
// The caption a tree entry's text shows, without the key kept after it.
QString captionOfTitle(const QString &titleText);

// A key line: after trimming, "{" and its first "}" at position 3 or later.
bool isKeyLine(const QString &line);

// A key line as the normalised code part stores it: "{" UCASE(TRIM(KEY)) "}",
// or the trimmed line itself when it is no key line.
QString normaliseCodeLine(const QString &line);

// A full load of the file's text.
struct LibraryLoad {
    QList<TitleEntry> titles; // fixed first entry, then one per index line
    QString indexText;        // index lines exactly as the file holds them, line ends included
    QString codeSource;       // the code part exactly as the file holds it
    QString codeText;         // normalised code part; "" when the file has no index
};
LibraryLoad parseLibrary(const QString &text);
LibraryLoad parseLibrary(const QStringList &lines); // lines ended by CR LF

// The normalised code part of a code part as the file holds it: each line
// normalised and ended by CR LF, so that line n of the one is line n of the
// other.
QString normaliseCodePart(const QString &codeSource);

// Where a span of the normalised code part (0-based start, length) lies in
// its source. The span must begin at a line's start (or end) and end at a
// line's end (or the start of the next line), as item texts do; nothing
// otherwise.
struct SourceSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const SourceSpan &, const SourceSpan &) = default;
};
std::optional<SourceSpan> sourceSpanOf(const QString &codeText, const QString &codeSource,
                                       qsizetype start, qsizetype length);

// A reload: tree entries of the leading index lines only (fixed entry first).
QList<TitleEntry> parseIndex(const QStringList &lines);

// What Execute reads for a key: the raw body and the code part up to and
// including the key line. The key matches case-sensitively at position 1 or 2
// of a raw line; the separator line after the index is dropped unread.
struct ItemLookup {
    bool found = false;
    QString scriptText; // body lines, untrimmed, each followed by CR LF
    QString codeText;   // from the line after the separator through the key line
};
ItemLookup findItem(const QStringList &lines, const QString &key);

// The key with which findItem reaches the item that `name` names: its key
// line's "{KEY}" as the file writes it, for a name given with or without its
// braces, matched whole and in any case; nothing when no item has that name.
std::optional<QString> itemKeyOf(const QStringList &lines, const QString &name);

// Value of "$NAME=" in the {COMMON} block of a code text, for path
// expressions. The block starts at a whole line "{COMMON}" (exact case) and
// ends before the next line beginning "}"; `variable` matches in any case.
std::optional<QString> commonDefinition(const QString &codeText, const QString &variable);

// The runner's reading of the {COMMON} block: variable store entries
// "<(_$NAME=value" (NAME upper-cased), one per definition, concatenated.
// Index lines are skipped; the block starts at the first other line whose
// trimmed text begins "{COMMON}" in any case; lines are left-trimmed; a line
// beginning "}" ends it; a definition begins "$" with its first "=" at
// position 3 or later.
QString commonStoreEntries(const QStringList &lines);

// The same definitions as (NAME upper-cased without its "$", value) pairs.
struct CommonConstant {
    QString name;
    QString value;
    friend bool operator==(const CommonConstant &, const CommonConstant &) = default;
};
QList<CommonConstant> commonConstantsOf(const QStringList &lines);

} // namespace workshop
