// Stopping a running wizard: Escape, a stop control's click and closing a
// window end an endless loop at once; other input does not reach the windows
// while it runs (and is not replayed after); the windows repaint meanwhile;
// what the statements did before the stop stays. Also: RUN chains are bounded.
#include "pagefixture.h"
#include "runnerfixture.h"
#include "watchdog.h"
#include "workshopfixture.h"

#include <scriptedprompts.h>
#include <workshop/runpump.h>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using workshoptest::PageDriver;
using workshoptest::Watchdog;

// A CODE{ block whose fragment never ends on its own.
const QStringList EndlessLoop = {
    "CODE{", "before", "<%", "Dim I", "I = 0", "While I >= 0", "I = I + 1", "Wend", "%>", "after", "}",
};

QString lines(const QStringList &l) { return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

void postEscape(QWidget *to)
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

void postKey(QWidget *to, Qt::Key key, const QString &text)
{
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

// A press and a release in the middle of a widget, on the child that lies there.
void postClick(QWidget *widget)
{
    QPoint at(widget->width() / 2, widget->height() / 2);
    QWidget *target = widget;
    while (QWidget *child = target->childAt(at)) {
        at = child->mapFrom(target, at);
        target = child;
    }
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Lets the event loop run a while, as the application's own loop would.
void settle() { QTest::qWait(200); }

// The runner's parts with a pump, as the workshop window wires them.
struct StopFixture : workshoptest::RunnerFixture {
    workshop::RunPump pump;
    workshop::WizardRunner pumped{engine, library, pumpedHooks()};

    std::function<void()> onFirstPump; // queues the user's action once the script code runs

    StopFixture()
    {
        workshop::connectEngineToLibrary(engine.hooks(), library, &pump);
        engine.hooks().pumpEvents = [this] {
            if (onFirstPump)
                std::exchange(onFirstPump, {})();
            pump.round();
        };
    }

    workshop::RunnerHooks pumpedHooks()
    {
        workshop::RunnerHooks h = hooks();
        h.pump = &pump;
        return h;
    }

    // Runs a script with a watchdog; false when only the watchdog ended it.
    bool runStopped(const QStringList &script)
    {
        Watchdog dog(engine);
        pumped.RunScript(lines(script));
        return !dog.fired();
    }

    QString variable(const char *name) const
    {
        const std::optional<vb::Variant> v = engine.variable(QString::fromLatin1(name));
        return v ? v->toString() : QString();
    }
};

TEST(RunStop, EscapeEndsAnEndlessLoop)
{
    StopFixture f;
    QWidget window;
    f.onFirstPump = [&] { postEscape(&window); };
    ASSERT_TRUE(f.runStopped(EndlessLoop));
    EXPECT_EQ(f.engine.state().sOutput, "before\r\n") << "the template after the loop is not reached";
    EXPECT_GT(f.variable("I").toInt(), 0) << "the loop ran until the stop";
    ASSERT_EQ(f.shownOutputs.size(), 1) << "the run ended as a run ends";
    EXPECT_TRUE(f.box.messages.isEmpty());
}

TEST(RunStop, ClosingAWindowStopsTheRunAndClosesItOnceTheRunHasReturned)
{
    StopFixture f;
    QWidget window;
    window.show();
    f.onFirstPump = [&] { QCoreApplication::postEvent(&window, new QCloseEvent); };
    ASSERT_TRUE(f.runStopped(EndlessLoop));
    EXPECT_TRUE(window.isVisible()) << "not closed under the running script";
    settle();
    EXPECT_FALSE(window.isVisible());
}

TEST(RunStop, OtherInputDoesNotReachTheWindowsAndIsNotReplayed)
{
    StopFixture f;
    QWidget window;
    QPushButton button(QStringLiteral("Go"), &window);
    QLineEdit edit(&window);
    edit.move(0, 40);
    window.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    f.onFirstPump = [&] {
        postClick(&button);
        postKey(&edit, Qt::Key_A, QStringLiteral("a"));
        postEscape(&edit);
    };
    ASSERT_TRUE(f.runStopped(EndlessLoop));
    settle();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(edit.text(), "");
}

// A widget that notes whether it was painted while a script ran.
class PaintWatch : public QWidget {
public:
    explicit PaintWatch(const script::Engine &engine) : m_engine(engine) {}
    int paintedWhileRunning = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_engine.isRunning())
            ++paintedWhileRunning;
    }

private:
    const script::Engine &m_engine;
};

TEST(RunStop, WindowsRepaintWhileTheScriptRuns)
{
    StopFixture f;
    PaintWatch window(f.engine);
    window.resize(200, 100);
    window.show();
    settle();
    window.paintedWhileRunning = 0;
    window.update();
    QTimer::singleShot(100, &window, [&] { postEscape(&window); });
    ASSERT_TRUE(f.runStopped(EndlessLoop));
    EXPECT_GT(window.paintedWhileRunning, 0);
}

// A wizard that SCRIPTRUN started stops with the run that started it.
TEST(RunStop, AWizardStartedBySCRIPTRUNStopsWithItsCaller)
{
    StopFixture f;
    f.writeFile("WorkShop/loop.txt", lines(EndlessLoop));
    QWidget window;
    f.onFirstPump = [&] { postEscape(&window); };
    ASSERT_TRUE(f.runStopped({"CODE{", "<% SCRIPTRUN(\"loop.txt\") %>after", "}"}));
    EXPECT_EQ(f.engine.state().sOutput, "") << "the caller stopped too";
}

// A page whose button runs an endless event Sub; the stop reaches the page.
const QStringList EndlessEvent = {
    "FORM{", "FORM NAME=Ask",
    "BUTT NAME=Go, ?=Go, WITHEVENTS=T",
    "}",
    "CODE{",
    "<%",
    "Dim I",
    "Sub Form_Click(P, E)",
    "I = 0",
    "While I >= 0",
    "I = I + 1",
    "Wend",
    "End Sub",
    "=SHOW(\"Ask\")",
    "%>",
    "done",
    "}",
};

TEST(RunStop, AStopDuringAPageEventCancelsThePage)
{
    struct Case {
        const char *what;
        std::function<void(workshop::frmDlg &)> stop; // queued before the click
    };
    const Case cases[] = {
        {"Escape", [](workshop::frmDlg &d) { postEscape(d.window()); }},
        {"the page's close box", [](workshop::frmDlg &d) { QCoreApplication::postEvent(d.window(), new QCloseEvent); }},
        {"the page's Cancel", [](workshop::frmDlg &d) { postClick(d.cmdCancel.widget()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StopFixture f;
        PageDriver pages;
        pages.then([&c](workshop::frmDlg &d) {
            (void)QTest::qWaitForWindowActive(d.window(), 2000); // the page's events are on
            c.stop(d);
            PageDriver::click(d.btn(0));
        });
        ASSERT_TRUE(f.runStopped(EndlessEvent));
        EXPECT_GT(f.variable("I").toInt(), 0) << "the event Sub ran until the stop";
        EXPECT_EQ(f.engine.state().sOutput, "") << "the script went no further than the page";
        EXPECT_FALSE(f.pumped.dialog().dlg.isDisplayed());
        settle();
        EXPECT_FALSE(f.pumped.dialog().dlg.isLoaded());
    }
}

// A stop asked for again and again (Ctrl+C polled) does not put off the
// shown page's close.
TEST(RunStop, AStopAskedAgainAndAgainStillClosesThePage)
{
    StopFixture f;
    PageDriver pages;
    pages.then([&f](workshop::frmDlg &d) {
        auto *again = new QTimer(d.window());
        QObject::connect(again, &QTimer::timeout, [&f] { f.pumped.stop(); });
        again->start(30);
    });
    ASSERT_TRUE(f.runStopped(EndlessEvent));
    EXPECT_FALSE(f.pumped.dialog().dlg.isLoaded());
    EXPECT_EQ(f.engine.state().sOutput, "");
}

// RUN of the running file chains runs; the chain ends at a bound with a box.
TEST(RunStop, RunOfItselfEndsAtTheBound)
{
    workshoptest::RunnerFixture f;
    f.writeFile("WorkShop/self.txt", "CODE{\r\nrun\r\n<% RUN(\"self.txt\") %>\r\n}\r\n");
    int runs = 0;
    workshop::RunnerHooks hooks;
    hooks.showOutput = [&](const QString &, bool) {
        if (++runs > 5 * workshop::MaxChainedRuns)
            throw std::runtime_error("the chain did not end");
    };
    workshop::WizardRunner runner(f.engine, f.library, hooks);
    EXPECT_NO_THROW(runner.RunScript(QStringLiteral("FILE:self.txt\r\n")));
    EXPECT_EQ(runs, workshop::MaxChainedRuns);
    ASSERT_EQ(f.box.messages.size(), 1);
    EXPECT_EQ(f.box.messages[0], "RUN chained more than 200 runs; this one was not started:");
    EXPECT_TRUE(f.box.texts[0].contains("FILE:self.txt"));
}

// --- The workshop window ----------------------------------------------------

class WorkshopRun : public workshoptest::WorkshopWindowTest {
protected:
    // Queues the user's action once the script code runs.
    void onFirstPump(std::function<void()> action)
    {
        std::function<void()> &pump = f->engine().hooks().pumpEvents;
        pump = [action = std::move(action), inner = pump, done = false]() mutable {
            if (!std::exchange(done, true))
                action();
            if (inner)
                inner();
        };
    }
    // Develop New Script with `script` in the editor.
    void newScript(const QStringList &script)
    {
        openLibrary("+Item{ITEM}!\r\n\r\n{ITEM}\r\n" + lines(EndlessLoop).toLatin1());
        f->ucTit_QuickReminder(1);
        f->txtEdit.setText(lines(script));
    }
    // Clicks Run; false when only the watchdog ended the run.
    bool run()
    {
        Watchdog dog(f->engine());
        QTest::mouseClick(f->cmdgRun.widget(), Qt::LeftButton);
        return !dog.fired();
    }
};

TEST_F(WorkshopRun, EscapeStopsTheRunAndTheWindowStaysAsItWas)
{
    newScript(EndlessLoop);
    onFirstPump([this] { postEscape(f->txtEdit.widget()); });
    ASSERT_TRUE(run());
    EXPECT_TRUE(f->isLoaded());
    EXPECT_TRUE(f->inEditMode());
    EXPECT_EQ(f->txtEdit.Text(), lines(EndlessLoop)) << "the editor keeps the script";
    EXPECT_EQ(f->ucCode.Text(), "before\r\n") << "the output so far is shown";
    EXPECT_GE(f->iBone, 1) << "Escape did not hide the window";
}

TEST_F(WorkshopRun, CloseDuringARunStopsItThenCloses)
{
    newScript(EndlessLoop);
    testsupport::ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("loop.txt"));
    onFirstPump([this] { postClick(f->cmdCancel.widget()); });
    ASSERT_TRUE(run());
    EXPECT_FALSE(f->inEditMode()) << "Close did its work after the run";
    EXPECT_EQ(prompts.records().size(), 1) << "and asked where to save the new script";
    EXPECT_TRUE(dir.exists("WorkShop/loop.txt"));
}

TEST_F(WorkshopRun, ClosingTheWindowStopsTheRunAndUnloadsItAfter)
{
    openLibrary("+Loop{LOOP}!\r\n\r\n{LOOP}\r\n" + lines(EndlessLoop).toLatin1());
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbYes); // "Execute template dialog"
    f->ucTit.SetStrPos(2);
    onFirstPump([this] { QCoreApplication::postEvent(f->window(), new QCloseEvent); });
    {
        Watchdog dog(f->engine());
        f->ucTit.onDblClick();
        ASSERT_FALSE(dog.fired());
    }
    EXPECT_TRUE(f->isLoaded()) << "not unloaded under the running script";
    settle();
    EXPECT_FALSE(f->isLoaded());
}

// The navigator runs a wizard on the hidden workshop window (Execute).
TEST_F(WorkshopRun, AWizardStartedFromTheNavigatorStopsOnEscape)
{
    openLibrary("+Loop{LOOP}!\r\n\r\n{LOOP}\r\n" + lines(EndlessLoop).toLatin1());
    f->Unload();
    QWidget navigator;
    navigator.show();
    onFirstPump([&] { postEscape(&navigator); });
    Watchdog dog(f->engine());
    EXPECT_EQ(f->Execute(QStringLiteral("{LOOP}"), nullptr), "Good thing") << "the output so far";
    EXPECT_FALSE(dog.fired());
}

} // namespace
