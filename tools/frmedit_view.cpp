// The copy dialog's property view: the properties or event procedures of the current
// choice, or the orphan handlers for the header entry, and the exclusion string their
// check marks keep.
#include "frmedit.h"

#include "designeraccess.h"
#include "eventsources.h"
#include "procedures.h"

#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>

namespace tools {

namespace {

QString cutAtComment(const QString &line)
{
    const qsizetype quote = line.indexOf(u'\'');
    return quote < 0 ? line : line.left(quote);
}

} // namespace

// The view is hidden and disabled while it is refilled.
void frmEdit::beginRefill()
{
    lstProp.setVisible(false);
    lstProp.Clear();
    lstProp.setEnabled(false);
}

void frmEdit::endRefill()
{
    if (lstProp.ListCount() > 0)
        lstProp.setListIndex(0);
    lstProp.setVisible(true);
    lstProp.setEnabled(true);
    bFilling = false;
    fitListsToText();
}

void frmEdit::addPropLine(const QString &line, long itemData, bool checked)
{
    vb::FlagGuard filling(bFilling);
    lstProp.AddItem(line);
    const int added = lstProp.NewIndex();
    lstProp.setItemData(added, itemData);
    if (checked)
        lstProp.setSelected(added, true);
}

void frmEdit::CmdEvent_Click()
{
    if (lstComp.ListIndex() < 1)
        return;
    vb::FlagGuard filling(bFilling);
    beginRefill();
    try {
        if (lstComp.SelCount() < 2) {
            addEventsChoice(lstComp.List(lstComp.ListIndex()));
        } else {
            for (int i = 1; i < lstComp.ListCount(); ++i) {
                if (!lstComp.Selected(i))
                    continue;
                lstProp.Clear();
                addEventsChoice(lstComp.List(i));
            }
        }
        UpdatePasteTargets();
    } catch (const std::exception &e) {
        endRefill();
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    lstProp.setVisible(true);
    fitListsToText();
}

// Adds "Events of NAME" when the control has event procedures (an array's elements share
// theirs).
void frmEdit::addEventsChoice(const QString &entry)
{
    const QString name = parseControlRef(entryName(entry)).name;
    if (name.isEmpty())
        return;
    const QString choice = eventsChoice(name);
    if (choices().contains(choice))
        return;
    bool found = false;
    ListEventHandlers(name + u'_', found);
    if (found)
        lstAdd.AddItem(choice);
    if (lstAdd.ListCount() == 0)
        return;
    setChoiceButtons(true);
    if (lstProp.ListCount() > 0)
        lstProp.setListIndex(0);
    lstProp.setEnabled(true);
    lstAdd.setListIndex(0);
}

void frmEdit::lstAdd_Click()
{
    cmdUnused.setEnabled(false);
    const int current = lstAdd.ListIndex();
    beginRefill();
    try {
        if (current >= 0)
            showProperties(lstAdd.List(current));
    } catch (const std::exception &e) {
        endRefill();
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    endRefill();
}

void frmEdit::showProperties(const QString &choice)
{
    bool found = false;
    if (choice.startsWith(QLatin1String("   "))) {
        ListEventHandlers(QString(), found);
        return;
    }
    if (isEventsChoice(choice)) {
        ListEventHandlers(eventsChoiceControl(choice) + u'_', found);
        return;
    }
    vbide::VBControl *control = controlByEntryName(*designer(), entryName(choice));
    if (!control)
        return;
    const QString keyPrefix = propertyKeyPrefix(choice);
    for (const PropertyEntry &p : copyableProperties(*control))
        addPropLine(p.line, 0, !sExclude.propertyExcluded(keyPrefix, p.name));
}

// The control's event procedures (prefix "NAME_"), or with a shorter prefix the orphans.
void frmEdit::ListEventHandlers(const QString &prefix, bool &found)
{
    found = false;
    if (prefix.size() < 2) {
        listOrphanHandlers(found);
        return;
    }
    const vbide::CodeModule *module = vcComp->CodeModule();
    if (!module)
        return;
    for (const FoundLine &hit : findLines(*module, prefix)) {
        const QString line = cutAtComment(hit.text);
        if (!vb::UCase(line).contains(QLatin1String("SUB ")) || !IsProcedureHeader(line))
            continue;
        addPropLine(line, hit.line, !sExclude.handlerExcluded(line));
        found = true;
    }
}

// Private Subs whose object is neither the designer itself nor any control of the complete
// list (a substring test, so a handler of Text1 stays hidden while Text10 exists), nor a
// WithEvents variable or an implemented interface of the module, and which the module's code
// does not call: a called procedure is no handler, whatever its name. Only the module's own
// code can call a Private Sub.
void frmEdit::listOrphanHandlers(bool &found)
{
    const std::optional<QString> keyword = designerKeyword(vcComp->Type());
    const vbide::CodeModule *module = vcComp->CodeModule();
    if (!keyword || !module)
        return;
    const QStringList sources = eventSources(*module);
    std::vector<FoundLine> orphans;
    for (const FoundLine &hit : findLines(*module, QStringLiteral("Private "))) {
        const QString line = cutAtComment(hit.text);
        const std::optional<QString> object = handlerObjectName(line);
        if (!object || !IsProcedureHeader(line) || handlesEventSource(procedureName(line), sources))
            continue;
        const QString test = u' ' + vb::UCase(*object);
        if (test == *keyword)
            continue;
        bool hasControl = false;
        for (int i = 1; i < lstTmp.ListCount() && !hasControl; ++i)
            hasControl = vb::UCase(lstTmp.List(i)).contains(test);
        if (!hasControl)
            orphans.push_back({hit.line, line});
    }
    std::vector<int> headers;
    for (const FoundLine &orphan : orphans)
        headers.push_back(orphan.line);
    const QSet<QString> called = calledProcedures(*module, headers);
    for (const FoundLine &orphan : orphans) {
        if (called.contains(vb::UCase(procedureName(orphan.text))))
            continue;
        addPropLine(orphan.text, orphan.line, false);
        found = true;
    }
}

void frmEdit::lstProp_ItemCheck(int Item)
{
    if (bFilling)
        return;
    try {
        const int current = lstAdd.ListIndex();
        if (current < 0)
            return;
        const QString choice = lstAdd.List(current);
        if (choice.startsWith(QLatin1String("   "))) {
            cmdUnused.setEnabled(true);
            return;
        }
        sExclude.markLine(choice, lstProp.List(Item), lstProp.Selected(Item));
    } catch (const std::exception &) {
    }
}

} // namespace tools
