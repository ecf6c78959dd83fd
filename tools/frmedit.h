#pragma once
// frmEdit, "Copy Properties": the copy dialog for one designer component.
//
// Entry: the caller creates the form, writes the component's name into txtName, calls
// Display(component), reads strResult once it returns (the copy record; "" when nothing
// was taken) and unloads the form.
//
//   tools::frmEdit edit;
//   edit.txtName.setText(component->Name());
//   edit.Display(component);
//   if (edit.strResult.size() >= 2) copyRecord = edit.strResult;
//   edit.Unload();
//
// The user picks controls as choices for their properties ("Add ->") or event procedures
// ("Events ->"), unchecks lines not to copy, and saves the choices ("Save choices") or
// pastes them at once on another designer ("Paste...", through frmPaste). The header entry
// "   Unusable Event Handlers" as a choice lists the private Subs whose control is gone, which
// "Delete Unused Event handlers" deletes; "  Create Template" puts a FORM{ template of the
// listed controls on the clipboard.
#include <tools/copyrecord.h>

#include <forms/controls.h>
#include <forms/form.h>

namespace vbide {
class Designer;
class VBComponent;
} // namespace vbide

namespace tools {

class frmEdit : public forms::Form {
public:
    frmEdit();
    ~frmEdit() override;

    void Display(vbide::VBComponent *vc1);

    QString strResult; // the copy record after "Save choices"; "" after Cancel
    bool bPaste = false; // set while "Paste..." builds the record

    forms::Label lblName{this, QStringLiteral("lblName")};
    forms::TextBox txtName{this, QStringLiteral("txtName")};
    forms::Label lblComp{this, QStringLiteral("lblComp")};
    forms::ListBox lstComp{this, QStringLiteral("lstComp")};
    forms::ListBox lstTmp{this, QStringLiteral("lstTmp")};
    forms::TextBox txtFind{this, QStringLiteral("txtFind")};
    forms::Label lblAdd{this, QStringLiteral("lblAdd")};
    forms::ListBox lstAdd{this, QStringLiteral("lstAdd")};
    forms::Label lblProp{this, QStringLiteral("lblProp")};
    forms::ListBox lstProp{this, QStringLiteral("lstProp")};
    forms::CommandButton cmdAdd{this, QStringLiteral("cmdAdd")};
    forms::CommandButton CmdEvent{this, QStringLiteral("CmdEvent")};
    forms::CommandButton cmdDel{this, QStringLiteral("cmdDel")};
    forms::CommandButton cmdClr{this, QStringLiteral("cmdClr")};
    forms::CommandButton OKButton{this, QStringLiteral("OKButton")};
    forms::CommandButton CancelButton{this, QStringLiteral("CancelButton")};
    forms::ComboBox cmbPaste{this, QStringLiteral("cmbPaste")};
    forms::CommandButton cmdPaste{this, QStringLiteral("cmdPaste")};
    forms::CommandButton cmdUnused{this, QStringLiteral("cmdUnused")};
    forms::CommandButton cmdTempl{this, QStringLiteral("cmdTempl")};

protected:
    void build() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildControls();
    void buildButtons();
    void placeControls();
    void fitListsToText();
    void connectEvents();
    bool listControls();
    vbide::Designer *designer() const;

    void cmdAdd_Click();
    void addChoice(const QString &entry);
    void CmdEvent_Click();
    void addEventsChoice(const QString &entry);
    void cmdDel_Click();
    void cmdClr_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void cmdPaste_Click();
    void lstComp_Click();
    void lstAdd_Click();
    void showProperties(const QString &choice);
    void lstProp_ItemCheck(int Item);
    void txtFind_KeyPress(int &KeyAscii);
    void cmdUnused_Click();
    void cmdTempl_Click();

    void UpdatePasteTargets();
    void ListEventHandlers(const QString &prefix, bool &found);
    void listOrphanHandlers(bool &found);
    void addPropLine(const QString &line, long itemData, bool checked);
    void beginRefill();
    void endRefill();
    void FilterComponents();
    void setChoiceButtons(bool enabled);
    QStringList choices() const;
    QStringList listedEntries() const;

    vbide::VBComponent *vcComp = nullptr;
    Exclusions sExclude;
    bool bFilling = false;
    // How much wider than designed the control and choice lists are (twips).
    struct Widening {
        double comp = 0;
        double add = 0;
        friend bool operator==(const Widening &, const Widening &) = default;
    };
    Widening m_widen;
};

} // namespace tools
