// Wizard starts: entry lines, the Start button and its favourite templates,
// the code view's pop-up list and what a wizard's result does.
#include "toolbarfixture.h"

#include <navigator/wizardentry.h>

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <vbide/projectfiles.h>
#include <workshop/wizardchooser.h>
#include <scriptedprompts.h>
#include <tempdir.h>

using navigatortest::ToolbarFixture;

namespace {

const QChar C1(1);
const QChar C3(3);

TEST(WizardEntryLine, CaptionQualificationAndKey)
{
    struct Case {
        QString line;
        bool offered;
        QString caption;
        QString key;
        QString params;
    };
    const Case cases[] = {
        {"Make Form [ICON=f.bmp] {mkform}!creates", true, "Make Form ", "{MKFORM}", ""},
        {"[x]{K}!y", true, "", "{K}", ""},
        {"{K}!y", false, "", "", ""},
        {"Cap {K}", false, "Cap ", "{K}", ""},
        {"Cap {A}!note {B}", true, "Cap ", "{B}", ""},
        {QStringLiteral("Orders {db}!list") + C3 + "Orders", true, "Orders ", "{DB}",
         QString(C3) + "Orders"},
        {"no braces", false, "no braces", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(navigator::qualifiesForStartMenu(c.line), c.offered);
        EXPECT_EQ(navigator::wizardEntryCaption(c.line), c.caption);
        const navigator::WizardCall call = navigator::wizardCallFromEntry(c.line);
        EXPECT_EQ(call.key, c.key);
        EXPECT_EQ(call.params, c.params);
    }
}

TEST(WizardEntryLine, ChooserLines)
{
    struct Case {
        QString choice;
        QString key;
    };
    const Case cases[] = {
        {"Make Form  {MkForm}!x", "{MkForm}"},
        {QStringLiteral("Title") + QString(10, u' ') + C1 + "/w/Grid.txt!3", QString(C1) + "/w/Grid.txt"},
        {QStringLiteral("  {K}"), ""},
        {QString(C1) + "/w/a.txt!1", ""},
        {"plain", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice.toStdString());
        EXPECT_EQ(navigator::wizardCallFromChoice(c.choice).key, c.key);
        EXPECT_EQ(navigator::wizardCallFromChoice(c.choice).params, "");
    }
}

class WizardStart : public ToolbarFixture {
protected:
    testsupport::TempDir addinDir;
    testsupport::TempDir projectDir;
    QString oldPath;

    void SetUp() override
    {
        ToolbarFixture::SetUp();
        oldPath = vb::App::Path();
        vb::App::setPath(addinDir.path());
        showAndActivate();
    }
    void TearDown() override
    {
        vb::App::setPath(oldPath);
        ToolbarFixture::TearDown();
    }
};

TEST_F(WizardStart, StartButtonRunsTheChosenWizard)
{
    calls.chooserAnswer = "Grid  {Grid}!makes a grid";
    press(22);
    EXPECT_EQ(calls.log, QStringList({"chooser", "execute {Grid} params="}));

    calls.log.clear();
    calls.chooserAnswer.clear();
    press(22);
    EXPECT_EQ(calls.log, QStringList({"chooser"})) << "no choice, nothing runs";
}

TEST_F(WizardStart, StartMenuListsBothFavouriteFilesSkippingRepeats)
{
    addinDir.write("FavrList.txt", "Make Form [ICON=f.bmp] {mkform}!creates\r\n{bad}!x\r\nCap {K}\r\n"
                                   "Make Form [ICON=f.bmp] {mkform}!creates\r\nGrid {grid}!g\r\n");
    projectDir.write("FavrList.txt", "[x]{K}!y\r\nGrid {grid}!g\r\n");
    project->setFileName(projectDir.file("Proj.vbp"));
    EXPECT_EQ(menuTexts(22), QStringList({"Make Form ", "Grid ", ""}));
    EXPECT_EQ(button(22).ButtonMenus()(3).Key(), "[x]{K}!y");

    chooseItem(22, 1);
    EXPECT_EQ(calls.log, QStringList({"execute {MKFORM} params="}));

    projectDir.write("FavrList.txt", "New {new}!n\r\n");
    EXPECT_EQ(menuTexts(22), QStringList({"Make Form ", "Grid ", "New "})) << "rebuilt at each drop-down";

    project->setFileName(QString());
    EXPECT_EQ(menuTexts(22), QStringList({"Make Form ", "Grid "})) << "unsaved project: the add-in's list only";
}

TEST_F(WizardStart, ProjectInTheAddInFolderListsItsFileOnce)
{
    addinDir.write("FavrList.txt", "A {a}!1\r\nB {b}!2\r\n");
    project->setFileName(addinDir.file("Proj.vbp"));
    EXPECT_EQ(menuTexts(22), QStringList({"A ", "B "}));
}

TEST_F(WizardStart, ResultsDecideWhatTheNavigatorDoes)
{
    calls.chooserAnswer = "X  {X}!";
    calls.wizardResult = "Menu{&File,mnuFile}";
    press(22);
    EXPECT_EQ(f.sCopyRecord, "Menu{&File,mnuFile}");
    EXPECT_TRUE(enabled(16));
    EXPECT_TRUE(f.Visible());

    calls.wizardResult = "";
    press(22);
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.sCopyRecord, "Menu{&File,mnuFile}");

    calls.wizardResult = "Good thing";
    press(22);
    EXPECT_FALSE(f.Visible());
}

TEST_F(WizardStart, OpenWorkshopRefusesEveryStart)
{
    calls.workshopOpen = true;
    calls.chooserAnswer = "X  {X}!";
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    press(22);
    EXPECT_EQ(prompts.texts(), QStringList({"Close Ruzuzi Didaze Workshop window and then run script"}));
    EXPECT_EQ(prompts.records().value(0).buttons, vb::vbExclamation);
    EXPECT_TRUE(calls.log.isEmpty());
}

TEST_F(WizardStart, PopUpRequestPassesTheWordAsParameters)
{
    calls.popUpAnswer = QStringLiteral("Orders list") + QString(100, u' ') + "{DbList}!lists";
    f.txtCode.onDBSearch("Orders");
    EXPECT_EQ(calls.log, QStringList({"popup Orders", QStringLiteral("execute {DBLIST} params=") + C3 + "Orders"}));

    calls.log.clear();
    calls.popUpAnswer = "";
    f.txtCode.onDBSearch("Orders");
    EXPECT_EQ(calls.log, QStringList({"popup Orders"}));
}

TEST_F(WizardStart, EditFlagLastsForOneRun)
{
    calls.chooserAnswer = "X  {X}!";
    f.handOffs.chooseWizard = [this] {
        addin::bEditScript = true; // the chooser's Edit
        return calls.chooserAnswer;
    };
    press(22);
    EXPECT_FALSE(addin::bEditScript);
}

TEST_F(WizardStart, WorkshopItemOpensTheWorkshopWithoutParameters)
{
    addin::sWizardParams = "left over";
    EXPECT_EQ(menuTexts(14), QStringList({"Clone current Component", "Ruzuzi Didaze WorkShop"}));
    chooseItem(14, 2);
    EXPECT_EQ(calls.log, QStringList({"workshop params="}));
}

// The real workshop runs what the chooser gives, on a project the IDE loaded.
class WizardRun : public navigatortest::NavigatorFixture {
protected:
    const QString examples = QStringLiteral(TOLVAN_SOURCE_DIR "/examples");
    QString oldPath;
    QString chooserAnswer;

    void SetUp() override
    {
        oldPath = vb::App::Path();
        vb::App::setPath(examples + "/addin");
        ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, examples + "/Sample/Sample.vbp"));
        f.VBInstance = &vbe;
        f.handOffs.chooseWizard = [this] { return chooserAnswer; };
        addin::sWizardParams.clear();
        vb::Clipboard::SetText("before");
    }
    void TearDown() override
    {
        vb::App::setPath(oldPath);
        NavigatorFixture::TearDown();
    }
    // The chooser's line for a wizard file, as the chooser builds it.
    QString chooserLine(const QString &file)
    {
        const QString path = examples + "/addin/WorkShop/Wizards/" + file;
        const workshop::ChooserLists lists = workshop::buildChooserLists(
            {}, {{path, "ITEM: " + file}}, {}, [](const QString &) { return 0; }, [](const QString &) { return 0; });
        return lists.items.value(0);
    }
};

TEST_F(WizardRun, ChosenWizardFileRunsOnTheLoadedProject)
{
    testsupport::ScriptedPrompts prompts;
    chooserAnswer = chooserLine("ProjectSummary.txt");
    f.RunWizardEntry(QString());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join("|").toStdString();
    EXPECT_TRUE(vb::Clipboard::GetText().startsWith("clsCustomer (ClassModule): 46 lines"))
        << vb::Clipboard::GetText().toStdString();
}

} // namespace
