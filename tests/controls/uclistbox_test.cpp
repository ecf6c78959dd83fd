// ucListBox on a form: members load the form, events reach the host, the
// property bag, whole-row height, Validate before CodeLostFocus.
#include <controls/codesurface.h>
#include <controls/codeview.h>
#include <controls/uclistbox.h>

#include <qtprinters.h>

#include <forms/forms.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using controls::ucListBox;

namespace {

class frmHost : public forms::Form {
public:
    frmHost() : Form(QStringLiteral("frmHost")) {}
    ucListBox txtCode{this, QStringLiteral("txtCode")};
    forms::TextBox txtOther{this, QStringLiteral("txtOther")};
    QStringList log;
    int cancelValidate = 0;

protected:
    void build() override
    {
        Move(0, 0, 7200, 6000);
        txtCode.Move(120, 120, 5000, 3000);
        txtOther.Move(120, 4000, 2000, 300);
        txtCode.onTextDone = [this] { log << QStringLiteral("TextDone"); };
        txtCode.onClick = [this] { log << QStringLiteral("Click %1").arg(txtCode.ListIndex()); };
        txtCode.onValidate = [this](int &Cancel) {
            log << QStringLiteral("Validate");
            Cancel = cancelValidate;
        };
        txtCode.onCodeLostFocus = [this](int line) { log << QStringLiteral("CodeLostFocus %1").arg(line); };
    }
};

const QString crLf = QStringLiteral("\r\n");

class frmArray : public forms::Form {
public:
    frmArray() : Form(QStringLiteral("frmArray")) {}
    forms::ControlArray<ucListBox> lst{this, QStringLiteral("lst")};
    forms::TextBox txtOther{this, QStringLiteral("txtOther")};
    int events = 0;
};

} // namespace

// A runtime element goes before its form's window: the focused view it leaves behind
// while the window is torn down reads nothing of it and raises nothing into it.
TEST(ucListBox, AFocusedRuntimeElementGoesBeforeItsWindow)
{
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused);
        frmArray f;
        f.Show();
        f.lst.Load(1);
        ucListBox &list = f.lst(1);
        list.Move(120, 120, 3000, 1500);
        list.setVisible(true);
        list.setText(QStringLiteral("one\r\ntwo\r\nthree"));
        list.onCodeLostFocus = [&f](int) { ++f.events; };
        list.onClick = [&f] { ++f.events; };
        if (focused) {
            f.txtOther.SetFocus();
            list.SetFocus();
            QApplication::processEvents();
        }
        f.events = 0;
        EXPECT_TRUE(f.Unload());
        QApplication::processEvents();
        EXPECT_EQ(f.events, 0);
    }
}

TEST(ucListBox, MembersLoadTheFormAndEventsReachTheHost)
{
    frmHost f;
    EXPECT_FALSE(f.isLoaded());
    f.txtCode.noColor = true;
    f.txtCode.setText(QStringLiteral("Sub A()") + crLf + QStringLiteral("End Sub") + crLf
                      + QStringLiteral("Sub B()"));
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.txtCode.ListCount(), 3) << "noColor set on the control before the load counts";
    EXPECT_EQ(f.txtCode.List(2), QStringLiteral("End Sub"));
    EXPECT_EQ(f.txtCode.Text(), QStringLiteral("Sub A()\r\nEnd Sub\r\nSub B()\r\n"));
    EXPECT_EQ(f.log, QStringList{QStringLiteral("TextDone")});

    f.txtCode.noColor = false;
    QStringList many;
    for (int i = 1; i <= 80; ++i)
        many << QString::number(i);
    f.txtCode.setText(many.join(crLf));
    f.txtCode.SetStrPos(40);
    f.log.clear();
    f.txtCode.view()->verticalBar()->setValue(f.txtCode.view()->topLine());
    EXPECT_EQ(f.log, QStringList{QStringLiteral("Click 40")}) << "Click after the current line is settled";
    f.Unload();
}

TEST(ucListBox, PropertyBagHoldsBackColor)
{
    frmHost f;
    forms::PropertyBag bag;
    bag.WriteProperty(QStringLiteral("BackColor"), 255);
    f.txtCode.setPropertyBag(bag);
    EXPECT_EQ(f.txtCode.BackColor(), 255);
    forms::PropertyBag saved = f.txtCode.saveProperties();
    EXPECT_EQ(vb::CLng(saved.ReadProperty(QStringLiteral("BackColor"))), 255);

    frmHost fresh;
    EXPECT_EQ(fresh.txtCode.BackColor(), 0x8000000FL);
    EXPECT_FALSE(fresh.txtCode.saveProperties().contains(QStringLiteral("BackColor")))
        << "the default is not stored";
    fresh.txtCode.HScroll(false);
    EXPECT_EQ(fresh.txtCode.takeChangedProperties(), QStringList{QStringLiteral("HScroll")});
}

TEST(ucListBox, HeightHoldsWholeRows)
{
    frmHost f;
    f.Load();
    const int rowTwips = f.txtCode.view()->rowHeight() * forms::TwipsPerPixel;
    f.txtCode.Move(120, 120, 5000, 3000 + rowTwips / 2 - 1);
    EXPECT_EQ(int(f.txtCode.Height()) / rowTwips, f.txtCode.view()->pageRows());
    EXPECT_EQ(int(f.txtCode.Height()) % rowTwips, 0);
    f.Show();
    f.txtCode.Move(120, 120, 5000, 2000);
    EXPECT_EQ(int(f.txtCode.Height()) % rowTwips, 0);
    EXPECT_EQ(f.txtCode.view()->height(), f.txtCode.widget()->height());
    f.Unload();
}

TEST(ucListBox, ValidateComesBeforeCodeLostFocus)
{
    frmHost f;
    f.Show();
    QApplication::setActiveWindow(f.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.txtCode.setText(QStringLiteral("a\r\nb\r\nc\r\n"));
    f.txtCode.SetStrPos(2);
    f.txtCode.SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.txtCode.view()->surface()->hasFocus()) << "the extender's SetFocus reaches the surface";
    f.log.clear();

    f.txtOther.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.log, (QStringList{QStringLiteral("Validate"), QStringLiteral("CodeLostFocus 2")}));

    f.txtCode.view()->surface()->setFocus();
    QApplication::processEvents();
    f.cancelValidate = 1;
    f.log.clear();
    f.txtOther.SetFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f.log, QStringList{QStringLiteral("Validate")}) << "a cancelled Validate keeps the focus";
    f.cancelValidate = 0;
    f.Unload();
}

TEST(ucListBox, MembersByName)
{
    frmHost f;
    vb::Dispatch &late = f.txtCode;
    late.setProperty(QStringLiteral("sgrid"), QStringLiteral("tree"));
    late.call(QStringLiteral("AddItem"), {QStringLiteral("Root")});
    late.call(QStringLiteral("AddTreeItem"), {QStringLiteral("Leaf"), 34, false});
    EXPECT_EQ(late.getProperty(QStringLiteral("ListCount")).toLong(), 2);
    EXPECT_EQ(late.call(QStringLiteral("List"), {2}).toString(), QStringLiteral("Leaf"));
    EXPECT_EQ(late.call(QStringLiteral("SetStrPos"), {2}).toLong(), 2);
    EXPECT_EQ(late.getProperty(QStringLiteral("ListIndex")).toLong(), 2);
    late.setProperty(QStringLiteral("bTitle"), 1);
    EXPECT_EQ(f.txtCode.bTitle, 1);
    late.setProperty(QStringLiteral("Text"), QStringLiteral("a\r\nb"));
    EXPECT_EQ(late.getProperty(QStringLiteral("text")).toString(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(late.getProperty(QStringLiteral("Tag")).toString(), QString()) << "container members still answer";

    struct Fault { const char *what; std::function<void()> run; int number; };
    const Fault faults[] = {
        {"unknown member", [&] { late.getProperty(QStringLiteral("Nonsense")); }, 438},
        {"read-only", [&] { late.setProperty(QStringLiteral("ListCount"), 3); }, 383},
        {"write-only", [&] { late.getProperty(QStringLiteral("sGrid")); }, 394},
        {"missing argument", [&] { late.call(QStringLiteral("SetStrPos"), {}); }, 450},
    };
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.what);
        try {
            fault.run();
            ADD_FAILURE() << "no error raised";
        } catch (const vb::VbError &e) {
            EXPECT_EQ(e.number(), fault.number);
        }
    }
}

TEST(ucListBox, DrawsOnItsForm)
{
    frmHost f;
    f.Show();
    f.txtCode.sGrid(QStringLiteral("VB"));
    f.txtCode.setText(QStringLiteral("If a Then\r\nx = 1\r\nEnd If\r\n"));
    QApplication::processEvents();
    const QImage shot = f.txtCode.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int current = 0;
    int blue = 0;
    const int rowHeight = f.txtCode.view()->rowHeight();
    for (int y = 0; y < 2 * rowHeight; ++y) {
        for (int x = 30; x < 250; ++x) {
            const QColor c = shot.pixelColor(x, y);
            const bool highlight = c == QColor(210, 255, 230) || c == QColor(160, 255, 220);
            current += (y < rowHeight && highlight) ? 1 : 0;
            blue += (y >= rowHeight && c.blue() > 200 && c.red() < 120 && c.green() < 120) ? 1 : 0;
        }
    }
    EXPECT_GT(current, 100) << "the current line's box on row 1";
    EXPECT_GT(blue, 0) << "the If block's body in blue on row 2";
    f.Unload();
}

TEST(ucListBox, KeysAndEscapeReachTheHost)
{
    frmHost f;
    f.Show();
    QApplication::setActiveWindow(f.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.txtCode.setText(QStringLiteral("a\r\nb\r\nc\r\n"));
    f.txtCode.onEscapeClicked = [&f] { f.log << QStringLiteral("EscapeClicked"); };
    f.txtCode.onDblClick = [&f] { f.log << QStringLiteral("DblClick %1").arg(f.txtCode.ListIndex()); };
    f.txtCode.SetFocus();
    QApplication::processEvents();
    f.log.clear();
    QWidget *surface = f.txtCode.view()->surface();
    QTest::keyClick(surface, Qt::Key_Down);
    QTest::keyClick(surface, Qt::Key_Return);
    QTest::keyClick(surface, Qt::Key_Escape);
    EXPECT_EQ(f.log.mid(0, 2), (QStringList{"Click 2", "DblClick 2"}));
    EXPECT_TRUE(f.log.contains(QStringLiteral("EscapeClicked")));
    EXPECT_FALSE(f.Visible()) << "Escape hides the form holding the control";
    f.Unload();
}
