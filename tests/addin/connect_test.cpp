#include "../navigator/popupwatcher.h"
#include "scriptedprompts.h"
#include "tempdir.h"

#include <addin/connect.h>
#include <navigator/frmaddin.h>

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/settings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/commandbars.h>
#include <vbide/vbe.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using addin::Connect;

namespace {

const QString App = QStringLiteral("Tolvan");
const QString Section = QStringLiteral("Settings");
const QString Key = QStringLiteral("DisplayOnConnect");

// An IDE with a three-button "Standard" bar, the add-in's folder holding
// "Tolvan.bmp", and a clean start-up setting.
class ConnectTest : public ::testing::Test {
protected:
    vbide::VBE vbe;
    testsupport::TempDir folder;
    std::unique_ptr<Connect> connect = std::make_unique<Connect>();
    QString savedPath = vb::App::Path();

    void SetUp() override
    {
        auto &standard = standardBar();
        for (const char *caption : {"Open", "Save", "Help"})
            standard.Add(vbide::ControlType::Button)->setCaption(QString::fromLatin1(caption));
        QFile::copy(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/addin/Tolvan.bmp"), folder.file("Tolvan.bmp"));
        vb::App::setPath(folder.path());
        setSetting({});
    }
    void TearDown() override
    {
        if (connect)
            connect->AddinInstance_OnDisconnection(1);
        vb::App::setPath(savedPath);
        setSetting({});
    }

    vbide::CommandBarControls &standardBar() { return vbe.CommandBars().Item("Standard")->Controls(); }
    vbide::CommandBarControls &addInsMenu() { return vbe.CommandBars().Item("Add-Ins")->Controls(); }
    navigator::frmAddIn *navigator() const { return connect->navigatorWindow(); }
    bool navigatorShown() const { return navigator() && navigator()->isLoaded() && navigator()->Visible(); }

    static void setSetting(const QString &value)
    {
        if (value.isNull()) {
            try {
                vb::DeleteSetting(App, Section, Key);
            } catch (const vb::VbError &) {
            }
        } else {
            vb::SaveSetting(App, Section, Key, value);
        }
    }
    static QString setting() { return vb::GetSetting(App, Section, Key, QStringLiteral("absent")); }
    void disconnect()
    {
        connect->AddinInstance_OnDisconnection(1);
        connect.reset();
    }
};

TEST_F(ConnectTest, ConnectModesAndTheStartUpSetting)
{
    struct Case {
        const char *what;
        int mode;
        QString stored;
        bool opened;
        bool controls;
    };
    const Case cases[] = {
        {"start-up ignores the setting", 1, "1", false, true},
        {"after start-up with 1", 0, "1", true, true},
        {"after start-up with 0", 0, "0", false, true},
        {"after start-up, absent", 0, QString(), false, true},
        {"after start-up, other text", 0, "yes", false, true},
        {"external start", 2, "0", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        connect = std::make_unique<Connect>();
        setSetting(c.stored);
        const int standardBefore = standardBar().Count(), menuBefore = addInsMenu().Count();
        connect->AddinInstance_OnConnection(vbe, c.mode);
        EXPECT_EQ(navigatorShown(), c.opened);
        EXPECT_EQ(standardBar().Count(), standardBefore + (c.controls ? 1 : 0));
        EXPECT_EQ(addInsMenu().Count(), menuBefore + (c.controls ? 1 : 0));
        disconnect();
        QTest::qWait(1);
        EXPECT_EQ(standardBar().Count(), standardBefore) << "every control added is deleted";
        EXPECT_EQ(addInsMenu().Count(), menuBefore);
        EXPECT_EQ(setting(), c.opened ? "1" : "0");
    }
}

TEST_F(ConnectTest, ButtonGoesBeforeTheLastControlAndTheItemAtTheEnd)
{
    connect->AddinInstance_OnConnection(vbe, 1);
    vbide::CommandBarControl *button = connect->barButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(standardBar().Item(3), button);
    EXPECT_EQ(standardBar().Item(4)->Caption(), QStringLiteral("Help"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Tolvan"));
    EXPECT_EQ(button->Style(), vbide::ButtonStyle::Icon);
    EXPECT_EQ(button->State(), vbide::ButtonState::Up);
    EXPECT_TRUE(button->Visible());
    EXPECT_FALSE(button->face().isNull());
    vbide::CommandBarControl *item = connect->menuItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(addInsMenu().Item(addInsMenu().Count()), item);
    EXPECT_EQ(item->Caption(), QStringLiteral("&Tolvan"));
}

TEST_F(ConnectTest, FacePassesThroughTheClipboardAndLeavesTheUsersText)
{
    vb::Clipboard::SetText(QStringLiteral("user's text"));
    connect->AddinInstance_OnConnection(vbe, 1);
    EXPECT_FALSE(connect->barButton()->face().isNull());
    EXPECT_EQ(vb::Clipboard::GetText(), QStringLiteral("user's text"));
}

TEST_F(ConnectTest, MissingFaceLeavesAWorkingButtonThatIsDeletedLater)
{
    QFile::remove(folder.file("Tolvan.bmp"));
    connect->AddinInstance_OnConnection(vbe, 1);
    vbide::CommandBarControl *button = connect->barButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->face().isNull());
    EXPECT_EQ(button->Caption(), QStringLiteral("Tolvan"));

    button->execute();
    EXPECT_TRUE(navigatorShown());
    connect->navigatorWindow()->Unload();
    connect->menuItem()->execute();
    EXPECT_TRUE(navigatorShown()) << "the menu item is hooked on its own";

    disconnect();
    QTest::qWait(1);
    EXPECT_EQ(standardBar().Count(), 3);
}

TEST_F(ConnectTest, MenuItemPopsUpTheQuickMenuFromTheSecondUse)
{
    testsupport::PopupWatcher popups;
    connect->AddinInstance_OnConnection(vbe, 1);
    connect->barButton()->execute();
    connect->barButton()->execute();
    EXPECT_TRUE(popups.positions().isEmpty()) << "the bar button never pops up the menu";
    connect->navigatorWindow()->Unload();

    connect->menuItem()->execute();
    EXPECT_TRUE(navigatorShown());
    EXPECT_TRUE(popups.positions().isEmpty());
    connect->menuItem()->execute();
    ASSERT_EQ(popups.positions().size(), 1);
    const QWidget *client = navigator()->clientWidget();
    EXPECT_EQ(popups.positions().first(), client->mapToGlobal(QPoint(forms::toPixels(3500), forms::toPixels(2000))));
}

TEST_F(ConnectTest, SavedSettingTellsWhetherTheNavigatorWasShown)
{
    struct Case {
        const char *what;
        bool show;
        bool closeByUser;
        const char *want;
    };
    const Case cases[] = {
        {"never shown", false, false, "0"},
        {"shown and open", true, false, "1"},
        {"shown, closed by the user", true, true, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        connect = std::make_unique<Connect>();
        connect->AddinInstance_OnConnection(vbe, 1);
        if (c.show)
            connect->barButton()->execute();
        if (c.closeByUser)
            navigator()->Unload(forms::vbFormControlMenu);
        disconnect();
        EXPECT_EQ(setting(), QString::fromLatin1(c.want));
    }
}

// The IDE closes while the settings file cannot be written: a box says so (the IDE
// closes all the same), and the file keeps what it held.
TEST_F(ConnectTest, ASettingThatCannotBeSavedAtCloseIsSaid)
{
    setSetting(QStringLiteral("0"));
    const QString file = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                                             QStringLiteral(".tolvan-settings-path"))
                                       .fileName())
                             .absolutePath()
                         + QStringLiteral("/Tolvan.ini");
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
    connect->AddinInstance_OnConnection(vbe, 1);
    connect->barButton()->execute();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK);
        disconnect();
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts()[0].startsWith("Tolvan's settings, saved as it closes (whether the navigator opens at "
                                                  "the next start): "))
            << prompts.texts()[0].toStdString();
        EXPECT_TRUE(prompts.texts()[0].contains(file)) << prompts.texts()[0].toStdString();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(ConnectTest, RunModeMinimisesOnlyANavigatorShownInThisConnection)
{
    connect->AddinInstance_OnConnection(vbe, 1);
    vbe.startRun();
    vbe.endRun();
    EXPECT_EQ(navigator(), nullptr) << "never shown: nothing is created";

    testsupport::PopupWatcher popups;
    connect->menuItem()->execute();
    EXPECT_TRUE(popups.positions().isEmpty()) << "first use after the run still has no pop-up";
    EXPECT_EQ(navigator()->WindowState(), forms::vbNormal);

    vbe.startRun();
    EXPECT_EQ(navigator()->WindowState(), forms::vbMinimized);
    vbe.endRun();
    EXPECT_EQ(navigator()->WindowState(), forms::vbMinimized) << "leaving run mode restores nothing";

    // Closed by the user: reading its state loads it again, hidden, then minimises it.
    navigator()->Unload();
    vbe.startRun();
    vbe.endRun();
    EXPECT_TRUE(navigator()->isLoaded());
    EXPECT_FALSE(navigator()->Visible());
    EXPECT_EQ(navigator()->WindowState(), forms::vbMinimized);
}

TEST_F(ConnectTest, ShowingAfterARunRestoresTheMinimisedNavigator)
{
    testsupport::PopupWatcher popups;
    connect->AddinInstance_OnConnection(vbe, 1);
    for (vbide::CommandBarControl *control : {connect->barButton(), connect->menuItem()}) {
        SCOPED_TRACE(control->Caption().toStdString());
        control->execute();
        vbe.startRun();
        vbe.endRun();
        ASSERT_EQ(navigator()->WindowState(), forms::vbMinimized);
        control->execute();
        EXPECT_EQ(navigator()->WindowState(), forms::vbNormal);
        EXPECT_TRUE(navigatorShown());
    }
}

TEST_F(ConnectTest, HideKeepsTheWindowLoadedAndClearsTheFlag)
{
    connect->AddinInstance_OnConnection(vbe, 1);
    connect->Show(false);
    connect->Hide();
    EXPECT_FALSE(connect->FormDisplayed);
    EXPECT_TRUE(navigator()->isLoaded());
    EXPECT_FALSE(navigator()->Visible());
    vbe.startRun();
    EXPECT_EQ(navigator()->WindowState(), forms::vbNormal);
    vbe.endRun();
}

TEST_F(ConnectTest, ShowHandsTheWindowTheIdeEveryTime)
{
    connect->AddinInstance_OnConnection(vbe, 1);
    connect->Show(false);
    navigator()->VBInstance = nullptr;
    navigator()->Connect = nullptr;
    connect->Show(false);
    EXPECT_EQ(navigator()->VBInstance, &vbe);
    EXPECT_EQ(navigator()->Connect, connect.get());
}

} // namespace

namespace {

// The navigator's title names the project its lists were filled from: another
// project becoming active changes neither, until the lists are filled again.
TEST_F(ConnectTest, NavigatorTitleNamesTheListedProject)
{
    for (const char *name : {"pTestTabs6", "pPinTestTabs6"}) {
        auto project = std::make_unique<vbide::VBProject>(&vbe);
        project->setName(QString::fromLatin1(name));
        project->setFileName(QStringLiteral("/group/%1.vbp").arg(QLatin1String(name)));
        project->VBComponents().Add(vbide::ComponentType::StdModule)->CodeModule()->InsertLines(1, "Sub Main()\r\nEnd Sub");
        vbe.VBProjects().append(std::move(project));
    }
    vbide::VBProject *first = vbe.VBProjects().Item(1);
    vbide::VBProject *second = vbe.VBProjects().Item(2);
    connect->AddinInstance_OnConnection(vbe, 1);
    // The first listing shows the module of this code window, the project's title with it.
    second->VBComponents().Item(1)->CodeModule()->CodePane()->Show();
    connect->Show(false);
    EXPECT_EQ(navigator()->Caption(), "Tolvan V 1.0 ( /group/pPinTestTabs6.vbp )");
    vbe.setSelectedVBComponent(first->VBComponents().Item(1));
    ASSERT_EQ(vbe.ActiveVBProject(), first);
    EXPECT_EQ(navigator()->Caption(), "Tolvan V 1.0 ( /group/pPinTestTabs6.vbp )");
    navigator()->tlbr_ButtonClick(navigator()->tlbr.Buttons()(8)); // Refresh
    EXPECT_EQ(navigator()->Caption(), "Tolvan V 1.0 ( /group/pTestTabs6.vbp )");
    connect->Hide();
    vbe.setActiveVBProject(second);
    EXPECT_EQ(navigator()->Caption(), "Tolvan V 1.0 ( /group/pTestTabs6.vbp )");
    disconnect();
    vbe.setActiveVBProject(first); // nothing left to tell
}

} // namespace
