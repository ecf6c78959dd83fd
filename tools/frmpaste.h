#pragma once
// frmPaste, "Paste Properties": applies a copy record (or a MENU{ block) to a target
// designer component.
//
// Entry: the caller creates the form, writes the target's name into txtName, calls
// Display(target, record) and unloads the form once it returns. The record is only read.
//
//   tools::frmPaste paste;
//   paste.txtName.setText(target->Name());
//   paste.Display(target, copyRecord);
//   paste.Unload();
//
// A text that is no copy record or menu block, or a record whose source component is not
// in the target's project, shows nothing. For a control choice the dialog lists the
// target's controls of the source's class: "Paste->" sets the checked properties on the
// chosen one, "Add ->" creates a new control like the source. For an "Events of" choice it
// copies the checked procedures, renamed for the chosen control and given or stripped of an
// array's Index parameter ("Paste->" replaces procedures of the same name, asking first for
// one that holds code; "Add ->" keeps them); copies that lost the Index parameter but
// still use Index are named in a message. A MENU{ block's lines become menu
// controls with "Add All". A paste that fails leaves the target as it was.
#include <tools/copyrecord.h>

#include <forms/controls.h>
#include <forms/form.h>

namespace vbide {
class Designer;
class VBComponent;
class VBControl;
} // namespace vbide

namespace tools {

class frmPaste : public forms::Form {
public:
    frmPaste();
    ~frmPaste() override;

    void Display(vbide::VBComponent *vc1, const QString &sCopy);

    QString strResult; // emptied by Cancel and after menus were created
    QString sClick;    // the entry the "Add ->" loop is processing; "" otherwise
    int iLng = 0;      // that entry's index plus 1; 0 otherwise

    forms::Label lblFrom{this, QStringLiteral("lblFrom")};
    forms::TextBox txtFrom{this, QStringLiteral("txtFrom")};
    forms::Label lblName{this, QStringLiteral("lblName")};
    forms::TextBox txtName{this, QStringLiteral("txtName")};
    forms::Label lblAdd{this, QStringLiteral("lblAdd")};
    forms::ListBox lstAdd{this, QStringLiteral("lstAdd")};
    forms::Label lblProp{this, QStringLiteral("lblProp")};
    forms::ListBox lstProp{this, QStringLiteral("lstProp")};
    forms::Label lblView{this, QStringLiteral("lblView")};
    forms::ListBox lstView{this, QStringLiteral("lstView")};
    forms::ListBox lstComp{this, QStringLiteral("lstComp")};
    forms::Label lblDone{this, QStringLiteral("lblDone")};
    forms::ListBox lstDone{this, QStringLiteral("lstDone")};
    forms::CommandButton cmdAdd{this, QStringLiteral("cmdAdd")};
    forms::CommandButton cmdInsert{this, QStringLiteral("cmdInsert")};
    forms::CommandButton CancelButton{this, QStringLiteral("CancelButton")};

protected:
    void build() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildControls();
    void connectEvents();
    bool readMenuBlock(const QString &sCopy);
    bool readCopyRecord(const QString &sCopy);
    vbide::VBComponent *findSource() const;
    vbide::Designer *targetDesigner() const;
    vbide::Designer *sourceDesigner() const;
    bool oneDesigner() const;

    void ListTargetControls();
    void lstAdd_Click();
    void showChoice(const QString &entry);
    void listCandidates(const QString &entry, const QString &className);
    void showSourceProperties(const QString &entry);
    void lstView_Click();
    void lstProp_ItemCheck(int Item);
    void cmdAdd_Click();
    void pasteChoice(const QString &entry);
    vbide::VBControl *addedControl(const QString &entry);
    void setCheckedProperties(vbide::VBControl &target);
    void noteUnpastedRecords(const QString &entry);
    void choiceDone(const QString &entry);
    void createMenus();
    void cmdInsert_Click();
    void addSelectedEntries();
    void CancelButton_Click();
    void ListEventHandlers(const QString &prefix, bool &found);
    void PasteEventHandlers(bool &bAdd);
    void pasteHandler(const QString &line, const QString &sourceName, const ControlRef &target, bool bAdd);
    void noteLostIndex(const QString &sourceName, const QString &targetName);
    void endRefill();

    vbide::VBComponent *vcTarget = nullptr;
    vbide::VBComponent *vcSource = nullptr;
    Exclusions sExclude;
    bool bFilling = false;
    bool bAddMode = false;
    bool bMenuMode = false;
    bool m_menuBlock = false; // Display was given a MENU{ block
    bool m_busy = false;      // the "Add ->" loop runs: Cancel and the close box wait
    QStringList m_lostIndex;  // procedures a paste copied without Index that still use it
};

} // namespace tools
