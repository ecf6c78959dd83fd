// Wizard pages worked by keys alone: where the focus starts, the Tab order
// of a page, Enter in a text box.
#include "pagefixture.h"

#include <scriptedprompts.h>

#include <QApplication>
#include <QTest>

using workshoptest::PageDriver;
using workshoptest::RunnerFixture;
using workshop::frmDlg;

namespace {

forms::Control &ctl(frmDlg &d, const QString &name) { return PageDriver::control(d, name); }
QString text(frmDlg &d, const QString &name) { return ctl(d, name).getProperty("Text").toString(); }

QWidget *focused(frmDlg &d)
{
    QWidget *window = d.window();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 500);
    return QApplication::focusWidget();
}

// Keys go where the focus is, as a user's do.
void press(frmDlg &d, Qt::Key key) { QTest::keyClick(focused(d), key); }
void typeKeys(frmDlg &d, const QString &keys) { QTest::keyClicks(focused(d), keys); }

// The control that has the focus: its name, "tbx(N)" for an element.
QString focusName(frmDlg &d)
{
    (void)focused(d);
    const forms::Control *c = d.ActiveControl();
    if (!c) {
        const QWidget *w = QApplication::focusWidget();
        return QStringLiteral("(no control: %1)").arg(w ? w->metaObject()->className() : "none");
    }
    return c->Index() >= 0 ? c->Name() + u'(' + QString::number(c->Index()) + u')' : c->Name();
}

// Where the focus starts, then where each Tab takes it, once round.
QStringList tabRound(frmDlg &d)
{
    QStringList stops{focusName(d)};
    for (int i = 0; i < 20; ++i) {
        press(d, Qt::Key_Tab);
        const QString name = focusName(d);
        if (name == stops.first())
            break;
        if (QApplication::focusWidget() != d.window()) // the window's own stop is not the page's
            stops << name;
    }
    return stops;
}

// The shipped two-page procedure wizard's pages.
const QStringList ProcedurePages = {
    "FORM{", "FORM ?=\"New procedure\"", "HELP Name the procedure.", "END HELP",
    "LABE ?=\"A procedure for the module selected in the IDE.\", BOLD=T",
    "TEXT NAME=ProcName, ?=Name, DEFAULT=DoWork, LEN=30",
    "COMB NAME=ProcKind, ?=Kind, LIST=Sub|Function, Y=same, X=3500, LEN=18",
    "FRAM NAME=ScopeFrame, ?=Scope, HEIGHT=700, LEN=3000",
    "RADI NAME=ScopePublic, ?=Public, FRAME=ScopeFrame, X=150, Y=250, DEFAULT=T",
    "RADI NAME=ScopePrivate, ?=Private, FRAME=ScopeFrame, X=1500, Y=250", "}",
    "FORM{", "FORM ?=\"New procedure: details\"",
    "TEXT NAME=ProcParams, ?=Parameters, LEN=50",
    "TEXT NAME=ProcNote, ?=Comment, LEN=50, HEIGHT=3", "LINE",
    "CHEC NAME=ErrHandler, ?=\"Add an error handler\", DEFAULT=T", "}",
    "CODE{", "<%=ProcName%>|<%=ProcKind%>|<%=ScopePublic%>|<%=ProcParams%>|<%=ProcNote%>|<%=ErrHandler%>", "}",
};

TEST(PageKeys, FocusStartsOnThePageAndTabFollowsThePage)
{
    RunnerFixture f;
    PageDriver pages;
    QStringList first, second;
    pages.then([&](frmDlg &d) {
             first = tabRound(d);
             PageDriver::click(d.cmdNext);
         })
        .then([&](frmDlg &d) {
            second = tabRound(d);
            PageDriver::click(d.cmdNext);
        });
    f.run(ProcedurePages);
    // The disabled Previous and the hidden boxes are no stops; the option group is one.
    EXPECT_EQ(first, QStringList({"PROCNAME", "PROCKIND", "SCOPEPUBLIC", "cmdHelp", "cmdCancel", "combo", "cmdNext"}));
    EXPECT_EQ(second, QStringList({"PROCPARAMS", "tbx(0)", "ERRHANDLER", "cmdCancel", "combo", "cmdPrev", "cmdNext"}));
}

// Typed after Tab from Parameters, a comment goes into the comment box and
// the check box keeps its tick.
TEST(PageKeys, ThePagesFilledByKeysAlone)
{
    RunnerFixture f;
    PageDriver pages;
    pages.then([](frmDlg &d) {
             press(d, Qt::Key_Tab);
             press(d, Qt::Key_Down); // Function
             press(d, Qt::Key_Tab);
             press(d, Qt::Key_Right); // Private
             press(d, Qt::Key_Backtab);
             press(d, Qt::Key_Backtab);
             press(d, Qt::Key_End);
             typeKeys(d, "X");
             press(d, Qt::Key_Return);
         })
        .then([](frmDlg &d) {
            typeKeys(d, "ByVal N As Long");
            press(d, Qt::Key_Tab);
            typeKeys(d, "Counts them ");
            press(d, Qt::Key_Tab);
            press(d, Qt::Key_Space); // no error handler
            press(d, Qt::Key_Return);
        });
    EXPECT_EQ(f.run(ProcedurePages), "DoWorkX|Function|False|ByVal N As Long|Counts them|False\r\n");
}

// Enter in a one-line box goes on as Next does: the value is kept for
// Previous, an empty required box keeps the page, and a multi-line box
// takes Enter as a line break.
TEST(PageKeys, EnterInATextBoxGoesOnAndKeepsTheValue)
{
    RunnerFixture f;
    PageDriver pages;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    QString shownAgain;
    bool stayed = false;
    pages.then([](frmDlg &d) {
             typeKeys(d, "a1");
             press(d, Qt::Key_Return);
         })
        .then([&](frmDlg &d) {
            press(d, Qt::Key_Return); // the required box is empty
            stayed = d.isDisplayed();
            PageDriver::click(d.cmdPrev);
        })
        .then([&](frmDlg &d) {
            shownAgain = text(d, "A");
            press(d, Qt::Key_Return);
        })
        .then([](frmDlg &d) {
            typeKeys(d, "b2");
            press(d, Qt::Key_Tab);
            typeKeys(d, "one");
            press(d, Qt::Key_Return);
            typeKeys(d, "two");
            EXPECT_TRUE(d.isDisplayed()) << "Enter in the multi-line box";
            press(d, Qt::Key_Backtab);
            press(d, Qt::Key_Return);
        });
    const QString out = f.run({"FORM{", "FORM ?=One", "TEXT NAME=A, ?=First", "}",
                               "FORM{", "FORM ?=Two", "TEXT NAME=B, VALID=Type B", "TEXT NAME=M, HEIGHT=3", "}",
                               "CODE{", "<%=A & \",\" & B & \",\" & M%>", "}"});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(prompts.texts(), QStringList{"Type B"});
    EXPECT_EQ(shownAgain, "a1");
    EXPECT_EQ(out, "a1,b2,one\r\ntwo\r\n\r\n"); // a multi-line value ends its last line
    EXPECT_EQ(pages.captions, QStringList({"One", "Two", "One", "Two"}));
}

} // namespace

namespace {

// Whether a control lies within the part of the page the scroll bar runs along.
bool inSight(frmDlg &d, const QString &name)
{
    const QWidget *bar = d.vs.widget();
    const QWidget *w = ctl(d, name).widget();
    const QRect box(w->mapTo(d.window(), QPoint(0, 0)), w->size());
    return box.top() >= bar->y() && box.bottom() <= bar->geometry().bottom();
}

// On a page taller than the screen the control Tab reaches is scrolled into sight.
TEST(PageKeys, TabScrollsATallPageToTheFocus)
{
    RunnerFixture f;
    PageDriver pages;
    QList<bool> shown;
    int lower = -1;
    pages.then([&](frmDlg &d) {
        shown << inSight(d, "A") << inSight(d, "B");
        press(d, Qt::Key_Tab);
        EXPECT_EQ(focusName(d), "B");
        lower = d.vs.Value();
        shown << inSight(d, "B");
        press(d, Qt::Key_Backtab);
        shown << inSight(d, "A");
        PageDriver::click(d.cmdCancel);
    });
    f.run({"FORM{", "TEXT NAME=A", "TEXT NAME=B, Y=20000", "}"});
    EXPECT_EQ(shown, (QList<bool>{true, false, true, true}));
    EXPECT_GT(lower, 0);
}

} // namespace
