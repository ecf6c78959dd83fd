#pragma once
// frmDeclVar: the modal dialog "Declare Variable or Procedure". DeclareVar
// opens it over the IDE's active code pane: typed names become a Dim/Static
// line in the procedure holding the caret, a Private/Public/Static line in the
// declarations of the module or of the project's first standard module, or
// are added to the end of a chosen declaration line. In procedure mode the
// project's procedure template (from the notes file) is appended to the
// module; "Add and Go" puts the caret on it and sets addin::bGoNewProc.
// The dialog unloads itself after each action.
#include <forms/controls.h>
#include <forms/form.h>

namespace vbide {
class CodeModule;
class VBE;
} // namespace vbide

namespace tools {

class frmDeclVar : public forms::Form {
public:
    frmDeclVar();

    // CurNum is the active module's position; the dialog does not need it.
    void DeclareVar(long &CurNum, vbide::VBE *vbins);

    forms::OptionButton optLocal{this, QStringLiteral("optLocal")};
    forms::OptionButton optMod{this, QStringLiteral("optMod")};
    forms::OptionButton optProj{this, QStringLiteral("optProj")};
    forms::Frame Frame1{this, QStringLiteral("Frame1")};
    forms::OptionButton optPriv{this, QStringLiteral("optPriv")};
    forms::OptionButton optPubl{this, QStringLiteral("optPubl")};
    forms::OptionButton optStat{this, QStringLiteral("optStat")};
    forms::Label Label2{this, QStringLiteral("Label2")};
    forms::Label lblMod{this, QStringLiteral("lblMod")};
    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::TextBox txtVar{this, QStringLiteral("txtVar")};
    forms::Label Label3{this, QStringLiteral("Label3")};
    forms::CheckBox chkSub{this, QStringLiteral("chkSub")};
    forms::ListBox lstCode{this, QStringLiteral("lstCode")};
    forms::TextBox txtSub{this, QStringLiteral("txtSub")};
    forms::CommandButton cmdOk{this, QStringLiteral("cmdOk")};
    forms::CommandButton cmdAdd{this, QStringLiteral("cmdAdd")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

protected:
    void build() override;
    void Form_Activate() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;

private:
    void buildControls();
    void connectEvents();
    void InitDeclareContext();
    void enableKeywords(bool local);
    void listLines(vbide::CodeModule *module, int first, int last);
    vbide::CodeModule *standardModule() const;
    void cmdOk_Click();
    void insertDeclaration(const QString &list);
    void appendToChosenLine(const QString &list);
    void insertProcedure();
    void cmdAdd_Click();
    void cmdCancel_Click();
    void chkSub_Click();
    void enterProcedureMode();
    void leaveProcedureMode();
    void loadTemplate();
    void optLocal_Click();
    void optMod_Click();
    void optProj_Click();
    void lstCode_Click();
    void txtVar_Change();

    long nProcLine = 0;
    long nStdModule = 0;
    bool bAddMode = false;
    bool bAddWasEnabled = false;
    vbide::VBE *mVBE = nullptr;
    bool bInit = false;
    vbide::CodeModule *cmActive = nullptr;
    bool bOkWasEnabled = false;
    bool bFocusNames = false; // the opening's activation puts the focus into txtVar
};

} // namespace tools
