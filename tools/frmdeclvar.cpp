#include <tools/frmdeclvar.h>

#include <tools/declarations.h>
#include <tools/notesfile.h>

#include <addin/codetext.h>
#include <addin/sharedstate.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

namespace tools {

namespace {

ModuleLineReader readerOf(vbide::CodeModule *module)
{
    return [module](int line) { return module->Lines(line, 1); };
}

} // namespace

frmDeclVar::frmDeclVar() : Form(QStringLiteral("frmDeclVar")) {}

void frmDeclVar::build()
{
    setCaption(QStringLiteral("Declare Variable or Procedure"));
    setBorderStyle(3);
    setStartUpPosition(2);
    Move(0, 0, 10380 + 120, 4455 + 405);
    buildControls();
    connectEvents();
}

void frmDeclVar::buildControls()
{
    optLocal.Move(75, 90, 2415, 255);
    optLocal.setCaption(QStringLiteral("In current procedure"));
    optMod.Move(2715, 105, 1695, 255);
    optMod.setCaption(QStringLiteral("Module level"));
    optProj.Move(4560, 90, 1695, 255);
    optProj.setCaption(QStringLiteral("Project level"));
    optLocal.setValue(true);
    Frame1.Move(6360, -30, 1320, 1185);
    Frame1.setCaption(QString());
    const struct { forms::OptionButton &option; const char *caption; double top; } keywords[] = {
        {optPriv, "Private", 180}, {optPubl, "Public", 495}, {optStat, "Static", 810}};
    for (const auto &k : keywords) {
        k.option.setContainer(Frame1);
        k.option.Move(120, k.top, 1095, 255);
        k.option.setCaption(QString::fromLatin1(k.caption));
    }
    optPriv.setValue(true);
    Label2.Move(8625, 315, 1200, 255);
    Label2.setCaption(QStringLiteral("Module:"));
    lblMod.Move(7770, 615, 2565, 255);
    lblMod.setCaption(QStringLiteral("-"));
    Label1.Move(255, 390, 2000, 255);
    Label1.setCaption(QStringLiteral("Variable Name:"));
    txtVar.Move(225, 690, 6105, 315);
    txtVar.setToolTipText(QStringLiteral("Type Var definitions here without DIM"));
    Label3.Move(210, 1050, 3300, 255);
    Label3.setCaption(QStringLiteral("Example: i as long,str as string..."));
    chkSub.Move(3600, 1050, 2400, 255);
    chkSub.setCaption(QStringLiteral("Declare Procedure"));
    lstCode.Move(210, 1350, 9960, 2460);
    txtSub.setMultiLine(true);
    txtSub.setScrollBars(3);
    txtSub.setVisible(false);
    cmdOk.Move(5790, 3960, 1335, 375);
    cmdOk.setCaption(QStringLiteral("OK"));
    cmdOk.setToolTipText(QStringLiteral("Add Var definition as new string"));
    cmdOk.setDefault(true);
    cmdAdd.Move(7245, 3960, 1575, 375);
    cmdAdd.setCaption(QStringLiteral("Add to the End"));
    cmdAdd.setToolTipText(QStringLiteral("Add Var definition to the End of selected line"));
    cmdCancel.Move(8940, 3960, 1230, 375);
    cmdCancel.setCaption(QStringLiteral("Cancel"));
    cmdCancel.setCancel(true);
}

void frmDeclVar::connectEvents()
{
    cmdOk.onClick = [this] { cmdOk_Click(); };
    cmdAdd.onClick = [this] { cmdAdd_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    chkSub.onClick = [this] { chkSub_Click(); };
    optLocal.onClick = [this] { optLocal_Click(); };
    optMod.onClick = [this] { optMod_Click(); };
    optProj.onClick = [this] { optProj_Click(); };
    lstCode.onClick = [this] { lstCode_Click(); };
    txtVar.onChange = [this] { txtVar_Change(); };
}

void frmDeclVar::DeclareVar(long &CurNum, vbide::VBE *vbins)
{
    (void)CurNum;
    mVBE = vbins;
    nProcLine = 0;
    nStdModule = 0;
    bAddMode = false;
    addin::bGoNewProc = false;
    Load();
    InitDeclareContext();
    bFocusNames = true;
    Show(forms::vbModal);
}

// The dialog opens ready for typing: the focus starts in the names box, so
// that typed names land there and Enter presses OK.
void frmDeclVar::Form_Activate()
{
    if (!bFocusNames)
        return;
    bFocusNames = false;
    vb::ignoringErrors([this] { txtVar.SetFocus(); });
}

void frmDeclVar::InitDeclareContext()
{
    bInit = true;
    vb::ignoringErrors([this] {
        optProj.setValue(true);
        for (forms::Control *c : std::initializer_list<forms::Control *>{&optProj, &optLocal, &optMod, &cmdOk, &cmdAdd})
            c->setEnabled(false);
        vbide::CodePane *pane = mVBE ? mVBE->ActiveCodePane() : nullptr;
        cmActive = pane ? pane->CodeModule() : nullptr;
        if (!cmActive)
            return;
        lblMod.setCaption(cmActive->Name());
        optMod.setEnabled(true);
        optMod.setValue(true);
        enableKeywords(false);
        int s, sc, el, ec;
        pane->GetSelection(s, sc, el, ec);
        const int d = cmActive->CountOfDeclarationLines();
        const int header = findProcedureHeader(readerOf(cmActive), s, d);
        if (header > 0) {
            nProcLine = header;
            enableKeywords(true);
            optLocal.setEnabled(true);
            optLocal.setValue(true);
            listLines(cmActive, header, s - header < 3 ? header + 10 : s);
        } else {
            listLines(cmActive, 1, d);
        }
        lstCode.setListIndex(0); // an empty list ends the set-up here
        for (int i = 1; i <= mVBE->activeProject().VBComponents().Count(); ++i)
            if (mVBE->activeProject().VBComponents().Item(i)->Type() == vbide::ComponentType::StdModule) {
                optProj.setEnabled(true);
                nStdModule = i;
                break;
            }
    });
    bInit = false;
}

// Public belongs to a declarations section and Static to a procedure: the
// keyword the scope cannot take is unavailable, and Private (Dim) replaces it.
void frmDeclVar::enableKeywords(bool local)
{
    optPubl.setEnabled(!local);
    optStat.setEnabled(local);
    if ((local && optPubl.Value()) || (!local && optStat.Value()))
        optPriv.setValue(true);
}

// Lines first..last of a module, one entry each; lines past the end are not listed.
void frmDeclVar::listLines(vbide::CodeModule *module, int first, int last)
{
    lstCode.Clear();
    for (int line = first; line <= last && line <= module->CountOfLines(); ++line)
        lstCode.AddItem(module->Lines(line, 1));
}

vbide::CodeModule *frmDeclVar::standardModule() const
{
    if (nStdModule < 1 || !mVBE || !mVBE->ActiveVBProject())
        return nullptr;
    return mVBE->activeProject().VBComponents().Item(int(nStdModule))->CodeModule();
}

void frmDeclVar::optMod_Click()
{
    if (bInit || !cmActive)
        return;
    vb::ignoringErrors([this] {
        enableKeywords(false);
        listLines(cmActive, 1, cmActive->CountOfDeclarationLines());
        lstCode.setListIndex(0);
        lblMod.setCaption(cmActive->Name());
    });
}

void frmDeclVar::optLocal_Click()
{
    if (bInit || !cmActive || nProcLine < 1)
        return;
    vb::ignoringErrors([this] {
        enableKeywords(true);
        listLines(cmActive, int(nProcLine), int(nProcLine) + 10);
        lstCode.setListIndex(0);
        lblMod.setCaption(cmActive->Name());
    });
}

void frmDeclVar::optProj_Click()
{
    if (bInit || nStdModule < 1)
        return;
    vb::ignoringErrors([this] {
        vbide::CodeModule *module = standardModule();
        if (!module)
            return;
        enableKeywords(false);
        listLines(module, 1, module->CountOfDeclarationLines());
        lstCode.setListIndex(0);
        lblMod.setCaption(module->Name());
    });
}

void frmDeclVar::txtVar_Change()
{
    if (!txtVar.Text().isEmpty()) {
        cmdOk.setEnabled(true);
    } else {
        cmdOk.setEnabled(false);
        cmdAdd.setEnabled(false);
    }
    lstCode_Click();
}

void frmDeclVar::lstCode_Click()
{
    if (lstCode.ListIndex() > 0 && !txtVar.Text().isEmpty())
        cmdAdd.setEnabled(true);
    else if (chkSub.Value() != forms::vbChecked)
        cmdAdd.setEnabled(false);
}

void frmDeclVar::cmdAdd_Click()
{
    bAddMode = true;
    cmdOk_Click();
}

void frmDeclVar::cmdCancel_Click()
{
    Unload();
}

void frmDeclVar::cmdOk_Click()
{
    vb::ignoringErrors([this] {
        if (chkSub.Value() == forms::vbChecked) {
            insertProcedure();
            return;
        }
        const QString list = withKeywordCase(BuildDeclarationList(txtVar.Text()));
        if (list.isEmpty())
            return; // nothing typed that declares a name: no bare keyword line
        if (bAddMode) {
            bAddMode = false;
            appendToChosenLine(list);
        } else {
            insertDeclaration(list);
        }
    });
    Unload();
}

void frmDeclVar::appendToChosenLine(const QString &list)
{
    const int i = lstCode.ListIndex();
    const QString line = appendToDeclaration(lstCode.List(i), list);
    if (optLocal.Value() && cmActive)
        cmActive->ReplaceLine(int(nProcLine) + i, line);
    else if (optProj.Value()) {
        if (vbide::CodeModule *module = standardModule())
            module->ReplaceLine(i + 1, line);
    } else if (cmActive)
        cmActive->ReplaceLine(i + 1, line);
}

void frmDeclVar::insertDeclaration(const QString &list)
{
    if (optLocal.Value()) {
        if (!cmActive || nProcLine < 1)
            return;
        const QString keyword = optPriv.Value() ? QStringLiteral("Dim ") : QStringLiteral("Static ");
        nProcLine = lineAfterHeader(readerOf(cmActive), int(nProcLine));
        cmActive->InsertLines(int(nProcLine), keyword + list);
        return;
    }
    const QString keyword = optPubl.Value() ? QStringLiteral("Public ") : QStringLiteral("Private ");
    vbide::CodeModule *module = optProj.Value() ? standardModule() : cmActive;
    if (module)
        module->InsertLines(module->CountOfDeclarationLines() + 1, keyword + list);
}

void frmDeclVar::insertProcedure()
{
    vbide::CodeModule *module = optProj.Value() && nStdModule >= 1 ? standardModule() : cmActive;
    if (!module)
        return;
    txtSub.setText(MatchExitEndKeywords(txtSub.Text()));
    const int n = module->CountOfLines();
    module->InsertLines(n + 1, QStringLiteral("\r\n") + txtSub.Text());
    if (bAddMode) {
        module->CodePane()->SetSelection(n + 2, 1, n + 2, 1);
        addin::bGoNewProc = true;
    }
}

void frmDeclVar::chkSub_Click()
{
    vb::ignoringErrors([this] {
        if (chkSub.Value() == forms::vbChecked)
            enterProcedureMode();
        else
            leaveProcedureMode();
    });
}

void frmDeclVar::enterProcedureMode()
{
    txtSub.Move(lstCode.Left(), lstCode.Top(), lstCode.Width(), lstCode.Height());
    bAddWasEnabled = cmdAdd.Enabled();
    bOkWasEnabled = cmdOk.Enabled();
    cmdAdd.setEnabled(true);
    cmdAdd.setCaption(QStringLiteral("Add and Go"));
    cmdOk.setCaption(QStringLiteral("Add"));
    if (txtSub.Text().size() < 3)
        loadTemplate();
    cmdOk.setEnabled(true);
    txtVar.setLocked(true);
    txtSub.setVisible(true);
    txtSub.SetFocus();
}

void frmDeclVar::loadTemplate()
{
    const QString file = addin::GetProjectDataFileName(mVBE);
    const QString text = readProcedureTemplate(file);
    if (!text.isEmpty())
        txtSub.setText(text);
    if (txtSub.Text().size() < 3)
        vb::MsgBox(QStringLiteral("Create Template for Procedure. Use NoteBook button on ToolBar."), vb::vbOKOnly);
}

void frmDeclVar::leaveProcedureMode()
{
    txtSub.setVisible(false);
    cmdAdd.setEnabled(bAddWasEnabled);
    cmdAdd.setCaption(QStringLiteral("Add to the End"));
    cmdOk.setCaption(QStringLiteral("Ok"));
    cmdOk.setEnabled(bOkWasEnabled);
    txtVar.setLocked(false);
}

void frmDeclVar::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    (void)Cancel;
    (void)UnloadMode;
    mVBE = nullptr;
    cmActive = nullptr;
}

} // namespace tools
