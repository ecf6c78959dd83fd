#pragma once
// Procedure text rules of the code tools: which line heads a procedure, where a
// procedure ends, which private Subs are handlers of no control, and how a copied
// handler is renamed for its new control.
//
// Text inside string literals and after a comment mark never counts: a line such as
//   MsgBox "Private Sub X()"   or   ' resend sub-total
// neither starts nor ends a procedure.
#include <vbide/vbcomponent.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace tools {

// The code part of a line: string literals blanked out, the comment cut off.
QString codePart(const QString &line);

// A Sub, Function or Property header (of the code part, any case): the first of
// "SUB ", "FUNCTION ", "PROPERTY " that occurs opens the line, or follows a blank and
// comes before the line's first "(".
bool IsProcedureHeader(const QString &line);
// A statement of the line begins with End Sub, End Function or End Property.
bool isProcedureEnd(const QString &line);

// The last line of the procedure whose header is at startLine: its End line, or the line
// before the next header, or the module's last line.
int procedureLastLine(const vbide::CodeModule &module, int startLine);
// The procedure's lines from startLine to procedureLastLine, each followed by CR LF.
QString procedureText(const vbide::CodeModule &module, int startLine);
// Deletes the procedure's lines; the blank lines around it stay.
void deleteProcedure(vbide::CodeModule &module, int startLine);

// The designer's own object in handler names (" FORM", " USERCONTROL", ...), upper-cased
// with a leading blank; nullopt for ActiveX designers, whose object names vary.
std::optional<QString> designerKeyword(vbide::ComponentType type);
// The object name of a private Sub line as the orphan search reads it ("cmdOld" for
// "Private Sub cmdOld_Click()"); nullopt for lines that are no such Sub (no plain
// identifier before the "_", Declare lines, headers continued on the next line).
std::optional<QString> handlerObjectName(const QString &line);

// The name a procedure header declares ("cmdOld_Click" for "Private Sub cmdOld_Click()");
// "" for a line that declares none.
QString procedureName(const QString &line);

// Of the procedures of a module given by their header lines, the names (upper-cased) that
// the module's code outside the procedure's own lines mentions as a whole word, in any
// case, string literals and comments left out: the procedures that the code calls.
QSet<QString> calledProcedures(const vbide::CodeModule &module, const std::vector<int> &headerLines);

// The header for a copy of a handler of sourceControl: "Private Sub " target "_" event...
// nullopt when the line is no procedure of sourceControl.
std::optional<QString> renamedHandlerHeader(const QString &line, const QString &sourceControl,
                                            const QString &targetControl);

// Whether the lines of a procedure's body use the name Index as a variable: as a whole
// word of their code, not as a member (after ".") nor as a named argument ("Index:="),
// and not declared by the body itself (Dim, Static, Const, ReDim). A handler that lost
// its control array's Index parameter and still uses Index no longer compiles.
bool bodyUsesIndex(const QStringList &body);

// A handler header made fit for its control: an element of a control array gets the array's
// "Index As Integer" as its first parameter, a single control loses it. The header is
// returned as it is when it already fits or has no parameter list.
QString withIndexParameter(const QString &header, bool arrayElement);

} // namespace tools
