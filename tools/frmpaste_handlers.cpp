// The paste dialog's copy of event procedures: each checked procedure of the source control,
// renamed for the target control and fitted to it (an element of a control array takes the
// array's Index parameter). A procedure of the same name that holds code is replaced only
// when the user says so; its attribute lines stay with the copy. The copy either completes or leaves the target module as it was.
#include "frmpaste.h"

#include "designeraccess.h"
#include "procedures.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>

namespace tools {

namespace {

// Puts a code module's lines back unless the edit completed.
class CodeRollback {
public:
    explicit CodeRollback(vbide::CodeModule &module)
        : m_module(module), m_lines(module.codeLines()), m_dirty(module.isDirty()) {}
    ~CodeRollback()
    {
        if (m_done)
            return;
        m_module.setCodeLines(std::move(m_lines));
        m_module.setDirty(m_dirty);
    }
    CodeRollback(const CodeRollback &) = delete;
    CodeRollback &operator=(const CodeRollback &) = delete;
    void commit() { m_done = true; }

private:
    vbide::CodeModule &m_module;
    std::vector<vbide::CodeLine> m_lines;
    bool m_dirty;
    bool m_done = false;
};

int firstHit(const vbide::CodeModule &module, const QString &text)
{
    int line = 1, column = 1, endLine = -1, endColumn = -1;
    return module.CountOfLines() > 0 && module.Find(text, line, column, endLine, endColumn) ? line : 0;
}

// The header of the target's procedure named like `key` (" cmdNew_Click("); 0 for none.
int existingProcedure(const vbide::CodeModule &module, const QString &key)
{
    const QString wanted = QLatin1String("SUB") + vb::UCase(key);
    for (const FoundLine &hit : findLines(module, key.trimmed())) {
        if (vb::UCase(hit.text).contains(wanted) && IsProcedureHeader(hit.text))
            return hit.line;
    }
    return 0;
}

// Whether the procedure from start to last holds anything besides its header and End
// statement (code or comment lines): an empty stub is replaced without a question.
bool holdsCode(const vbide::CodeModule &module, int start, int last)
{
    QStringList afterHeader = codePart(module.Lines(start, 1)).split(u':').mid(1);
    for (int line = start + 1; line <= last; ++line)
        afterHeader << module.Lines(line, 1);
    for (const QString &text : afterHeader) {
        if (!text.trimmed().isEmpty() && !isProcedureEnd(text))
            return true;
    }
    return false;
}

// Asks before the procedure at `existing` gives way to a copy; false keeps it.
bool replaceConfirmed(const vbide::CodeModule &module, int existing, const ControlRef &target,
                      const QString &copied)
{
    const int last = procedureLastLine(module, existing);
    if (!holdsCode(module, existing, last))
        return true;
    const QString name = procedureName(module.Lines(existing, 1));
    QString prompt = QStringLiteral("%1 already exists and holds %2 lines.").arg(name).arg(last - existing + 1);
    if (target.index >= 0)
        prompt += QStringLiteral("\r\nEvery control of the array %1 runs it.").arg(target.name);
    prompt += QStringLiteral("\r\n\r\nReplace it with the copy of %1?").arg(copied);
    vb::Screen::setMousePointer(vb::vbDefault);
    const int answer = vb::MsgBox(prompt, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
    vb::Screen::setMousePointer(vb::vbHourglass);
    return answer == vb::vbYes;
}

// Puts text in place of the procedure at `start`. The procedure's hidden attribute lines
// (Attribute name.VB_Description and the like, after its header) stay with it: the line
// that holds them is the one replaced, so they follow the new header.
void replaceProcedure(vbide::CodeModule &module, int start, const QString &text)
{
    const int last = procedureLastLine(module, start);
    int holder = start;
    for (int line = start; line < last; ++line) {
        if (!module.hiddenAt(size_t(line - 1)).empty()) {
            holder = line;
            break;
        }
    }
    const int before = module.CountOfLines();
    module.ReplaceLine(holder, text);
    const int added = module.CountOfLines() - before;
    if (last > holder)
        module.DeleteLines(holder + 1 + added, last - holder);
    if (holder > start)
        module.DeleteLines(start, holder - start);
}

} // namespace

// Copies the checked procedures of the source control for the chosen target control.
void frmPaste::PasteEventHandlers(bool &bAdd)
{
    vb::Screen::setMousePointer(vb::vbHourglass);
    const int target = lstView.ListIndex();
    const QString choice = sClick.size() >= 2 ? sClick
                           : lstAdd.ListIndex() >= 0 ? lstAdd.List(lstAdd.ListIndex())
                                                     : QString();
    const ControlRef targetRef = target < 0 ? ControlRef{} : parseControlRef(entryName(lstView.List(target)));
    if (lstProp.ListCount() == 0 || targetRef.name.isEmpty() || !vcTarget->CodeModule()) {
        vb::Screen::setMousePointer(vb::vbDefault);
        return;
    }
    CodeRollback rollback(*vcTarget->CodeModule());
    const QString sourceName = eventsChoiceControl(choice);
    m_lostIndex.clear();
    try {
        for (int i = 0; i < lstProp.ListCount(); ++i) {
            if (lstProp.Selected(i))
                pasteHandler(lstProp.List(i), sourceName, targetRef, bAdd);
        }
    } catch (const std::exception &) {
        vb::Screen::setMousePointer(vb::vbDefault);
        return;
    }
    rollback.commit();
    noteLostIndex(sourceName, targetRef.name);
    if (iLng == 0 && lstAdd.ListIndex() >= 0)
        lstAdd.RemoveItem(lstAdd.ListIndex());
    if (lstAdd.ListCount() == 0) {
        cmdAdd.setEnabled(false);
        cmdInsert.setEnabled(false);
    }
    vb::Screen::setMousePointer(vb::vbDefault);
}

// One procedure: looked up in the source first; an existing one of the same name is kept
// (bAdd, or the user's No) or replaced where it stands; a new copy goes to the end of the
// module after an empty line.
void frmPaste::pasteHandler(const QString &line, const QString &sourceName, const ControlRef &target, bool bAdd)
{
    const std::optional<QString> renamed = renamedHandlerHeader(line, sourceName, target.name);
    if (!renamed)
        return;
    const QString header = withIndexParameter(*renamed, target.index >= 0);
    const QString named = header.mid(QStringLiteral("Private Sub").size());
    const qsizetype open = named.indexOf(u'(');
    if (open < 1)
        return;
    const QString key = vb::RTrim(named.left(open + 1));
    const vbide::CodeModule &source = *vcSource->CodeModule();
    const int sourceLine = firstHit(source, line);
    if (sourceLine == 0)
        return;
    vbide::CodeModule &module = *vcTarget->CodeModule();
    const int existing = existingProcedure(module, key);
    if (existing > 0 && (bAdd || !replaceConfirmed(module, existing, target, procedureName(line))))
        return;
    QString text = header;
    const int last = procedureLastLine(source, sourceLine);
    QStringList body;
    for (int n = sourceLine + 1; n <= last; ++n) {
        body << source.Lines(n, 1);
        text += QLatin1String("\r\n") + body.back();
    }
    if (existing > 0) {
        replaceProcedure(module, existing, text);
    } else {
        module.InsertLines(module.CountOfLines() + 1, QLatin1String("\r\n") + text);
    }
    if (header != *renamed && target.index < 0 && bodyUsesIndex(body))
        m_lostIndex << procedureName(header);
}

// Says which copies lost their array's Index parameter while their code still uses it.
void frmPaste::noteLostIndex(const QString &sourceName, const QString &targetName)
{
    if (m_lostIndex.isEmpty())
        return;
    vb::Screen::setMousePointer(vb::vbDefault);
    vb::MsgBox(QStringLiteral("The events of the control array %1 pass Index; the single control %2 has no Index. "
                              "These copied procedures still use Index and do not compile until their code is "
                              "changed:\r\n\r\n%3")
                   .arg(sourceName, targetName, m_lostIndex.join(QLatin1String("\r\n"))),
               vb::vbExclamation);
    vb::Screen::setMousePointer(vb::vbHourglass);
}

} // namespace tools
