// The designer search: property values of every designer's controls listed
// in the code view, and a click on the window stopping it.
#include "searchfixture.h"

#include <scriptedprompts.h>

#include <vbide/properties.h>

#include <QApplication>
#include <QMouseEvent>

using searchtest::NavigatorSearch;

namespace {

class DesignerSearch : public NavigatorSearch {
protected:
    QStringList codeLines()
    {
        QStringList out;
        for (int i = 1; i <= f.txtCode.ListCount(); ++i)
            out << f.txtCode.List(i);
        return out;
    }
    vbide::VBComponent *addForm(const char *name)
    {
        return addComponent(project, vbide::ComponentType::VBForm, name, {"Option Explicit", "' empty"});
    }
};

TEST_F(DesignerSearch, ListsControlAndComponentHitsByModule)
{
    vbide::VBComponent *about = addForm("frmAbout");
    about->Designer()->root()->setPropertyValue(QStringLiteral("Caption"), QStringLiteral("About the totals"));
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("total");
    showAndActivate();
    choose("frmMain");
    f.SearchInDesigners();
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records().front().text, "Type SubString for Searching in Properties");
    EXPECT_EQ(codeLines(), QStringList({"ModuleName = frmMain", "  Component = txtAmount  Text = Grand total", " ",
                                        "ModuleName = frmAbout", "  Caption = About the totals"}))
        << "a control is named by its own name; Name itself is not searched";
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >");
    EXPECT_EQ(f.txtCode.ListIndex(), 1);
    EXPECT_FALSE(f.bSearchingDesigners);
    EXPECT_EQ(f.stack.iStackDepth, 2) << "the view before and the new result view";
    EXPECT_TRUE(f.lstSave.List(0).startsWith("+()+frmMain +|"));
    EXPECT_TRUE(f.lstSave.List(f.stack.iStackTop).startsWith("+()+*** +|"));
}

TEST_F(DesignerSearch, ShortTextOrNoHits)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("t").answerInput("nowhere").answer(vb::vbOK);
    showAndActivate();
    const QString shown = f.txtCode.Text();
    f.SearchInDesigners();
    f.SearchInDesigners();
    EXPECT_EQ(prompts.texts().last(), "Components Properties are not found.");
    EXPECT_EQ(f.txtCode.Text(), shown);
    EXPECT_EQ(f.stack.iStackDepth, 0);
}

TEST_F(DesignerSearch, NumbersAreSearchedAsWritten)
{
    project->VBComponents().Item(QStringLiteral("frmMain"))->Designer()->VBControls().Item(QStringLiteral("txtAmount"))
        ->setPropertyValue(QStringLiteral("Left"), 4321);
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("4321").answerInput("-4321").answer(vb::vbOK);
    showAndActivate();
    f.SearchInDesigners();
    EXPECT_EQ(codeLines(), QStringList({"ModuleName = frmMain", "  Component = txtAmount  Left = 4321"}));
    f.SearchInDesigners();
    EXPECT_EQ(prompts.texts().last(), "Components Properties are not found.");
}

TEST_F(DesignerSearch, ListPropertyValuesAreJoined)
{
    int reads = 0;
    vbide::Property list(QStringLiteral("List"), [] { return vb::Variant(); }, {}, 21, [&reads](int i) {
        ++reads;
        return vb::Variant(i < 3 ? QStringLiteral("v%1").arg(i) : QString());
    });
    EXPECT_EQ(navigator::frmAddIn::GetPropertyValue(list), "v0,v1,v2,");
    EXPECT_EQ(reads, 4) << "up to the first empty value";
    vbide::Property failing(QStringLiteral("Picture"), {});
    EXPECT_EQ(navigator::frmAddIn::GetPropertyValue(failing), "");
    vbide::Property number(QStringLiteral("Left"), [] { return vb::Variant(120); });
    EXPECT_EQ(navigator::frmAddIn::GetPropertyValue(number), "120");
}

// The click arrives while the second form is searched: the events run at the
// latest before the next form, so the third form is never searched.
TEST_F(DesignerSearch, AClickOnTheWindowStopsTheSearch)
{
    for (const char *name : {"frmA", "frmB", "frmC"}) {
        vbide::VBComponent *form = addForm(name);
        for (int i = 0; i < 3; ++i)
            form->Designer()->VBControls().Add(QStringLiteral("TextBox"))->setPropertyValue(
                QStringLiteral("Text"), QStringLiteral("needle"));
    }
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput("needle");
    showAndActivate();
    QStringList visited;
    f.txtClip.onChange = [&] {
        visited << f.txtClip.Text();
        if (f.txtClip.Text() == "frmB") {
            QWidget *w = f.window();
            QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                           w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
        }
    };
    f.SearchInDesigners();
    EXPECT_EQ(visited, QStringList({"frmMain", "frmA", "frmB"}));
    const QStringList lines = codeLines();
    EXPECT_TRUE(lines.contains("ModuleName = frmA"));
    EXPECT_FALSE(lines.contains("ModuleName = frmC"));
    EXPECT_FALSE(f.bSearchingDesigners);
    EXPECT_EQ(f.lblSub.Caption(), "    < Search Result >") << "the hits found so far stay";
}

} // namespace
