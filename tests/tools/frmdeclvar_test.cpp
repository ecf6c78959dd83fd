#include <tools/frmdeclvar.h>

#include "toolsfixture.h"

#include <addin/sharedstate.h>
#include <scriptedprompts.h>
#include <tempdir.h>
#include <qtprinters.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using toolstest::MemoryProject;
using toolstest::click;
using tools::frmDeclVar;
using vbide::ComponentType;

namespace {

struct Scope {
    enum Kind { Local, Module, Project };
};

// Opens the dialog over `module` with the caret on `caret`, types `names`,
// picks a scope and a keyword and presses a button.
void declare(MemoryProject &p, vbide::CodeModule *module, int caret, const std::function<void(frmDeclVar &)> &act)
{
    p.caret(module, caret);
    frmDeclVar f;
    long curNum = 1;
    toolstest::whileShown(f, [&] { f.DeclareVar(curNum, &p.vbe); }, [&] { act(f); });
    EXPECT_FALSE(f.isLoaded()) << "the dialog unloads itself";
}

const QStringList procedureOnly = {"Private Sub A()", "    x = 1", "End Sub"};

} // namespace

TEST(frmDeclVar, DeclarationLinesInEveryKindOfModule)
{
    struct Case {
        const char *what;
        ComponentType type;
        QStringList code;
        int caret;
        std::function<void(frmDeclVar &)> choose;
        QStringList want;
    };
    const auto typeAndOk = [](std::function<void(frmDeclVar &)> before) {
        return [before](frmDeclVar &f) {
            if (before)
                before(f);
            f.txtVar.setText("i,strName");
            click(f.cmdOk);
        };
    };
    const Case cases[] = {
        {"empty module: module scope", ComponentType::StdModule, {}, 1, typeAndOk({}),
         {"Private i As Long,strName As String"}},
        {"Option Explicit: after it", ComponentType::StdModule, {"Option Explicit"}, 1,
         typeAndOk([](frmDeclVar &f) { f.optPubl.setValue(true); }),
         {"Option Explicit", "Public i As Long,strName As String"}},
        {"with declarations: after the last one", ComponentType::ClassModule,
         {"Option Explicit", "Private m As Long", "", "Private Sub Class_Initialize()", "End Sub"}, 2,
         typeAndOk({}),
         {"Option Explicit", "Private m As Long", "Private i As Long,strName As String", "",
          "Private Sub Class_Initialize()", "End Sub"}},
        {"only procedures: local Dim after the header", ComponentType::StdModule, procedureOnly, 2,
         typeAndOk({}), {"Private Sub A()", "Dim i As Long,strName As String", "    x = 1", "End Sub"}},
        {"local Static", ComponentType::VBForm, procedureOnly, 2,
         typeAndOk([](frmDeclVar &f) { f.optStat.setValue(true); }),
         {"Private Sub A()", "Static i As Long,strName As String", "    x = 1", "End Sub"}},
        {"a form, module scope chosen from local", ComponentType::VBForm, procedureOnly, 2,
         typeAndOk([](frmDeclVar &f) { f.optMod.setValue(true); }),
         {"Private i As Long,strName As String", "Private Sub A()", "    x = 1", "End Sub"}},
        {"a typed \"as\" reads \"As\", as VB lists it", ComponentType::StdModule, procedureOnly, 2,
         [](frmDeclVar &f) {
             f.txtVar.setText("nCount as l, sName as s, v as variant");
             click(f.cmdOk);
         },
         {"Private Sub A()", "Dim nCount As Long, sName As String, v As Variant", "    x = 1", "End Sub"}},
        {"continued header", ComponentType::StdModule,
         {"Sub B(ByVal a As Long, _", "    ByVal b As Long)", "    x = 1", "End Sub"}, 3, typeAndOk({}),
         {"Sub B(ByVal a As Long, _", "    ByVal b As Long)", "Dim i As Long,strName As String", "    x = 1", "End Sub"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryProject p;
        vbide::CodeModule *module = p.add(c.type, "Mod1", c.code);
        declare(p, module, c.caret, c.choose);
        EXPECT_EQ(MemoryProject::lines(module), c.want);
    }
}

TEST(frmDeclVar, ProjectScopeWritesIntoTheFirstStandardModule)
{
    MemoryProject p;
    vbide::CodeModule *form = p.add(ComponentType::VBForm, "Form1", procedureOnly);
    vbide::CodeModule *first = p.add(ComponentType::StdModule, "Globals", {"Option Explicit", "Public g As Long"});
    p.add(ComponentType::StdModule, "Other", {"Option Explicit"});
    declare(p, form, 2, [&](frmDeclVar &f) {
        EXPECT_TRUE(f.optProj.Enabled());
        f.optProj.setValue(true);
        EXPECT_EQ(f.lblMod.Caption(), "Globals");
        EXPECT_EQ(f.lstCode.ListCount(), 2);
        EXPECT_TRUE(f.optPubl.Enabled());
        EXPECT_FALSE(f.optStat.Enabled()) << "no Static in a declarations section";
        f.optPubl.setValue(true);
        f.txtVar.setText("k");
        click(f.cmdOk);
    });
    EXPECT_EQ(MemoryProject::lines(first), (QStringList{"Option Explicit", "Public g As Long", "Public k As Long"}));
    EXPECT_EQ(MemoryProject::lines(form), procedureOnly);
}

TEST(frmDeclVar, ScopesAndButtonStates)
{
    MemoryProject p;
    vbide::CodeModule *module = p.add(ComponentType::ClassModule, "Class1",
                                      {"Option Explicit", "Private a As Long", "", "Sub A()", "x", "y", "z", "w", "End Sub"});
    declare(p, module, 8, [&](frmDeclVar &f) {
        EXPECT_TRUE(f.optLocal.Value());
        EXPECT_FALSE(f.optPubl.Enabled());
        EXPECT_FALSE(f.optProj.Enabled()) << "no standard module";
        EXPECT_EQ(f.lstCode.ListCount(), 5) << "header to the caret line";
        EXPECT_EQ(f.lstCode.List(0), "Sub A()");
        EXPECT_FALSE(f.cmdOk.Enabled());
        f.txtVar.setText("n");
        EXPECT_TRUE(f.cmdOk.Enabled());
        EXPECT_FALSE(f.cmdAdd.Enabled()) << "the first entry is the header";
        f.lstCode.setListIndex(1);
        EXPECT_TRUE(f.cmdAdd.Enabled());
        f.txtVar.setText("");
        EXPECT_FALSE(f.cmdOk.Enabled());
        EXPECT_FALSE(f.cmdAdd.Enabled());
        f.optMod.setValue(true);
        EXPECT_EQ(f.lstCode.ListCount(), 2);
        EXPECT_TRUE(f.optPubl.Enabled());
        f.optLocal.setValue(true);
        EXPECT_EQ(f.lstCode.ListCount(), 6) << "local scope lists the header and ten lines (as far as they go)";
        click(f.cmdCancel);
    });
    EXPECT_EQ(module->CountOfLines(), 9);
}

TEST(frmDeclVar, AddToTheEndOfAChosenLine)
{
    struct Case { const char *what; QString line; QString want; };
    const Case cases[] = {
        {"plain", "Private a As Long", "Private a As Long, i As Long"},
        {"before a comment", "Private a As Long ' count", "Private a As Long, i As Long ' count"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemoryProject p;
        vbide::CodeModule *module = p.add(ComponentType::StdModule, "M", {"Option Explicit", c.line, "", "Sub A()", "End Sub"});
        declare(p, module, 1, [&](frmDeclVar &f) {
            f.txtVar.setText("i");
            f.lstCode.setListIndex(1);
            click(f.cmdAdd);
        });
        EXPECT_EQ(module->Lines(2, 1), c.want);
        EXPECT_EQ(module->CountOfLines(), 5);
    }
}

TEST(frmDeclVar, NothingDeclaredWritesNothing)
{
    for (const QString &typed : {QStringLiteral("   "), QStringLiteral(",x")}) {
        SCOPED_TRACE(typed.toStdString());
        MemoryProject p;
        vbide::CodeModule *module = p.add(ComponentType::StdModule, "M", {"Option Explicit", "Private a As Long"});
        declare(p, module, 1, [&](frmDeclVar &f) {
            f.txtVar.setText(typed);
            click(f.cmdOk);
        });
        EXPECT_EQ(MemoryProject::lines(module), (QStringList{"Option Explicit", "Private a As Long"}));
    }
}

TEST(frmDeclVar, NoCodePaneListsNothing)
{
    MemoryProject p;
    p.add(ComponentType::StdModule, "M", {"Option Explicit"});
    frmDeclVar f;
    long n = 0;
    toolstest::whileShown(f, [&] { f.DeclareVar(n, &p.vbe); }, [&] {
        EXPECT_FALSE(f.optLocal.Enabled());
        EXPECT_FALSE(f.optMod.Enabled());
        EXPECT_FALSE(f.optProj.Enabled());
        EXPECT_EQ(f.lstCode.ListCount(), 0);
        f.txtVar.setText("i");
        click(f.cmdOk);
    });
    EXPECT_FALSE(f.isLoaded());
}

TEST(frmDeclVar, ProcedureModeAppendsTheTemplateAndGoes)
{
    testsupport::TempDir dir;
    dir.write("Proj.tvd", "0,a note\r\n[Procedure Template]\r\nPrivate Function Name () As Long\r\nExit Sub\r\nEnd Sub\r\n");
    MemoryProject p(dir.file("Proj.VBP"));
    QStringList code;
    for (int i = 1; i <= 40; ++i)
        code << QStringLiteral("' line %1").arg(i);
    vbide::CodeModule *module = p.add(ComponentType::StdModule, "M", code);
    addin::bGoNewProc = false;
    declare(p, module, 3, [&](frmDeclVar &f) {
        f.chkSub.setValue(forms::vbChecked);
        EXPECT_TRUE(f.txtSub.Visible());
        EXPECT_EQ(f.cmdAdd.Caption(), "Add and Go");
        EXPECT_EQ(f.cmdOk.Caption(), "Add");
        EXPECT_TRUE(f.txtVar.Locked());
        click(f.cmdAdd);
    });
    EXPECT_EQ(module->Lines(41, 1), "");
    EXPECT_EQ(module->Lines(42, 4), "Private Function Name () As Long\r\nExit Function\r\nEnd Function\r\n");
    int sl, sc, el, ec;
    module->CodePane()->GetSelection(sl, sc, el, ec);
    EXPECT_EQ(sl, 42);
    EXPECT_EQ(sc, 1);
    EXPECT_TRUE(addin::bGoNewProc);
    addin::bGoNewProc = false;
}

TEST(frmDeclVar, ProcedureModeWithoutTemplateSaysWhereToMakeOne)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    MemoryProject p; // never saved: no notes file
    vbide::CodeModule *module = p.add(ComponentType::StdModule, "M", {"Option Explicit"});
    declare(p, module, 1, [&](frmDeclVar &f) {
        f.chkSub.setValue(forms::vbChecked);
        EXPECT_EQ(prompts.texts(), QStringList{"Create Template for Procedure. Use NoteBook button on ToolBar."});
        f.chkSub.setValue(forms::vbUnchecked);
        EXPECT_EQ(f.cmdOk.Caption(), "Ok");
        EXPECT_EQ(f.cmdAdd.Caption(), "Add to the End");
        EXPECT_FALSE(f.txtSub.Visible());
        EXPECT_FALSE(f.txtVar.Locked());
        click(f.cmdCancel);
    });
}

// The dialog opens with the focus in the names box: typed names land there and
// Enter declares them.
TEST(frmDeclVar, OpensReadyForTypingNames)
{
    MemoryProject p;
    vbide::CodeModule *m = p.add(ComponentType::StdModule, "Module1", {"Option Explicit"});
    declare(p, m, 1, [](frmDeclVar &f) {
        QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus, f.txtVar.widget());
        QTest::keyClicks(focus, "i,strName");
        QTest::keyClick(focus, Qt::Key_Return);
    });
    EXPECT_EQ(MemoryProject::lines(m), (QStringList{"Option Explicit", "Private i As Long,strName As String"}));
}
