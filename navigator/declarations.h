#pragma once
// The declarations of a Visual Basic module, read from its lines: module-level
// variables, constants, Declares, Types with their members, Enums with their
// members, procedures and events, and each procedure's parameters and locals.
// Pure text work; no window, no IDE.
#include <QString>
#include <QStringList>

#include <vector>

namespace navigator {

enum class DeclKind {
    Variable,
    Constant,
    Declare,
    TypeName,
    TypeMember,
    EnumName,
    EnumMember,
    Procedure,
    Event,
    Parameter,
    Local,
};

struct Declaration {
    QString name;       // upper-cased, without a type suffix character
    int line = 0;       // 1-based line that holds the name
    DeclKind kind = DeclKind::Variable;
    bool isPublic = false;
    int procedure = -1; // parameters and locals: index into the procedures; else -1
    QString typeName;   // upper-cased type after "As [New]" (last part of a dotted name)
    friend bool operator==(const Declaration &, const Declaration &) = default;
};

struct ProcedureSpan {
    int first = 0; // header line
    int last = 0;  // End line (the module's last line when there is none)
};

struct ModuleDeclarations {
    std::vector<Declaration> items;
    std::vector<ProcedureSpan> procedures;

    // Index of the procedure holding line, -1 outside procedures.
    int procedureAt(int line) const;
    // The declaration of name as code on line sees it: the parameters and
    // locals of line's procedure, then the module level (other procedures'
    // parameters and locals never). Null when there is none.
    const Declaration *visibleFrom(const QString &name, int line) const;
    // A module-level declaration that other modules see (Public first, then any).
    const Declaration *moduleLevel(const QString &name, bool publicOnly) const;
    // A Sub, Function, Property, Declare or Event of that name.
    const Declaration *procedure(const QString &name) const;
};

// lines[0] is line 1.
ModuleDeclarations scanDeclarations(const QStringList &lines);

// What the code view asks for with GoProc: a declaration when the word begins
// with a blank (" WORD" or " WORD()"), else a procedure, possibly "obj.member".
struct GoProcWord {
    bool declaration = false;
    QString key;    // procedure: " NAME(" or "MEMBER("; declaration: the word as given
    QString dkey;   // declaration: key cut before its first "(" from position 2
    QString object; // procedure: upper-cased part before the first "."; "" for none
    QString name;   // upper-cased bare name looked up
};
GoProcWord parseGoProcWord(const QString &wrd);

// Whether an upper-cased list entry lists the procedure of key: key occurs and
// the first found of "SUB ", "FUNCTION ", "PROPERTY " stands before it.
bool entryListsProcedure(const QString &entry, const QString &key);
// Whether an upper-cased list entry declares the word (key " X", dkey " X"):
// "X As", "Const X =", "X Lib "..."" or "X(...) As".
bool entryDeclares(const QString &entry, const QString &key, const QString &dkey);

} // namespace navigator
