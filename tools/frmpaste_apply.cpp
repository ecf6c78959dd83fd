// The paste dialog's actions: "Paste->" and "Add ->" for control choices and menu blocks
// (event procedures: frmpaste_handlers.cpp). Each paste either completes or leaves the
// target as it was.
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
            noteUnpastedRecords(entry);
            choiceDone(entry);
        }
        return;
    }
    const int target = lstView.ListIndex();
    if (target < 0 || entryName(lstView.List(target)).isEmpty())
        return;
    if (vbide::VBControl *control = controlByEntryName(*targetDesigner(), entryName(lstView.List(target)))) {
        setCheckedProperties(*control);
        noteUnpastedRecords(entry);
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
        vb::ignoringErrors([&] { property->setValue(vbide::valueForProperty(currentValue(*property), a->value)); });
    }
}

// Says which of the source control's values stayed behind in its binary file.
void frmPaste::noteUnpastedRecords(const QString &entry)
{
    vbide::VBControl *source = sourceDesigner() ? controlByEntryName(*sourceDesigner(), entryName(entry)) : nullptr;
    if (const QString note = source ? unpastedRecordsNote(*source) : QString(); !note.isEmpty())
        vb::MsgBox(note, vb::vbInformation);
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

} // namespace tools
