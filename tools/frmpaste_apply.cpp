// The paste dialog's actions: "Paste->" and "Add ->" for control choices, event
// procedures and menu blocks. Each paste either completes or leaves the target as it was.
#include "frmpaste.h"

#include "designeraccess.h"
#include "procedures.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/designer.h>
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

// Removes controls created by a paste unless it completed (children before parents).
class ControlRollback {
public:
    explicit ControlRollback(vbide::Designer &designer) : m_designer(designer) {}
    ~ControlRollback()
    {
        if (m_done)
            return;
        for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
            m_designer.VBControls().Remove(*it);
    }
    ControlRollback(const ControlRollback &) = delete;
    ControlRollback &operator=(const ControlRollback &) = delete;
    void created(vbide::VBControl *control) { m_created.push_back(control); }
    void commit() { m_done = true; }

private:
    vbide::Designer &m_designer;
    std::vector<vbide::VBControl *> m_created;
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

} // namespace

void frmPaste::cmdAdd_Click()
{
    if (m_menuBlock) {
        createMenus();
        return;
    }
    const QString entry = sClick.size() >= 2 ? sClick
                          : lstAdd.ListIndex() >= 0 ? lstAdd.List(lstAdd.ListIndex())
                                                    : QString();
    if (entry.isEmpty())
        return;
    try {
        pasteChoice(entry);
    } catch (const std::exception &) {
    }
}

void frmPaste::pasteChoice(const QString &entry)
{
    if (isEventsChoice(entry)) {
        PasteEventHandlers(bAddMode);
        return;
    }
    if (bAddMode) {
        if (vbide::VBControl *added = addedControl(entry)) {
            setCheckedProperties(*added);
            choiceDone(entry);
        }
        return;
    }
    const int target = lstView.ListIndex();
    if (target < 0 || entryName(lstView.List(target)).isEmpty())
        return;
    if (vbide::VBControl *control = controlByEntryName(*targetDesigner(), entryName(lstView.List(target)))) {
        setCheckedProperties(*control);
        choiceDone(entry);
    }
}

// A new control of the source's class, named like the source; nullptr (after a message,
// with nothing left behind) when it cannot be made.
vbide::VBControl *frmPaste::addedControl(const QString &entry)
{
    const QString sourceName = entryName(entry);
    vbide::VBControl *source = sourceName.isEmpty() || !sourceDesigner()
                                   ? nullptr
                                   : controlByEntryName(*sourceDesigner(), sourceName);
    if (!source)
        return nullptr;
    vbide::Designer &designer = *targetDesigner();
    ControlRollback rollback(designer);
    try {
        vbide::VBControl *added = designer.VBControls().Add(source->ClassName());
        rollback.created(added);
        added->Properties().Item(QStringLiteral("Name"))->setValue(parseControlRef(sourceName).name);
        rollback.commit();
        ListTargetControls();
        return added;
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
        return nullptr;
    }
}

// The checked property lines in list order; a value the property refuses is passed over.
void frmPaste::setCheckedProperties(vbide::VBControl &target)
{
    for (int i = 0; i < lstProp.ListCount(); ++i) {
        if (!lstProp.Selected(i))
            continue;
        const std::optional<PropertyAssignment> a = splitPropertyLine(lstProp.List(i));
        vbide::Property *property = a ? target.Properties().find(a->name) : nullptr;
        // A value the target already has is not written again.
        if (!property || GetPropertyValue(*property) == a->value)
            continue;
        vb::ignoringErrors([&] { property->setValue(vbide::valueForProperty(property->Value(), a->value)); });
    }
}

// The applied choice moves to the done list; outside the "Add ->" loop the choice before
// it (or the first) is shown next.
void frmPaste::choiceDone(const QString &entry)
{
    lstDone.AddItem(entry);
    if (iLng > 0)
        return;
    const int removed = lstAdd.ListIndex();
    if (removed < 0)
        return;
    lstAdd.RemoveItem(removed);
    if (lstAdd.ListCount() == 0) {
        cmdAdd.setEnabled(false);
        cmdInsert.setEnabled(false);
        return;
    }
    lstAdd.setListIndex(std::max(removed - 1, 0));
}

// Every menu line in block order: a top-level menu, or a submenu of a menu made before.
void frmPaste::createMenus()
{
    vbide::Designer *designer = targetDesigner();
    if (!designer)
        return;
    ControlRollback rollback(*designer);
    try {
        for (int i = 0; i < lstAdd.ListCount(); ++i) {
            const std::optional<MenuLine> menu = parseMenuLine(lstAdd.List(i));
            if (!menu)
                continue;
            vbide::VBControl *parent = menu->parent.isEmpty() ? nullptr
                                                               : designer->VBControls().Item(menu->parent);
            vbide::VBControl *added = designer->VBControls().Add(
                parent ? QStringLiteral("Menu") : QStringLiteral("VB.Menu"), parent);
            rollback.created(added);
            vb::ignoringErrors([&] { added->Properties().Item(QStringLiteral("Name"))->setValue(menu->name); });
            vb::ignoringErrors([&] { added->Properties().Item(QStringLiteral("Caption"))->setValue(menu->caption); });
        }
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    rollback.commit();
    vb::MsgBox(QStringLiteral("Menu Created"), vb::vbInformation);
    strResult.clear();
    Hide();
}

void frmPaste::cmdInsert_Click()
{
    if (m_busy)
        return;
    vb::FlagGuard adding(bAddMode);
    iLng = 0;
    try {
        if (lstAdd.SelCount() >= 2 && cmdInsert.Caption() != QLatin1String("Add All")) {
            addSelectedEntries();
        } else {
            sClick.clear();
            cmdAdd_Click();
        }
    } catch (const std::exception &) {
    }
    iLng = 0;
    sClick.clear();
    if (lstAdd.ListCount() == 0) {
        cmdInsert.setEnabled(false);
        cmdAdd.setEnabled(false);
    }
}

// "Add ->" on several entries: each is shown and added in turn while the window takes no
// input, then all of them leave the list.
void frmPaste::addSelectedEntries()
{
    vb::FlagGuard busy(m_busy);
    setEnabled(false);
    std::vector<int> selected;
    for (int i = 0; i < lstAdd.ListCount(); ++i) {
        if (lstAdd.Selected(i))
            selected.push_back(i);
    }
    for (int i : selected) {
        sClick = lstAdd.List(i);
        iLng = i + 1;
        lstAdd_Click();
        vb::DoEvents();
        cmdAdd_Click();
    }
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        lstAdd.RemoveItem(*it);
    setEnabled(true);
}

// Copies the checked procedures of the source control for the chosen target control.
void frmPaste::PasteEventHandlers(bool &bAdd)
{
    vb::Screen::setMousePointer(vb::vbHourglass);
    const int target = lstView.ListIndex();
    const QString choice = sClick.size() >= 2 ? sClick
                           : lstAdd.ListIndex() >= 0 ? lstAdd.List(lstAdd.ListIndex())
                                                     : QString();
    const QString targetName = target < 0 ? QString() : parseControlRef(entryName(lstView.List(target))).name;
    if (lstProp.ListCount() == 0 || targetName.isEmpty() || !vcTarget->CodeModule()) {
        vb::Screen::setMousePointer(vb::vbDefault);
        return;
    }
    CodeRollback rollback(*vcTarget->CodeModule());
    try {
        for (int i = 0; i < lstProp.ListCount(); ++i) {
            if (lstProp.Selected(i))
                pasteHandler(lstProp.List(i), eventsChoiceControl(choice), targetName, bAdd);
        }
    } catch (const std::exception &) {
        vb::Screen::setMousePointer(vb::vbDefault);
        return;
    }
    rollback.commit();
    if (iLng == 0 && lstAdd.ListIndex() >= 0)
        lstAdd.RemoveItem(lstAdd.ListIndex());
    if (lstAdd.ListCount() == 0) {
        cmdAdd.setEnabled(false);
        cmdInsert.setEnabled(false);
    }
    vb::Screen::setMousePointer(vb::vbDefault);
}

// One procedure: looked up in the source first; an existing one of the same name is kept
// (bAdd) or replaced; the copy goes to the end of the module after an empty line.
void frmPaste::pasteHandler(const QString &line, const QString &sourceName, const QString &targetName, bool bAdd)
{
    const std::optional<QString> header = renamedHandlerHeader(line, sourceName, targetName);
    if (!header)
        return;
    const QString named = header->mid(QStringLiteral("Private Sub").size());
    const qsizetype open = named.indexOf(u'(');
    if (open < 1)
        return;
    const QString key = vb::RTrim(named.left(open + 1));
    const vbide::CodeModule &source = *vcSource->CodeModule();
    const int sourceLine = firstHit(source, line);
    if (sourceLine == 0)
        return;
    vbide::CodeModule &module = *vcTarget->CodeModule();
    if (const int existing = existingProcedure(module, key)) {
        if (bAdd)
            return;
        deleteProcedure(module, existing);
    }
    QString text = QLatin1String("\r\n") + *header;
    const int last = procedureLastLine(source, sourceLine);
    for (int n = sourceLine + 1; n <= last; ++n)
        text += QLatin1String("\r\n") + source.Lines(n, 1);
    module.InsertLines(module.CountOfLines() + 1, text);
}

} // namespace tools
