// Pop-up menus, menu arrays, the toolbar with its drop-down button menus.

#include "gallery.h"

#include <runtime/vberror.h>
#include <tempdir.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace forms;

namespace {

// Chooses the visible menu item with this text once the pop-up shows.
void chooseWhenShown(const QString &text, QStringList *seen = nullptr)
{
    QTimer::singleShot(20, [text, seen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions()) {
            if (seen && !a->isSeparator())
                *seen << a->text();
            if (a->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        }
        menu->close();
    });
}

} // namespace

TEST(Menus, PopupMenuRunsTheChosenHandlerBeforeReturning)
{
    frmGallery f;
    f.Show();
    f.events.clear();
    chooseWhenShown(QStringLiteral("C&lear"));
    f.PopupMenu(f.mnuList, 0, 600, 600);
    f.events << QStringLiteral("returned");
    EXPECT_EQ(f.events, (QStringList{"mnuListClear_Click", "returned"}));
    EXPECT_TRUE(f.window()->findChild<QMenuBar *>()->isHidden()); // the only menu is hidden
}

TEST(Menus, DisabledAndHiddenItemsAndCheckmarks)
{
    frmGallery f;
    f.Show();
    f.mnuListCopy.setEnabled(false);
    f.mnuListClear.setChecked(true);
    EXPECT_FALSE(f.mnuListCopy.action()->isEnabled());
    EXPECT_TRUE(f.mnuListClear.action()->isChecked());
    EXPECT_TRUE(f.mnuListSep.action()->isSeparator());
    f.mnuListCopy.setVisible(false);
    EXPECT_FALSE(f.mnuListCopy.action()->isVisible());
    f.mnuList.setVisible(true);
    EXPECT_FALSE(f.window()->findChild<QMenuBar *>()->isHidden());
    EXPECT_DOUBLE_EQ(f.ScaleHeight() + FormFrameHeight + toTwips(f.window()->findChild<QMenuBar *>()->height()),
                     f.Height());
}

namespace {

class frmRecent : public Form {
public:
    frmRecent() : Form(QStringLiteral("frmRecent")) {}
    Menu mnuFile{this, QStringLiteral("mnuFile")};
    ControlArray<Menu> mnuRecent{this, QStringLiteral("mnuRecent"), {0}, mnuFile};
    Menu mnuExit{this, QStringLiteral("mnuExit"), mnuFile};
    QStringList chosen;

protected:
    void build() override
    {
        mnuFile.setCaption(QStringLiteral("&File"));
        mnuRecent(0).setCaption(QStringLiteral("first"));
        mnuExit.setCaption(QStringLiteral("E&xit"));
        mnuRecent.onEach([this](Menu &m, int Index) {
            m.onClick = [this, Index] { chosen << QStringLiteral("recent %1").arg(Index); };
        });
    }
};

} // namespace

TEST(Menus, LoadedMenuElementsJoinAfterTheirFamily)
{
    frmRecent f;
    f.Show();
    f.mnuRecent.Load(1);
    f.mnuRecent(1).setCaption(QStringLiteral("second"));
    QStringList texts;
    for (QAction *a : f.mnuFile.subMenu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"first", "second", "E&xit"}));
    f.mnuRecent(1).action()->trigger();
    EXPECT_EQ(f.chosen, QStringList{QStringLiteral("recent 1")});
}

namespace {

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Show();
        const QString face = dir.write(QStringLiteral("open.bmp"), QByteArray());
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(face);
        f.imgTools.ListImages().Add(1, QStringLiteral("open"), LoadPicture(face));
        auto &buttons = f.tbTools.Buttons();
        buttons.Add(1, QStringLiteral("open"), QString(), tbrDefault, QStringLiteral("open"));
        buttons.Add(2, QString(), QString(), tbrSeparator);
        fav = &buttons.Add(3, QStringLiteral("fav"), QStringLiteral("Fav"), tbrDropdown);
        fav->setTag(QStringLiteral("favourites"));
        fav->ButtonMenus().Add(-1, QStringLiteral("a"), QStringLiteral("Alpha"));
        f.tbTools.onButtonClick = [this](ToolbarButton &b) { log << QStringLiteral("click %1").arg(b.Index()); };
        f.tbTools.onButtonDropDown = [this](ToolbarButton &b) {
            log << QStringLiteral("dropdown %1 shown=%2").arg(b.Index()).arg(QApplication::activePopupWidget() != nullptr);
            b.ButtonMenus().Add(-1, QString(), QStringLiteral("Beta"));
        };
        f.tbTools.onButtonMenuClick = [this](ButtonMenu &m) {
            log << QStringLiteral("menu %1 %2").arg(m.Index()).arg(m.Text());
        };
    }
    testsupport::TempDir dir;
    frmGallery f;
    ToolbarButton *fav = nullptr;
    QStringList log;
};

} // namespace

TEST_F(ToolbarTest, ButtonsCountSeparatorsAndClick)
{
    EXPECT_EQ(f.tbTools.Buttons().Count(), 3);
    EXPECT_EQ(fav->Index(), 3);
    EXPECT_EQ(f.tbTools.Buttons()(QStringLiteral("fav")).Tag(), QStringLiteral("favourites"));
    EXPECT_FALSE(f.tbTools.Buttons()(1).button()->icon().isNull());
    QTest::mouseClick(f.tbTools.Buttons()(1).button(), Qt::LeftButton);
    EXPECT_EQ(log, QStringList{QStringLiteral("click 1")});
    EXPECT_EQ(errorOf([&] { f.tbTools.Buttons()(9); }), 35601);
    EXPECT_EQ(errorOf([&] { f.tbTools.Buttons().Add(-1, QStringLiteral("fav")); }), 35602);
    f.tbTools.Buttons().Remove(QStringLiteral("open"));
    EXPECT_EQ(fav->Index(), 2);
}

TEST_F(ToolbarTest, DropDownRaisesButtonDropDownBeforeTheMenuShows)
{
    QStringList shown;
    chooseWhenShown(QStringLiteral("Beta"), &shown);
    fav->button()->showMenu();
    EXPECT_EQ(log, (QStringList{"dropdown 3 shown=0", "menu 2 Beta"}));
    EXPECT_EQ(shown, (QStringList{"Alpha", "Beta"}));
}

// A drop-down of more items than the screen holds shows a screenful and puts
// the rest behind "More", page after page: every item can be reached and
// reports itself when chosen.
TEST_F(ToolbarTest, LongDropDownContinuesInMoreSubmenus)
{
    f.tbTools.onButtonDropDown = nullptr;
    const int count = 3000;
    for (int i = 2; i <= count; ++i)
        fav->ButtonMenus().Add(-1, QString(), QStringLiteral("Item %1").arg(i));
    QMenu *page = fav->button()->menu();
    Q_EMIT page->aboutToShow();
    const QSize room = fav->button()->screen()->availableGeometry().size();
    int seen = 0;
    QAction *last = nullptr;
    for (int pages = 1; page; ++pages) {
        ASSERT_LT(pages, count) << "each page holds items";
        EXPECT_LE(page->sizeHint().height(), room.height());
        EXPECT_LE(page->sizeHint().width(), room.width()) << "one column";
        QMenu *next = nullptr;
        for (QAction *a : page->actions()) {
            if (a->menu()) {
                EXPECT_EQ(a->text(), QStringLiteral("More"));
                next = a->menu();
                Q_EMIT next->aboutToShow();
            } else {
                ++seen;
                last = a;
            }
        }
        page = next;
    }
    EXPECT_EQ(seen, count);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), QStringLiteral("Item 3000"));
    last->trigger();
    EXPECT_EQ(log, QStringList{QStringLiteral("menu 3000 Item 3000")});
}

TEST_F(ToolbarTest, ButtonMenusAreEditedAtRunTime)
{
    ButtonMenusCollection &menus = fav->ButtonMenus();
    menus.Add(1, QStringLiteral("z"), QStringLiteral("Zero"));
    EXPECT_EQ(menus.Item(QStringLiteral("a")).Index(), 2);
    menus.Remove(1);
    EXPECT_EQ(menus.Item(1).Text(), QStringLiteral("Alpha"));
    menus.Clear();
    EXPECT_EQ(menus.Count(), 0);
    EXPECT_EQ(errorOf([&] { menus.Item(1); }), 35601);
}

TEST_F(ToolbarTest, CheckButtonKeepsItsValue)
{
    ToolbarButton &check = f.tbTools.Buttons().Add(-1, QStringLiteral("pin"), QStringLiteral("Pin"), tbrCheck);
    QTest::mouseClick(check.button(), Qt::LeftButton);
    EXPECT_EQ(check.Value(), tbrPressed);
    check.setValue(tbrUnpressed);
    EXPECT_FALSE(check.button()->isChecked());
}
