#pragma once
// The code of one component: the lines after its file header, numbered from 1.
//
// Hidden attribute lines (Attribute X.VB_...) are not code lines: each is kept with the
// visible line it follows and written back after it. Edits go through InsertLines,
// DeleteLines and ReplaceLine; text with CR LF (or lone LF/CR) becomes several lines.
// Errors follow the IDE: a line outside the module raises 9 "Subscript out of range",
// an unknown procedure raises 35 "Sub or Function not defined".
#include <vbide/procscanner.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace vbide {

class CodePane;
class VBComponent;

// How a line of a file ends: CR LF, LF, a lone CR, or not at all (the file's last line).
enum class LineEnd : quint8 { None, CrLf, Lf, Cr };

// The characters of a line end ("" for None).
QLatin1StringView lineEndText(LineEnd eol);
// eol, or fallback for a line that has none.
inline LineEnd lineEndOr(LineEnd eol, LineEnd fallback)
{
    return eol == LineEnd::None ? fallback : eol;
}

// One line of a file with its own line end.
struct RawLine {
    QString text;
    LineEnd eol = LineEnd::None;
    friend bool operator==(const RawLine &, const RawLine &) = default;
};

struct CodeLine {
    QString text;
    LineEnd eol = LineEnd::None;
    std::vector<RawLine> hidden; // attribute lines that follow this line in the file
};

class CodeModule;

// The lines of a module as CodeLine values, made on access (a loaded line's text shares
// the module's storage).
class CodeLines {
public:
    class iterator {
    public:
        iterator(const CodeModule *module, size_t index) : m_module(module), m_index(index) {}
        CodeLine operator*() const;
        iterator &operator++() { ++m_index; return *this; }
        friend bool operator==(const iterator &, const iterator &) = default;

    private:
        const CodeModule *m_module;
        size_t m_index;
    };

    explicit CodeLines(const CodeModule &module) : m_module(&module) {}
    size_t size() const;
    bool empty() const { return size() == 0; }
    CodeLine operator[](size_t index) const;
    iterator begin() const { return {m_module, 0}; }
    iterator end() const { return {m_module, size()}; }
    operator std::vector<CodeLine>() const;

private:
    const CodeModule *m_module;
};

class CodeModule : public QObject {
    Q_OBJECT
public:
    explicit CodeModule(VBComponent *parent = nullptr);
    ~CodeModule() override;

    VBComponent *Parent() const { return m_parent; }
    // The component's name (the module name the navigator compares).
    QString Name() const;
    vbide::CodePane *CodePane();
    // The pane when one was made, without making one.
    vbide::CodePane *existingPane() const { return m_pane; }

    int CountOfLines() const { return int(m_lines.size()); }
    int CountOfDeclarationLines() const;
    // Lines joined by CR LF; a count past the end is clipped; count 0 gives "".
    QString Lines(int firstLine, int count) const;
    QString ProcOfLine(int line, ProcKind &kind) const;
    int ProcStartLine(const QString &name, ProcKind kind) const;
    int ProcBodyLine(const QString &name, ProcKind kind) const;
    int ProcCountLines(const QString &name, ProcKind kind) const;
    // Searches forward from (startLine, startCol) to (endLine, endCol), never wrapping.
    // -1 as end line or end column means to the end. On a hit the four positions hold the
    // hit: its line, its first column, its line and the column after its last character.
    // patternSearch takes VB Like wildcards: * ? # [list] [!list].
    bool Find(const QString &target, int &startLine, int &startCol, int &endLine, int &endCol,
              bool wholeWord = false, bool matchCase = false, bool patternSearch = false) const;

    void InsertLines(int line, const QString &text);
    void DeleteLines(int firstLine, int count = 1);
    void ReplaceLine(int line, const QString &text);
    void AddFromString(const QString &text); // inserts after the declarations

    // The procedure table for the current text (cached until the next edit).
    const ProcTable &procedures() const;

    // Loading and saving.
    void setCodeLines(std::vector<CodeLine> lines);
    CodeLines codeLines() const { return CodeLines(*this); }
    // Line index (from 0) as stored: text, line end, hidden attribute lines after it.
    QString stringAt(size_t index) const;
    // The text of line index into out, reusing out's storage (for walks over many lines).
    void textInto(size_t index, QString &out) const;
    // Whether Windows-1252 has a byte for each character of line index: a line as loaded
    // always has.
    bool fits1252At(size_t index) const;
    // The Windows-1252 bytes of line index as loaded; nothing once it was edited.
    std::optional<QByteArrayView> loadedBytesAt(size_t index) const;
    LineEnd eolAt(size_t index) const { return m_lines[index].eol; }
    std::span<const RawLine> hiddenAt(size_t index) const;

    // How the reader hands over a file's code: each line's text lies in the file's
    // Windows-1252 bytes, and hidden, from 1, picks its group of attribute lines.
    struct StoredLine {
        quint32 start = 0;      // in the loaded bytes, or in the edited texts
        quint32 length = 0;     // loaded lines only
        quint32 hidden : 29 = 0; // 0: none
        LineEnd eol : 2 = LineEnd::None;
        bool edited : 1 = false;

        static StoredLine of(quint32 start, quint32 length, LineEnd eol, bool edited)
        {
            StoredLine line;
            line.start = start;
            line.length = length;
            line.eol = eol;
            line.edited = edited;
            return line;
        }
    };
    void setLoadedLines(QByteArray bytes, std::vector<StoredLine> lines, std::vector<std::vector<RawLine>> hidden);
    // Line end used for new lines (the file's own).
    void setDefaultEol(LineEnd eol) { m_defaultEol = eol; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

Q_SIGNALS:
    // After every edit; first is the first changed line.
    void linesChanged(int first);

private:
    const ProcEntry &procEntry(const QString &name, ProcKind kind) const;
    void checkLine(int line, int last) const;
    std::vector<StoredLine> splitText(const QString &text);
    StoredLine storeEdited(QString text, LineEnd eol);
    void compactEdited();
    void edited(int first);

    VBComponent *m_parent = nullptr;
    // Loaded lines stay in their file's bytes (one byte a character); lines added or
    // changed since have texts of their own.
    QByteArray m_bytes;
    std::vector<StoredLine> m_lines;
    std::vector<QString> m_edited;
    size_t m_compactAt = 64;
    std::vector<std::vector<RawLine>> m_hidden;
    LineEnd m_defaultEol = LineEnd::CrLf;
    mutable ProcTable m_procs;
    mutable bool m_procsValid = false;
    mutable int m_declarationLines = -1; // known before the full table; -1 when not
    bool m_dirty = false;
    vbide::CodePane *m_pane = nullptr;
};

} // namespace vbide
