// The intrinsic controls on a gallery form: events raised by code and by the user,
// sorted lists, option groups, late binding, controls added by class name, arrays.

#include "gallery.h"

#include <runtime/vberror.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <vberrorof.h>

using testsupport::errorOf;

using namespace forms;

namespace {

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Show();
        f.events.clear();
    }
    frmGallery f;
};

} // namespace

TEST_F(GalleryTest, EveryKindBuildsItsWidget)
{
    int withWidget = 0;
    for (Control *c : f.Controls())
        if (c->widget())
            ++withWidget;
    // The four menus live as actions; every other control has a widget.
    EXPECT_EQ(withWidget, f.Controls().Count() - 4);
    EXPECT_EQ(f.optKind(1).Container(), &f.fraKind);
    EXPECT_EQ(f.optKind(1).widget()->parentWidget(), f.fraKind.widget());
    EXPECT_EQ(f.lblName.Caption(), QStringLiteral("&Name:"));
}

TEST_F(GalleryTest, SortedListOrdersBlankPunctuationDigitsLetters)
{
    for (const char *item : {"b", "B1", "a", " x", "_y", "10"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    QStringList order;
    for (int i = 0; i < f.lstItems.ListCount(); ++i)
        order << f.lstItems.List(i);
    EXPECT_EQ(order, (QStringList{" x", "_y", "10", "a", "b", "B1"}));
    f.lstItems.AddItem(QStringLiteral("A"));
    EXPECT_EQ(f.lstItems.List(f.lstItems.NewIndex()), QStringLiteral("A"));
    EXPECT_EQ(f.lstItems.NewIndex(), 4); // after the equal "a" that came first
}

TEST_F(GalleryTest, ListTextSetInPlaceIsNotResorted)
{
    for (const char *item : {"a", "b", "c"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    f.lstItems.setList(0, QStringLiteral("z"));
    EXPECT_EQ(f.lstItems.List(0), QStringLiteral("z"));
    f.lstItems.setItemData(2, 42);
    EXPECT_EQ(f.lstItems.ItemData(2), 42);
    EXPECT_EQ(errorOf([&] { f.lstItems.ItemData(3); }), 381);
}

TEST_F(GalleryTest, SettingListIndexRaisesClickEveryTimeButNotForMinusOne)
{
    for (const char *item : {"a", "b", "c"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    EXPECT_TRUE(f.events.isEmpty()); // adding items raises nothing
    f.lstItems.setListIndex(1);
    f.lstItems.setListIndex(1);
    EXPECT_EQ(f.events.count(QStringLiteral("lstItems_Click")), 2);
    f.lstItems.setListIndex(-1);
    EXPECT_EQ(f.events.count(QStringLiteral("lstItems_Click")), 2);
    EXPECT_EQ(f.lstItems.ListIndex(), -1);
    EXPECT_EQ(errorOf([&] { f.lstItems.setListIndex(3); }), 380);
}

TEST_F(GalleryTest, SelectedItemIsScrolledIntoView)
{
    for (int i = 0; i < 300; ++i)
        f.lstItems.AddItem(QStringLiteral("item %1").arg(i, 3, 10, QChar(u'0')));
    f.lstItems.setListIndex(250);
    EXPECT_GT(f.lstItems.TopIndex(), 200) << "read at once, before the event loop ran";
    f.lstItems.setListIndex(3);
    f.lstItems.setListIndex(280);
    QApplication::processEvents();
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(280, 0))))
        << "the last of several selections is the one scrolled to";
}

TEST_F(GalleryTest, TextAfterALongRunOfBlanksIsKeptButNotShown)
{
    const QString entry = QStringLiteral("Public Sub Main()") + QString(160, u' ') + QStringLiteral(" +|3");
    f.lstItems.AddItem(entry);
    f.lstItems.AddItem(QStringLiteral("a    b"));
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    EXPECT_EQ(view->model()->index(1, 0).data().toString(), QStringLiteral("Public Sub Main()"));
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("a    b"));
    EXPECT_EQ(f.lstItems.List(1), entry);
}

TEST_F(GalleryTest, ClickingAListItemRaisesClick)
{
    for (const char *item : {"a", "b", "c"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(f.lstItems.ListIndex(), 1);
    EXPECT_EQ(f.lstItems.Text(), QStringLiteral("b"));
    EXPECT_EQ(f.events, QStringList{QStringLiteral("lstItems_Click")});
    const QPoint p = second.center() + view->viewport()->pos();
    EXPECT_EQ(f.lstItems.ItemAt(toTwips(p.x()), toTwips(p.y())), 1);
}

// A Click handler that lets events run (DoEvents) may see the next key typed
// fast: the item it moves to is then the current and the highlighted one, for a
// first move by key and by mouse.
TEST_F(GalleryTest, AKeyTakenInsideClickMovesTheHighlightToo)
{
    for (const char *item : {"a", "b", "c", "d"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    auto *view = static_cast<QListView *>(f.lstItems.widget());
    struct Case {
        const char *first;
        std::function<void()> move; // to "b"
    };
    const Case cases[] = {
        {"Down", [&] { QTest::keyClick(view, Qt::Key_Down); }},
        {"click", [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(view->model()->index(1, 0)).center());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        f.lstItems.setListIndex(0);
        view->setFocus();
        QStringList clicked;
        f.lstItems.onClick = [&] {
            clicked << f.lstItems.Text();
            if (clicked.size() == 1) {
                QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
                QCoreApplication::processEvents();
            }
        };
        c.move();
        f.lstItems.onClick = nullptr;
        EXPECT_EQ(clicked, QStringList({"b", "c"}));
        EXPECT_EQ(f.lstItems.ListIndex(), 2);
        QStringList highlighted;
        for (const QModelIndex &item : view->selectionModel()->selectedIndexes())
            highlighted << item.data().toString();
        EXPECT_EQ(highlighted, QStringList{"c"});
    }
}

TEST_F(GalleryTest, MultiSelectListKeepsSelectedItems)
{
    f.Unload();
    f.Load();
    f.lstItems.setMultiSelect(1);
    for (const char *item : {"a", "b", "c"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    f.lstItems.setSelected(0, true);
    f.lstItems.setSelected(2, true);
    EXPECT_EQ(f.lstItems.SelCount(), 2);
    EXPECT_TRUE(f.lstItems.Selected(2));
    EXPECT_FALSE(f.lstItems.Selected(1));
}

TEST_F(GalleryTest, CheckBoxListMarksAndItemCheck)
{
    f.Unload();
    f.Load();
    f.lstItems.setSorted(false);
    f.lstItems.setStyle(1);
    QList<int> checked;
    f.lstItems.onItemCheck = [&](int item) { checked << item; };
    for (const char *item : {"a", "b", "c"})
        f.lstItems.AddItem(QString::fromLatin1(item));
    f.lstItems.setSelected(1, true);
    f.lstItems.setSelected(1, true); // no change, no event
    f.lstItems.setList(1, QStringLiteral("B"));
    EXPECT_TRUE(f.lstItems.Selected(1)) << "the mark stays with an item whose text is set";
    EXPECT_FALSE(f.lstItems.Selected(0));
    EXPECT_EQ(f.lstItems.SelCount(), 1);
    EXPECT_EQ(f.lstItems.ListIndex(), -1) << "a mark is not the current item";
    // The user's toggle of a row's check box.
    auto *view = qobject_cast<QListView *>(f.lstItems.widget());
    ASSERT_TRUE(view);
    view->model()->setData(view->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(f.lstItems.Selected(2));
    EXPECT_EQ(checked, (QList<int>{1, 2}));
}

TEST(ListBoxLifetime, FormGoneBeforeItsDeferredWidgetsIsSafe)
{
    // A list selected from a handler that unloads the form: the form object may go
    // before the event loop deletes the widgets (and runs the list's queued scroll).
    {
        frmGallery g;
        g.Show();
        g.lstItems.AddItem(QStringLiteral("x"));
        g.cmdOK.onClick = [&] {
            g.lstItems.setListIndex(0);
            g.Unload();
        };
        QTest::mouseClick(g.cmdOK.widget(), Qt::LeftButton);
    }
    QTest::qWait(10);
    SUCCEED();
}

TEST_F(GalleryTest, OptionGroupRaisesClickOncePerNewSelection)
{
    f.optKind(0).setValue(true);
    f.optKind(0).setValue(true); // already selected: no event
    f.optKind(2).setValue(true);
    EXPECT_EQ(f.events, (QStringList{"optKind_Click(0)", "optKind_Click(2)"}));
    EXPECT_FALSE(f.optKind(0).Value());
    // A click by the user on another option of the same frame.
    QTest::mouseClick(f.optOther.widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(f.optOther.Value());
    EXPECT_FALSE(f.optKind(2).Value());
    // An option outside the frame is a group of its own.
    f.optLoose.setValue(true);
    EXPECT_TRUE(f.optOther.Value());
    EXPECT_EQ(f.events.last(), QStringLiteral("optLoose_Click"));
    // Options on the form beside a frame with options of its own.
    f.optSpare.setValue(true);
    EXPECT_FALSE(f.optLoose.Value());
    EXPECT_TRUE(f.optOther.Value());
    QTest::mouseClick(f.optLoose.widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(f.optLoose.Value());
    EXPECT_FALSE(f.optSpare.Value());
    EXPECT_TRUE(f.optOther.Value());
    // A click on the selected option leaves it on and raises nothing.
    const qsizetype before = f.events.size();
    QTest::mouseClick(f.optLoose.widget(), Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(f.optLoose.Value());
    EXPECT_EQ(f.events.size(), before);
}

TEST_F(GalleryTest, CheckBoxValueRaisesClickWhenItChanges)
{
    f.chkAll.setValue(vbChecked);
    f.chkAll.setValue(vbChecked);
    f.chkAll.setValue(vbGrayed);
    EXPECT_EQ(f.events.count(QStringLiteral("chkAll_Click")), 2);
    const QPoint box(6, int(f.chkAll.widget()->height() / 2));
    QTest::mouseClick(f.chkAll.widget(), Qt::LeftButton, {}, box);
    EXPECT_EQ(f.chkAll.Value(), vbChecked); // a click never grays
    QTest::mouseClick(f.chkAll.widget(), Qt::LeftButton, {}, box);
    EXPECT_EQ(f.chkAll.Value(), vbUnchecked);
}

TEST_F(GalleryTest, TextBoxChangeAndKeys)
{
    f.txtName.setText(QStringLiteral("abc"));
    f.txtName.setText(QStringLiteral("abc"));
    EXPECT_EQ(f.events.count(QStringLiteral("txtName_Change")), 1);
    // KeyPress may swallow or replace a key.
    f.txtName.onKeyPress = [](int &KeyAscii) {
        if (KeyAscii == 'x')
            KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    };
    f.txtName.setText(QString());
    f.txtName.SetFocus();
    QTest::keyClicks(f.txtName.widget(), QStringLiteral("axb"));
    EXPECT_EQ(f.txtName.Text(), QStringLiteral("AB"));
}

TEST_F(GalleryTest, MultiLineSelectionCountsCrLfAsTwo)
{
    f.txtNotes.setText(QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(f.txtNotes.Text(), QStringLiteral("ab\r\ncd"));
    f.txtNotes.setSelStart(4);
    f.txtNotes.setSelLength(2);
    EXPECT_EQ(f.txtNotes.SelStart(), 4);
    EXPECT_EQ(f.txtNotes.SelText(), QStringLiteral("cd"));
    f.txtNotes.setSelStart(1);
    f.txtNotes.setSelLength(4);
    EXPECT_EQ(f.txtNotes.SelText(), QStringLiteral("b\r\nc"));
}

TEST_F(GalleryTest, ComboBoxTextListIndexAndSorting)
{
    f.cboFind.setSorted(true);
    for (const char *item : {"pear", "Apple", "fig"})
        f.cboFind.AddItem(QString::fromLatin1(item));
    EXPECT_EQ(f.cboFind.ListIndex(), -1);
    EXPECT_EQ(f.cboFind.List(0), QStringLiteral("Apple"));
    f.cboFind.setListIndex(2);
    EXPECT_EQ(f.cboFind.Text(), QStringLiteral("pear"));
    EXPECT_EQ(f.events, (QStringList{"cboFind_Change", "cboFind_Click"}));
    f.cboFind.setText(QStringLiteral("typed"));
    EXPECT_EQ(f.cboFind.ListIndex(), -1);
    f.cboList.AddItem(QStringLiteral("one"));
    f.cboList.AddItem(QStringLiteral("two"));
    f.cboList.setText(QStringLiteral("TWO"));
    EXPECT_EQ(f.cboList.ListIndex(), 1);
    EXPECT_EQ(errorOf([&] { f.cboList.setText(QStringLiteral("three")); }), 383);
}

// Typing into an editable combo keeps what was typed (no completion from the
// list), also after its style made it editable again; the list still holds
// every item.
TEST_F(GalleryTest, ComboBoxTypingKeepsTheTypedText)
{
    f.cboList.setStyle(0);
    for (forms::ComboBox *combo : {&f.cboFind, &f.cboList}) {
        SCOPED_TRACE(combo->Name().toStdString());
        combo->AddItem(QStringLiteral("project Title"));
        combo->AddItem(QStringLiteral("Debug"));
        auto *box = qobject_cast<QComboBox *>(combo->widget());
        ASSERT_NE(box, nullptr);
        QLineEdit *edit = box->lineEdit();
        ASSERT_NE(edit, nullptr);
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        edit->setFocus(); // completion works on the focused box
        for (const char *typed : {"proj", "Deb"}) {
            edit->clear();
            QTest::keyClicks(edit, typed);
            EXPECT_EQ(combo->Text(), QString::fromLatin1(typed));
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(combo->Text(), QString::fromLatin1(typed));
        }
        EXPECT_EQ(combo->ListCount(), 2);
    }
}

TEST_F(GalleryTest, ScrollBarValueRaisesChange)
{
    f.hsbZoom.setValue(10);
    f.hsbZoom.setValue(10);
    EXPECT_EQ(f.events.count(QStringLiteral("hsbZoom_Change")), 1);
    EXPECT_EQ(errorOf([&] { f.hsbZoom.setValue(101); }), 380);
}

TEST_F(GalleryTest, EscapeClicksTheCancelButtonAndLabelsClick)
{
    f.txtName.SetFocus();
    QTest::keyClick(f.txtName.widget(), Qt::Key_Escape);
    QTest::mouseClick(f.lblName.widget(), Qt::LeftButton);
    EXPECT_EQ(f.events, (QStringList{"cmdCancel_Click", "lblName_Click"}));
}

TEST_F(GalleryTest, PropertiesByNameWithConversions)
{
    f.txtName.setProperty(QStringLiteral("text"), vb::Variant(12.5));
    EXPECT_EQ(f.txtName.Text(), QStringLiteral("12.5"));
    f.chkAll.setProperty(QStringLiteral("Value"), vb::Variant(QStringLiteral("1")));
    EXPECT_EQ(f.chkAll.Value(), vbChecked);
    f.cmdOK.setProperty(QStringLiteral("Left"), vb::Variant(QStringLiteral("300")));
    EXPECT_EQ(f.cmdOK.getProperty(QStringLiteral("LEFT")).toDouble(), 300);
    EXPECT_EQ(f.lstItems.getProperty(QStringLiteral("ListCount")).toLong(), 0);
    EXPECT_EQ(errorOf([&] { f.txtName.getProperty(QStringLiteral("Caption")); }), 438);
    EXPECT_EQ(errorOf([&] { f.txtName.setProperty(QStringLiteral("NoSuch"), 1); }), 438);
    EXPECT_EQ(errorOf([&] { f.lstItems.setProperty(QStringLiteral("ListCount"), 1); }), 383);
    f.lstItems.call(QStringLiteral("AddItem"), {vb::Variant(QStringLiteral("x"))});
    EXPECT_EQ(f.lstItems.ListCount(), 1);
    EXPECT_EQ(f.getProperty(QStringLiteral("Caption")).toString(), QStringLiteral("Gallery"));
    EXPECT_EQ(errorOf([&] { f.getProperty(QStringLiteral("NoSuch")); }), 438);
}

TEST_F(GalleryTest, ControlAddedByClassNameStartsHidden)
{
    Control &added = f.Controls().Add(QStringLiteral("VB.TextBox"), QStringLiteral("txtAdded"));
    EXPECT_EQ(added.typeName(), QStringLiteral("TextBox"));
    EXPECT_FALSE(added.Visible());
    EXPECT_EQ(&f.Controls().Item(QStringLiteral("TXTADDED")), &added);
    added.setProperty(QStringLiteral("Text"), QStringLiteral("hi"));
    added.setVisible(true);
    EXPECT_TRUE(added.widget()->isVisible());
    EXPECT_EQ(errorOf([&] { f.Controls().Add(QStringLiteral("VB.Label"), QStringLiteral("txtAdded")); }), 727);
    EXPECT_EQ(errorOf([&] { f.Controls().Add(QStringLiteral("VB.NoSuch"), QStringLiteral("x1")); }), 711);
    Control &inFrame = f.Controls().Add(QStringLiteral("CheckBox"), QStringLiteral("chkIn"), &f.fraKind);
    EXPECT_EQ(inFrame.widget()->parentWidget(), f.fraKind.widget());
    f.Controls().Remove(QStringLiteral("txtAdded"));
    EXPECT_EQ(errorOf([&] { f.Controls().Item(QStringLiteral("txtAdded")); }), 730);
    EXPECT_EQ(errorOf([&] { f.Controls().Remove(QStringLiteral("txtName")); }), 365);
    // Added controls go with the form.
    f.Unload();
    EXPECT_EQ(errorOf([&] { f.Controls().Item(QStringLiteral("chkIn")); }), 730);
}

TEST_F(GalleryTest, ControlArrayLoadCopiesDesignAndUnloadRemoves)
{
    f.optKind(0).setCaption(QStringLiteral("Sub"));
    f.optKind.Load(5);
    EXPECT_EQ(f.optKind.UBound(), 5);
    EXPECT_EQ(f.optKind.Count(), 4);
    OptionButton &added = f.optKind(5);
    EXPECT_EQ(added.Index(), 5);
    EXPECT_FALSE(added.Visible());
    EXPECT_EQ(added.Caption(), QStringLiteral("Sub"));
    EXPECT_EQ(added.Container(), &f.fraKind);
    added.setValue(true);
    EXPECT_EQ(f.events.last(), QStringLiteral("optKind_Click(5)"));
    EXPECT_EQ(errorOf([&] { f.optKind.Load(5); }), 360);
    EXPECT_EQ(errorOf([&] { f.optKind.Unload(0); }), 362);
    EXPECT_EQ(errorOf([&] { f.optKind(4); }), 340);
    f.optKind.Unload(5);
    EXPECT_FALSE(f.optKind.exists(5));
    f.optKind.Load(7);
    f.Unload();
    EXPECT_EQ(f.optKind.UBound(), 2); // run-time elements go with the form
}

TEST_F(GalleryTest, ArrayElementUnloadsItselfFromItsHandler)
{
    f.optKind.Load(3);
    f.optKind(3).setVisible(true);
    f.optKind(3).onClick = [this] { f.optKind.Unload(3); };
    QTest::mouseClick(f.optKind(3).widget(), Qt::LeftButton);
    EXPECT_FALSE(f.optKind.exists(3));
    QApplication::processEvents(); // the deferred deletion
}

TEST_F(GalleryTest, KeyPreviewSeesKeysFirst)
{
    f.setKeyPreview(true);
    int formKeys = 0;
    f.txtName.onKeyDown = [&](int &, int) { f.events << QStringLiteral("txtName_KeyDown"); };
    f.txtName.SetFocus();
    (void)formKeys;
    QTest::keyClick(f.txtName.widget(), Qt::Key_F5);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("txtName_KeyDown")});
}

TEST_F(GalleryTest, FocusEventsAndTextBoxValidate)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.txtName.onGotFocus = [this] { f.events << QStringLiteral("txtName_GotFocus"); };
    f.txtName.onLostFocus = [this] { f.events << QStringLiteral("txtName_LostFocus"); };
    int cancel = 1;
    f.txtName.onValidate = [&](int &Cancel) {
        f.events << QStringLiteral("txtName_Validate");
        Cancel = cancel;
    };
    f.txtName.SetFocus();
    f.lstItems.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.ActiveControl(), &f.txtName); // Validate cancelled the move
    EXPECT_TRUE(f.events.contains(QStringLiteral("txtName_Validate")));
    EXPECT_EQ(f.events.last(), QStringLiteral("txtName_GotFocus")); // given back
    cancel = 0;
    f.events.clear();
    f.lstItems.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.ActiveControl(), &f.lstItems);
    EXPECT_EQ(f.events, (QStringList{"txtName_LostFocus", "txtName_Validate"}));
}
