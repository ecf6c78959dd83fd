// The keyboard: a window takes the focus when it opens and Escape closes a dialog,
// an option group is one Tab stop moved with the arrows, a toolbar is one Tab stop
// moved with the arrows, and a focused list shows where its keys act.

#include "gallery.h"

#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace forms;

namespace {

QWidget *focus() { return QApplication::focusWidget(); }

// The widgets Tab visits from the focused one, once round (at most n steps).
QList<QWidget *> tabWalk(int n)
{
    QList<QWidget *> seen;
    for (int i = 0; i < n && focus(); ++i) {
        QTest::keyClick(focus(), Qt::Key_Tab);
        if (seen.contains(focus()))
            break;
        seen << focus();
    }
    return seen;
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
        f.events.clear();
    }
    frmGallery f;
};

} // namespace

TEST_F(KeyboardTest, AnOptionGroupIsOneTabStopAndTheArrowsGoRoundIt)
{
    // Nothing selected: each option may take the Tab.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.optKind(i).widget()->focusPolicy() & Qt::TabFocus) << i;
    f.optKind(1).setValue(true);
    f.events.clear();
    f.chkAll.SetFocus();
    const QList<QWidget *> walk = tabWalk(40);
    // The frame's group is entered at its selected option only.
    EXPECT_EQ(walk.count(f.optKind(1).widget()), 1);
    for (QWidget *other : {f.optKind(0).widget(), f.optKind(2).widget(), f.optOther.widget()})
        EXPECT_FALSE(walk.contains(other));

    f.optKind(1).SetFocus();
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(focus(), f.optKind(2).widget());
    EXPECT_TRUE(f.optKind(2).Value());
    EXPECT_FALSE(f.optKind(1).Value());
    EXPECT_TRUE(f.optKind(2).widget()->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(f.optKind(1).widget()->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(focus(), Qt::Key_Right);
    EXPECT_EQ(focus(), f.optOther.widget());
    QTest::keyClick(focus(), Qt::Key_Down); // round to the first
    EXPECT_EQ(focus(), f.optKind(0).widget());
    QTest::keyClick(focus(), Qt::Key_Up); // and back to the last
    EXPECT_EQ(focus(), f.optOther.widget());
    EXPECT_EQ(f.events, (QStringList{"optKind_Click(2)", "optOther_Click", "optKind_Click(0)", "optOther_Click"}));
    // The options on the form itself are a group of their own.
    EXPECT_TRUE(f.optKind(0).Value() == false && f.optOther.Value());
}

TEST_F(KeyboardTest, ADisabledOptionIsPassedByAndTabStopReadsWhatWasSet)
{
    f.optKind(0).setValue(true);
    f.optKind(1).setEnabled(false);
    f.optKind(0).SetFocus();
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(focus(), f.optKind(2).widget());
    EXPECT_TRUE(f.optKind(2).Value());
    // An unselected option is no Tab stop, yet TabStop reads as set.
    EXPECT_TRUE(f.optKind(0).TabStop());
    f.optKind(2).setTabStop(false);
    EXPECT_FALSE(f.optKind(2).TabStop());
    EXPECT_FALSE(f.optKind(2).widget()->focusPolicy() & Qt::TabFocus);
}

TEST_F(KeyboardTest, AToolbarIsOneTabStopAndItsDropDownOpensFromTheKeys)
{
    f.tbTools.Buttons().Add(-1, QStringLiteral("open"), QStringLiteral("Open"));
    f.tbTools.Buttons().Add(-1, QStringLiteral(""), QString(), tbrSeparator);
    ToolbarButton &off = f.tbTools.Buttons().Add(-1, QStringLiteral("off"), QStringLiteral("Off"));
    ToolbarButton &fav = f.tbTools.Buttons().Add(-1, QStringLiteral("fav"), QStringLiteral("Fav"), tbrDropdown);
    fav.ButtonMenus().Add(-1, {}, QStringLiteral("First"));
    off.setEnabled(false);
    QStringList clicks;
    f.tbTools.onButtonClick = [&](ToolbarButton &b) { clicks << b.Key(); };
    f.tbTools.onButtonDropDown = [&](ToolbarButton &b) { clicks << QStringLiteral("drop ") + b.Key(); };
    f.tbTools.onButtonMenuClick = [&](ButtonMenu &m) { clicks << QStringLiteral("menu ") + m.Text(); };

    QToolButton *open = f.tbTools.Buttons()(QStringLiteral("open")).button();
    QToolButton *favButton = fav.button();
    f.txtName.SetFocus();
    const QList<QWidget *> walk = tabWalk(40);
    EXPECT_EQ(walk.count(open), 1);
    EXPECT_FALSE(walk.contains(favButton));
    QTest::mouseClick(open, Qt::LeftButton);

    open->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus(), Qt::Key_Right); // the disabled button is passed by
    EXPECT_EQ(focus(), favButton);
    EXPECT_TRUE(favButton->focusPolicy() & Qt::TabFocus); // Tab comes back here
    EXPECT_FALSE(open->focusPolicy() & Qt::TabFocus);
    QTest::keyClick(focus(), Qt::Key_Return);
    QTimer::singleShot(50, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QTest::keyClick(favButton, Qt::Key_Down);
    QTest::keyClick(focus(), Qt::Key_Right); // round to the first
    EXPECT_EQ(focus(), open);
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_EQ(clicks, (QStringList{"open", "fav", "drop fav", "menu First", "open"}));
}

TEST_F(KeyboardTest, AFocusedListFramesItsCurrentItem)
{
    for (const char *item : {"alpha", "beta", "gamma"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    f.lstItems.setListIndex(1);
    auto *view = qobject_cast<QListView *>(f.lstItems.widget());
    ASSERT_TRUE(view);
    const QRect item = view->visualRect(view->currentIndex());
    f.txtName.SetFocus();
    QApplication::processEvents();
    const QImage without = view->viewport()->grab(item).toImage();
    f.lstItems.SetFocus();
    QApplication::processEvents();
    const QImage with = view->viewport()->grab(item).toImage();
    ASSERT_EQ(with.size(), without.size());
    // The frame runs along the item's edges; its inside stays as it was.
    int changedOnEdge = 0;
    for (int x = 0; x < with.width(); ++x)
        changedOnEdge += with.pixel(x, 0) != without.pixel(x, 0) ? 1 : 0;
    EXPECT_GT(changedOnEdge, with.width() / 4);
    EXPECT_EQ(with.pixel(with.width() / 2, with.height() / 2) == without.pixel(with.width() / 2, with.height() / 2),
              true);
}

namespace {

// A dialog with no Cancel button.
class frmAsk : public Form {
public:
    frmAsk() : Form(QStringLiteral("frmAsk")) {}
    Label lblText{this, QStringLiteral("lblText")};
    TextBox txtHidden{this, QStringLiteral("txtHidden")};
    ListBox lstChoice{this, QStringLiteral("lstChoice")};
    CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    int keep = 0;
    int queries = 0;

protected:
    void build() override
    {
        Move(0, 0, 4800, 3600);
        lblText.Move(120, 120, 2000, 255);
        txtHidden.Move(120, 420, 2000, 300);
        txtHidden.setVisible(false);
        lstChoice.Move(120, 840, 2000, 1200);
        lstChoice.AddItem(QStringLiteral("one"));
        cmdOK.Move(2400, 840, 1200, 375);
        cmdOK.setCaption(QStringLiteral("OK"));
    }
    void Form_QueryUnload(int &Cancel, int) override
    {
        ++queries;
        Cancel = keep;
    }
};

} // namespace

TEST(DialogKeys, AModalDialogTakesTheFocusAndEscapeClosesIt)
{
    frmAsk f;
    QWidget *focused = nullptr;
    QWidget *list = nullptr;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
        focused = focus();
        list = f.lstChoice.widget();
        if (focused)
            QTest::keyClick(focused, Qt::Key_Escape);
        stillOpen = f.isLoaded() && f.Visible();
        if (stillOpen)
            f.Hide(); // ends the test's wait
    });
    f.Show(vbModal);
    EXPECT_FALSE(stillOpen);
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused, list); // the first Tab stop that is shown
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.queries, 1);
    QApplication::processEvents();
}

TEST(DialogKeys, EscapeAsksAsTheCloseBoxDoesAndAModelessWindowStays)
{
    frmAsk f;
    f.keep = 1;
    bool stillOpen = false;
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.window()));
        QTest::keyClick(f.cmdOK.widget(), Qt::Key_Escape);
        stillOpen = f.isLoaded() && f.Visible();
        f.Hide();
    });
    f.Show(vbModal);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(f.queries, 1);

    f.keep = 0;

    frmAsk modeless;
    modeless.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(modeless.window()));
    EXPECT_EQ(focus(), modeless.lstChoice.widget());
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_TRUE(modeless.Visible());
    EXPECT_EQ(modeless.queries, 0);
}
