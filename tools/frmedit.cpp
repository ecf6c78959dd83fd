// The copy dialog: its layout, the control list and its filter, the choice list and the
// copy record.
#include "frmedit.h"

#include "designeraccess.h"
#include "frmpaste.h"
#include "linetip.h"

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbproject.h>

namespace tools {

namespace {

constexpr int KeyEnter = 13;

} // namespace

frmEdit::frmEdit() : Form(QStringLiteral("frmEdit")) {}

frmEdit::~frmEdit() = default;

void frmEdit::build()
{
    setCaption(QStringLiteral("Copy Properties"));
    setBorderStyle(3);
    m_widen = {};
    Move(0, 0, 10755 + 120, 5805 + 405); // client 10755 x 5805
    buildControls();
    buildButtons();
    placeControls();
    connectEvents();
}

void frmEdit::buildControls()
{
    lblName.setCaption(QStringLiteral("Designer:"));
    txtName.setToolTipText(QStringLiteral("Name of Designer, which Properties or Events are copied"));
    txtName.setLocked(true);
    lblComp.setCaption(QStringLiteral("Components:"));
    lstComp.setMultiSelect(2);
    lstTmp.setSorted(true);
    lstTmp.setVisible(false);
    txtFind.setToolTipText(QStringLiteral("Components filter"));
    lblAdd.setCaption(QStringLiteral("Choices:"));
    lblProp.setCaption(QStringLiteral("Properties / Events List:"));
    lstProp.setStyle(1);
    lstProp.setSorted(true);
    lstProp.setScrollsSideways(true); // lines wider than the list scroll; the tool tip shows them whole
}

void frmEdit::buildButtons()
{
    struct Button { forms::CommandButton &button; const char *caption; const char *tip; };
    const Button buttons[] = {
        {cmdAdd, "Add ->", "Add control properties to the List"},
        {CmdEvent, "Events ->", "Copy Events ( Code ) from Controls"},
        {cmdDel, "<- Del", "Delete control properties from the List"},
        {cmdClr, "Clear", "Clear all List"},
        {cmdTempl, "  Create Template", "Copy template code into Clipboard"},
        {cmdUnused, "Delete Unused Event handlers", "Delete selected Subs from Program Code"},
        {cmdPaste, "Paste...", "Display Paste dialog"},
        {OKButton, "Save choices", "Save List of choices to apply Paste later"},
        {CancelButton, "Cancel", "Close Dialog without actions"},
    };
    for (const Button &b : buttons) {
        b.button.setCaption(QString::fromUtf8(b.caption));
        b.button.setToolTipText(QString::fromUtf8(b.tip));
    }
    CancelButton.setCancel(true);
    cmbPaste.setStyle(2);
    cmbPaste.setToolTipText(QStringLiteral("Select Designer to paste selections"));
    for (forms::Control *c : std::initializer_list<forms::Control *>{&CmdEvent, &cmbPaste, &cmdPaste})
        c->setEnabled(false);
    setChoiceButtons(false);
    cmdUnused.setEnabled(false);
}

void frmEdit::connectEvents()
{
    cmdAdd.onClick = [this] { cmdAdd_Click(); };
    CmdEvent.onClick = [this] { CmdEvent_Click(); };
    cmdDel.onClick = [this] { cmdDel_Click(); };
    cmdClr.onClick = [this] { cmdClr_Click(); };
    OKButton.onClick = [this] { OKButton_Click(); };
    CancelButton.onClick = [this] { CancelButton_Click(); };
    cmdPaste.onClick = [this] { cmdPaste_Click(); };
    cmdUnused.onClick = [this] { cmdUnused_Click(); };
    cmdTempl.onClick = [this] { cmdTempl_Click(); };
    lstComp.onClick = [this] { lstComp_Click(); };
    lstAdd.onClick = [this] { lstAdd_Click(); };
    lstProp.onItemCheck = [this](int Item) { lstProp_ItemCheck(Item); };
    lstProp.onMouseMove = [this](int, int, double X, double Y) { tipLineAt(lstProp, X, Y); };
    txtFind.onKeyPress = [this](int &KeyAscii) { txtFind_KeyPress(KeyAscii); };
}

void frmEdit::Display(vbide::VBComponent *vc1)
{
    vcComp = vc1;
    sExclude.clear();
    bPaste = false;
    setChoiceButtons(false);
    cmdUnused.setEnabled(false);
    for (forms::ListBox *list : {&lstComp, &lstProp, &lstAdd, &lstTmp})
        list->Clear();
    lstComp.AddItem(headerEntry());
    if (!vcComp || !designer()) {
        vb::MsgBox(QStringLiteral("This Component doesn't have a designer."));
        return;
    }
    if (!listControls())
        return;
    fitListsToText();
    Show(forms::vbModal);
}

vbide::Designer *frmEdit::designer() const
{
    return vcComp ? designerOf(*vcComp) : nullptr;
}

// Menus in designer order first, then the other controls sorted; lstTmp keeps the whole
// list, sorted, for the filter.
bool frmEdit::listControls()
{
    vb::Screen::setMousePointer(vb::vbHourglass);
    try {
        for (const ControlEntry &entry : controlEntries(*designer()))
            (entry.menu ? lstComp : lstTmp).AddItem(entry.text);
        for (int i = 0; i < lstTmp.ListCount(); ++i)
            lstComp.AddItem(lstTmp.List(i));
        lstTmp.Clear();
        for (int i = 0; i < lstComp.ListCount(); ++i)
            lstTmp.AddItem(lstComp.List(i));
    } catch (const std::exception &e) {
        vb::Screen::setMousePointer(vb::vbDefault);
        vb::MsgBox(vb::errorDescription(e));
        return false;
    }
    vb::Screen::setMousePointer(vb::vbDefault);
    return true;
}

void frmEdit::setChoiceButtons(bool enabled)
{
    OKButton.setEnabled(enabled);
    cmdDel.setEnabled(enabled);
    cmdClr.setEnabled(enabled);
}

QStringList frmEdit::choices() const
{
    QStringList out;
    for (int i = 0; i < lstAdd.ListCount(); ++i)
        out << lstAdd.List(i);
    return out;
}

QStringList frmEdit::listedEntries() const
{
    QStringList out;
    for (int i = 0; i < lstComp.ListCount(); ++i)
        out << lstComp.List(i);
    return out;
}

void frmEdit::lstComp_Click()
{
    CmdEvent.setEnabled(lstComp.ListIndex() >= 1);
}

void frmEdit::txtFind_KeyPress(int &KeyAscii)
{
    if (KeyAscii != KeyEnter)
        return;
    KeyAscii = 0;
    try {
        FilterComponents();
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
    }
}

void frmEdit::FilterComponents()
{
    const QString filter = vb::UCase(txtFind.Text());
    lstComp.Clear();
    for (int i = 0; i < lstTmp.ListCount(); ++i) {
        if (i == 0 || vb::UCase(lstTmp.List(i)).contains(filter))
            lstComp.AddItem(lstTmp.List(i));
    }
    lstComp.setListIndex(0);
    txtFind.setText(QString());
    lstComp.SetFocus();
}

void frmEdit::cmdAdd_Click()
{
    const int current = lstComp.ListIndex();
    if (current < 0)
        return;
    const QStringList held = choices();
    if (lstComp.SelCount() < 2) {
        if (held.contains(lstComp.List(current)))
            return;
        lstAdd.AddItem(lstComp.List(current));
    } else {
        // Several entries: the header entry (item 0) is never added this way.
        bool added = false;
        for (int i = 1; i < lstComp.ListCount(); ++i) {
            if (lstComp.Selected(i) && !choices().contains(lstComp.List(i))) {
                lstAdd.AddItem(lstComp.List(i));
                added = true;
            }
        }
        if (!added)
            return;
    }
    setChoiceButtons(true);
    if (lstAdd.ListCount() == 1)
        lstAdd.setListIndex(0);
    UpdatePasteTargets();
    fitListsToText();
}

void frmEdit::cmdDel_Click()
{
    const int removed = lstAdd.ListIndex();
    if (removed >= 0) {
        lstAdd.RemoveItem(removed);
        if (lstAdd.ListCount() == 0)
            setChoiceButtons(false);
        if (removed == 0)
            lstProp.Clear();
        if (lstAdd.ListCount() > 0)
            lstAdd.setListIndex(std::max(removed - 1, 0));
    }
    UpdatePasteTargets();
}

// The property view goes with the choices: its lines belonged to a choice that is gone.
void frmEdit::cmdClr_Click()
{
    lstAdd.Clear();
    lstProp.Clear();
    cmdUnused.setEnabled(false);
    setChoiceButtons(false);
    UpdatePasteTargets();
}

void frmEdit::OKButton_Click()
{
    strResult = buildCopyRecord(txtName.Text(), choices(), sExclude.text());
    if (!bPaste)
        Hide();
}

void frmEdit::CancelButton_Click()
{
    strResult.clear();
    Hide();
}

void frmEdit::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // The close box is Cancel; the caller unloads the form.
    if (UnloadMode == forms::vbFormControlMenu) {
        Cancel = 1;
        CancelButton_Click();
    }
}

// Components other than standard modules, class modules and related documents, the
// dialog's own left out; filled once per dialog instance.
void frmEdit::UpdatePasteTargets()
{
    if (lstAdd.ListCount() == 0) {
        cmbPaste.setEnabled(false);
        cmdPaste.setEnabled(false);
        return;
    }
    cmbPaste.setEnabled(true);
    cmdPaste.setEnabled(true);
    if (cmbPaste.ListCount() > 0)
        return;
    vbide::VBComponents *components = vcComp->Collection();
    for (int i = 1; i <= components->Count(); ++i) {
        vbide::VBComponent *c = components->Item(i);
        if (!isCopyComponent(*c) || !c->CodeModule())
            continue;
        const QString name = vb::LTrim(c->CodeModule()->Name());
        if (name != txtName.Text())
            cmbPaste.AddItem(name);
    }
    if (cmbPaste.ListCount() > 0)
        cmbPaste.setListIndex(0);
    else
        cmdPaste.setEnabled(false);
}

void frmEdit::cmdPaste_Click()
{
    {
        vb::FlagGuard pasting(bPaste);
        OKButton_Click();
    }
    if (strResult.size() <= 1)
        return;
    vbide::VBComponent *target = nullptr;
    try {
        target = vcComp->Collection()->Item(cmbPaste.Text());
    } catch (const std::exception &) {
        return; // the name no longer names a component
    }
    frmPaste paste;
    paste.txtName.setText(cmbPaste.Text());
    paste.Display(target, strResult);
    paste.Unload();
}

} // namespace tools
