#pragma once
// A navigator over a small in-memory project whose hand-offs to other
// modules' windows are stand-ins that record how they were called, with
// helpers that press toolbar buttons and choose drop-down items.
#include "navigatorfixture.h"

#include <addin/sharedstate.h>
#include <vbide/codepane.h>

#include <QMenu>
#include <QToolButton>

namespace navigatortest {

struct HandOffCalls {
    QStringList log;
    QString chooserAnswer;
    QString popUpAnswer;
    QString wizardResult;
    bool workshopOpen = false;
    bool goNewProc = false;
    bool notesVisible = true;
    QString copyResult;
    QString pasteSeen;
};

class ToolbarFixture : public NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::CodeModule *modMain = nullptr;
    HandOffCalls calls;

    void SetUp() override
    {
        project = addProject();
        vbe.setActiveVBProject(project);
        modMain = addComponent(project, vbide::ComponentType::StdModule, "modMain",
                               {"Option Explicit", "Public gCount As Long", "", "' Runs first", "", "Public Sub Main()",
                                "    x = 1", "    x = 2", "End Sub", "", "Private Function Calc() As Long",
                                "    Calc = 1", "    Calc = 2", "End Function"})
                      ->CodeModule();
        addComponent(project, vbide::ComponentType::VBForm, "frmMain",
                     {"Option Explicit", "Private Sub Form_Load()", "End Sub"});
        QStringList many;
        for (int i = 1; i <= 15; ++i)
            many << QStringLiteral("Public Sub P%1()").arg(i, 2, 10, QChar(u'0')) << "    x = 1" << "End Sub";
        addComponent(project, vbide::ComponentType::StdModule, "modMany", many);
        f.VBInstance = &vbe;
        standIns();
        addin::bGoNewProc = false;
        addin::bEditScript = false;
        addin::sWizardParams.clear();
    }

    void standIns()
    {
        navigator::ToolHandOffs &h = f.handOffs;
        h.declareVar = [this](long &, vbide::VBE *v) {
            calls.log << QStringLiteral("declareVar %1").arg(v == &vbe);
            addin::bGoNewProc = calls.goNewProc;
        };
        h.showNotes = [this](vbide::VBE *, bool &bVis) {
            calls.log << QStringLiteral("notes");
            bVis = calls.notesVisible;
        };
        h.chooseWizard = [this] {
            calls.log << QStringLiteral("chooser");
            return calls.chooserAnswer;
        };
        h.chooseWizardPopUp = [this](const QString &wrd) {
            calls.log << QStringLiteral("popup ") + wrd;
            return calls.popUpAnswer;
        };
        h.executeWizard = [this](const QString &key, vbide::VBE *) {
            calls.log << QStringLiteral("execute ") + key + QStringLiteral(" params=") + addin::sWizardParams;
            return calls.wizardResult;
        };
        h.openWorkshop = [this](vbide::VBE *) { calls.log << QStringLiteral("workshop params=") + addin::sWizardParams; };
        h.workshopOpen = [this] { return calls.workshopOpen; };
        h.showAbout = [this] { calls.log << QStringLiteral("about"); };
        h.showInfoPage = [this] { calls.log << QStringLiteral("info"); };
        h.copyProperties = [this](vbide::VBComponent &c, const QString &name) {
            calls.log << QStringLiteral("copy ") + c.Name() + u' ' + name;
            return calls.copyResult;
        };
        h.pasteProperties = [this](vbide::VBComponent &c, const QString &name, QString &sCopy) {
            calls.log << QStringLiteral("paste ") + c.Name() + u' ' + name;
            calls.pasteSeen = sCopy;
        };
    }

    forms::ToolbarButton &button(int index) { return f.tlbr.Buttons()(index); }
    // Presses a button's face, as the user does.
    void press(int index) { button(index).button()->click(); }
    QMenu *dropDown(int index)
    {
        QMenu *menu = button(index).button()->menu();
        Q_EMIT menu->aboutToShow();
        return menu;
    }
    QStringList menuTexts(int index)
    {
        QStringList out;
        for (QAction *a : dropDown(index)->actions())
            out << a->text();
        return out;
    }
    void chooseItem(int index, int item) { dropDown(index)->actions().at(item - 1)->trigger(); }
    bool enabled(int index) { return button(index).Enabled(); }
    void showModule(vbide::CodeModule *module)
    {
        module->CodePane()->Show();
        vbe.setActiveCodePane(module->CodePane());
    }
    void leaveCodeViewAt(int viewLine)
    {
        f.txtCode.SetStrPos(viewLine);
        f.txtCode_Validate();
        f.txtCode_CodeLostFocus(viewLine);
    }
};

} // namespace navigatortest
