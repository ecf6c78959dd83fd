#pragma once
// The workshop's script editor (txtEdit) as the script language reaches it:
// GETCODE(, GETSELSTART(, PUTCODE, SETSELSTART and SCRIPTFILE.
#include <QString>

namespace script {

class ScriptEditor {
public:
    virtual ~ScriptEditor() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // The caret as a 0-based position in which CR LF counts 2 (SETSELSTART's unit).
    virtual int selStart() const = 0;
    virtual void select(int start, int length) = 0;
    // SCRIPTFILE: the editor's file becomes `path` (sFilePath), shown whole from
    // its start (nEditStart 1, nEditLen -1).
    virtual void setScriptFile(const QString &path) = 0;
};

} // namespace script
