// The workshop by keys: the window opens with the focus in its tree, the
// arrows open and close the groups, Enter shows an item, and an item opened
// for editing is changed and saved from the keys.
#include "workshopfixture.h"

#include <controls/codeview.h>
#include <controls/markup.h>
#include <tests/controls/viewdriver.h>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QStringList Library = {
    "+Tools", "++Make form{MAKE}!", "++Notes{NOTES}", "+Other{OTHER}", "",
    "{MAKE}", "CODE{", "made", "}",
    "{NOTES}", "notes text",
    "{OTHER}", "other text"};

class WorkshopKeys : public workshoptest::WorkshopWindowTest {
protected:
    void SetUp() override
    {
        openLibrary((Library.join("\r\n") + "\r\n").toLatin1());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f->window()));
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
    }
    bool shown(int line) const { return !controls::isHiddenAttr(f->ucTit.view()->lineAttribute(line)); }
    QString current() const { return f->ucTit.List(f->ucTit.ListIndex()); }
};

TEST_F(WorkshopKeys, TheTreeOpensAndShowsAnItemByKeys)
{
    ASSERT_TRUE(f->ucTit.ownsWidget(QApplication::focusWidget())) << "the tree has the focus";
    f->ucTit.SetStrPos(2); // under the fixed first entry
    ASSERT_TRUE(current().startsWith("Tools"));
    ASSERT_FALSE(shown(3));
    key(Qt::Key_Right);
    EXPECT_TRUE(shown(3) && shown(4)) << "Right opens the group";
    key(Qt::Key_Right);
    EXPECT_TRUE(current().startsWith("Make form")) << "and goes to its first item";
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(f->ucCode.List(1), "notes text") << "Enter shows the item";
    f->ucTit.SetFocus();
    key(Qt::Key_Left);
    EXPECT_TRUE(current().startsWith("Tools")) << "Left goes up to the group";
    key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(shown(3)) << "keypad - closes it";
}

// The tree's menu runs Edit (opened by Shift+F10 as by a right click); the
// rest is keys: the editor has the focus, Tab reaches Save, Space saves.
TEST_F(WorkshopKeys, AnItemIsEditedAndSavedByKeys)
{
    f->ucTit.SetStrPos(5);
    ASSERT_TRUE(current().startsWith("Other"));
    {
        testsupport::MenuPicker picker({QStringLiteral("mnuEditTempl")});
        key(Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(picker.shown()) << "Shift+F10 opens the tree's menu";
        ASSERT_EQ(picker.failure(), QString());
    }
    ASSERT_TRUE(f->inEditMode());
    ASSERT_TRUE(f->txtEdit.ownsWidget(QApplication::focusWidget())) << "the editor has the focus";
    key(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), " typed");
    QStringList stops;
    for (int i = 0; i < 12 && !f->cmdgSave.ownsWidget(QApplication::focusWidget()); ++i) {
        key(Qt::Key_Tab);
        const forms::Control *c = f->ActiveControl();
        stops << (c ? c->Name() : QStringLiteral("?"));
    }
    ASSERT_TRUE(f->cmdgSave.ownsWidget(QApplication::focusWidget())) << stops.join(u' ').toStdString();
    key(Qt::Key_Space);
    EXPECT_TRUE(QString::fromLatin1(dir.read("LibCode.txt")).endsWith("{OTHER}\r\nother text\r\n typed"));
    EXPECT_FALSE(f->isModified());
}

} // namespace
