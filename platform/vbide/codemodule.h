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
#include <vector>

namespace vbide {

class CodePane;
class VBComponent;

// One line of a file with its own line end ("\r\n", "\n", "\r" or "" at the end of file).
struct RawLine {
    QString text;
    QString eol;
    friend bool operator==(const RawLine &, const RawLine &) = default;
};

struct CodeLine {
    QString text;
    QString eol;
    std::vector<RawLine> hidden; // attribute lines that follow this line in the file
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
    const std::vector<CodeLine> &codeLines() const { return m_lines; }
    // Line end used for new lines (the file's own).
    void setDefaultEol(const QString &eol) { m_defaultEol = eol; }
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

Q_SIGNALS:
    // After every edit; first is the first changed line.
    void linesChanged(int first);

private:
    const ProcEntry &procEntry(const QString &name, ProcKind kind) const;
    void checkLine(int line, int last) const;
    std::vector<CodeLine> splitText(const QString &text) const;
    void edited(int first);

    VBComponent *m_parent = nullptr;
    std::vector<CodeLine> m_lines;
    QString m_defaultEol = QStringLiteral("\r\n");
    mutable ProcTable m_procs;
    mutable bool m_procsValid = false;
    bool m_dirty = false;
    vbide::CodePane *m_pane = nullptr;
};

} // namespace vbide
