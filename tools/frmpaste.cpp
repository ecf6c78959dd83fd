// The paste dialog: its layout, reading the record, the choice view with its target
// candidates and the check marks.
#include "frmpaste.h"

#include "designeraccess.h"
#include "linetip.h"
#include "procedures.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbproject.h>

namespace tools {

frmPaste::frmPaste() : Form(QStringLiteral("frmPaste")) {}

frmPaste::~frmPaste() = default;

void frmPaste::build()
{
    setCaption(QStringLiteral("Paste Properties"));
    setBorderStyle(3);
    Move(0, 0, 10755 + 120, 5565 + 405); // client 10755 x 5565
    buildControls();
    connectEvents();
}

void frmPaste::buildControls()
{
    struct Caption { forms::Label &label; const char *text; double left, top, width; };
    const Caption labels[] = {
        {lblFrom, "From Designer:", 120, 150, 1200}, {lblName, "To Designer:", 4200, 150, 1080},
        {lblAdd, "Paste from Components:", 120, 540, 2760}, {lblProp, "Properties List:", 3000, 540, 3000},
        {lblView, "To Components:", 6240, 540, 2700}, {lblDone, "Done:", 6240, 3060, 2700},
    };
    for (const Caption &c : labels) {
        c.label.setCaption(QString::fromUtf8(c.text));
        c.label.Move(c.left, c.top, c.width, 255);
    }
    txtFrom.setLocked(true);
    txtFrom.Move(1380, 105, 2640, 315);
    txtName.setLocked(true);
    txtName.Move(5340, 105, 2640, 315);
    lstAdd.setMultiSelect(2);
    lstAdd.Move(120, 810, 2760, 4635);
    lstProp.setStyle(1);
    lstProp.setSorted(true);
    lstProp.setScrollsSideways(true); // lines wider than the list scroll; the tool tip shows them whole
    lstProp.Move(3000, 810, 3120, 4635);
    lstView.setSorted(true);
    lstView.Move(6240, 810, 2700, 2130);
    lstComp.setVisible(false);
    lstDone.setSorted(true);
    lstDone.Move(6240, 3330, 2700, 2115);
    cmdAdd.setCaption(QStringLiteral("Paste->"));
    cmdAdd.setToolTipText(QStringLiteral("Paste Properties or Events over existing"));
    cmdAdd.Move(9060, 810, 1575, 375);
    cmdInsert.setCaption(QStringLiteral("Add ->"));
    cmdInsert.setToolTipText(QStringLiteral("Add Controls or add Events (without overwriting)"));
    cmdInsert.Move(9060, 1290, 1575, 375);
    CancelButton.setCaption(QStringLiteral("Cancel"));
    CancelButton.setCancel(true);
    CancelButton.Move(9060, 5070, 1575, 375);
}

void frmPaste::connectEvents()
{
    lstAdd.onClick = [this] { lstAdd_Click(); };
    lstView.onClick = [this] { lstView_Click(); };
    lstProp.onItemCheck = [this](int Item) { lstProp_ItemCheck(Item); };
    lstProp.onMouseMove = [this](int, int, double X, double Y) { tipLineAt(lstProp, X, Y); };
    cmdAdd.onClick = [this] { cmdAdd_Click(); };
    cmdInsert.onClick = [this] { cmdInsert_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
}

void frmPaste::Display(vbide::VBComponent *vc1, const QString &sCopy)
{
    vcTarget = vc1;
    vcSource = nullptr;
    sExclude.clear();
    bMenuMode = false;
    m_menuBlock = false;
    for (forms::ListBox *list : {&lstComp, &lstProp, &lstAdd, &lstView})
        list->Clear();
    cmdAdd.setEnabled(false);
    cmdInsert.setEnabled(false);
    try {
        const bool read = isMenuBlock(sCopy) ? readMenuBlock(sCopy) : readCopyRecord(sCopy);
        if (!read || !vcTarget)
            return;
        if (!targetDesigner()) {
            vb::MsgBox(QStringLiteral("This Module doesn't have a designer."));
            return;
        }
        vb::Screen::setMousePointer(vb::vbHourglass);
        ListTargetControls();
    } catch (const std::exception &e) {
        vb::Screen::setMousePointer(vb::vbDefault);
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    vb::Screen::setMousePointer(vb::vbDefault);
    if (oneDesigner())
        cmdInsert.setVisible(false);
    Show(forms::vbModal);
}

bool frmPaste::readMenuBlock(const QString &sCopy)
{
    const std::optional<MenuBlock> block = parseMenuBlock(sCopy);
    if (!block)
        return false;
    m_menuBlock = true;
    bMenuMode = block->menuMode;
    txtFrom.setText(block->from);
    cmdInsert.setCaption(QStringLiteral("Add All"));
    for (const QString &line : block->lines)
        lstAdd.AddItem(line);
    cmdInsert.setEnabled(lstAdd.ListCount() > 0);
    return true;
}

bool frmPaste::readCopyRecord(const QString &sCopy)
{
    const std::optional<CopyRecord> record = parseCopyRecord(sCopy);
    if (!record)
        return false;
    txtFrom.setText(record->component);
    sExclude = Exclusions(record->exclusions);
    for (const QString &choice : record->choices)
        lstAdd.AddItem(choice);
    vcSource = findSource();
    return vcSource != nullptr;
}

// The first component (no standard or class module, no related document) whose code
// module has the record's name.
vbide::VBComponent *frmPaste::findSource() const
{
    if (!vcTarget)
        return nullptr;
    vbide::VBComponents *components = vcTarget->Collection();
    for (int i = 1; i <= components->Count(); ++i) {
        vbide::VBComponent *c = components->Item(i);
        if (isCopyComponent(*c) && c->CodeModule() && c->CodeModule()->Name() == txtFrom.Text())
            return c;
    }
    return nullptr;
}

vbide::Designer *frmPaste::targetDesigner() const { return vcTarget ? designerOf(*vcTarget) : nullptr; }

vbide::Designer *frmPaste::sourceDesigner() const { return vcSource ? designerOf(*vcSource) : nullptr; }

bool frmPaste::oneDesigner() const { return txtFrom.Text() == txtName.Text(); }

void frmPaste::ListTargetControls()
{
    lstComp.Clear();
    for (const ControlEntry &entry : controlEntries(*targetDesigner()))
        lstComp.AddItem(entry.text);
}

void frmPaste::lstAdd_Click()
{
    if (m_menuBlock)
        return;
    if (lstAdd.SelCount() >= 2 && iLng == 0) {
        cmdAdd.setEnabled(false);
        return;
    }
    lstView.Clear();
    cmdAdd.setEnabled(false);
    const int shown = iLng > 0 ? iLng - 1 : lstAdd.ListIndex();
    if (shown < 0) {
        cmdInsert.setEnabled(false);
        return;
    }
    cmdInsert.setEnabled(true);
    try {
        showChoice(lstAdd.List(shown));
    } catch (const std::exception &e) {
        endRefill();
        vb::MsgBox(vb::errorDescription(e));
        return;
    }
    endRefill();
}

void frmPaste::showChoice(const QString &entry)
{
    if (isEventsChoice(entry)) {
        const QString name = eventsChoiceControl(entry);
        bool found = false;
        ListEventHandlers(name + u'_', found);
        if (oneDesigner())
            return; // no candidates on the source's own designer
        vbide::VBControl *source = sourceDesigner() ? controlByEntryName(*sourceDesigner(), name) : nullptr;
        if (!source)
            return;
        cmdInsert.setEnabled(false); // until a target is chosen
        listCandidates(entry, source->ClassName());
        return;
    }
    const QString className = entryClass(entry);
    if (className.isEmpty())
        return;
    listCandidates(entry, className);
    showSourceProperties(entry);
}

// Every target entry that contains the class text; on one designer the shown entry itself
// is left out.
void frmPaste::listCandidates(const QString &entry, const QString &className)
{
    for (int i = 0; i < lstComp.ListCount(); ++i) {
        const QString candidate = lstComp.List(i);
        if (candidate.contains(className) && !(oneDesigner() && candidate == entry))
            lstView.AddItem(candidate);
    }
}

void frmPaste::showSourceProperties(const QString &entry)
{
    lstProp.Clear();
    lstProp.setEnabled(false);
    vbide::VBControl *control = sourceDesigner() ? controlByEntryName(*sourceDesigner(), entryName(entry)) : nullptr;
    if (!control)
        return;
    lstProp.setVisible(false);
    const QString keyPrefix = propertyKeyPrefix(entry);
    vb::FlagGuard filling(bFilling);
    for (const PropertyEntry &p : copyableProperties(*control)) {
        lstProp.AddItem(p.line);
        if (!sExclude.propertyExcluded(keyPrefix, p.name))
            lstProp.setSelected(lstProp.NewIndex(), true);
    }
}

void frmPaste::endRefill()
{
    if (lstProp.ListCount() > 0)
        lstProp.setListIndex(0);
    lstProp.setEnabled(true);
    lstProp.setVisible(true);
    bFilling = false;
}

// The source control's event procedures, listed uncut and checked unless excluded.
void frmPaste::ListEventHandlers(const QString &prefix, bool &found)
{
    found = false;
    lstProp.setVisible(false);
    lstProp.Clear();
    const vbide::CodeModule *module = vcSource ? vcSource->CodeModule() : nullptr;
    if (module && prefix.size() >= 2) {
        vb::FlagGuard filling(bFilling);
        for (const FoundLine &hit : findLines(*module, prefix)) {
            if (!vb::UCase(hit.text).contains(QLatin1String("SUB ")) || !IsProcedureHeader(hit.text))
                continue;
            lstProp.AddItem(hit.text);
            lstProp.setItemData(lstProp.NewIndex(), hit.line);
            if (!sExclude.handlerExcluded(hit.text))
                lstProp.setSelected(lstProp.NewIndex(), true);
            found = true;
        }
    }
    lstProp.setVisible(true);
}

void frmPaste::lstView_Click()
{
    try {
        if (lstAdd.SelCount() >= 2) {
            cmdAdd.setEnabled(false);
            return;
        }
        const int choice = lstAdd.ListIndex();
        const int target = lstView.ListIndex();
        if (choice >= 0 && target >= 0 && !lstAdd.List(choice).isEmpty() && !lstView.List(target).isEmpty()) {
            cmdAdd.setEnabled(true);
            cmdInsert.setEnabled(true);
        }
    } catch (const std::exception &) {
    }
}

void frmPaste::lstProp_ItemCheck(int Item)
{
    if (bFilling)
        return;
    try {
        const int current = iLng > 0 ? iLng - 1 : lstAdd.ListIndex();
        if (current >= 0)
            sExclude.markLine(lstAdd.List(current), lstProp.List(Item), lstProp.Selected(Item));
    } catch (const std::exception &) {
    }
}

void frmPaste::CancelButton_Click()
{
    if (m_busy)
        return;
    strResult.clear();
    Hide();
}

void frmPaste::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // The close box is Cancel, and waits while "Add ->" runs; the caller unloads the form.
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        CancelButton_Click();
    }
}

} // namespace tools
