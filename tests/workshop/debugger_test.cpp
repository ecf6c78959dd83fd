#include <workshop/debugger.h>
#include <workshop/frmdebug.h>

#include <script/engine.h>
#include <qtprinters.h>
#include <scriptedprompts.h>

#include <QTest>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace workshop;

namespace {

// An engine whose debugger prompt is answered from a queue (Go when empty).
struct SteppedEngine {
    testsupport::ScriptedPrompts prompts; // a box nobody expects fails the test
    script::Engine engine;
    std::deque<DebugAnswer> answers;
    QList<DebugPromptView> views;

    SteppedEngine()
    {
        engine.hooks().showDebugger = [this](script::Engine &e, const QString &statement) {
            ShowDebugger(e, statement, [this](const DebugPromptView &view) {
                views << view;
                DebugAnswer a;
                a.choice = DebugChoice::Go;
                if (!answers.empty()) {
                    a = answers.front();
                    answers.pop_front();
                }
                if (a.left == 2600 && a.top == 2600) {
                    a.left = view.left;
                    a.top = view.top;
                }
                return a;
            });
        };
    }
    void run(const QString &code) { engine.runPieces({code}); }
    QString value(const QString &name) const
    {
        const auto v = engine.variable(name);
        return v ? v->toString() : QStringLiteral("<none>");
    }
    QString firstLines() const
    {
        QStringList out;
        for (const DebugPromptView &v : views)
            out << (v.listing.isEmpty() ? QString() : v.listing.first());
        return out.join(u'|');
    }
};

DebugAnswer answer(DebugChoice choice, const QString &skip = {}, const QString &expression = {})
{
    DebugAnswer a;
    a.choice = choice;
    a.skip = skip;
    a.expression = expression;
    return a;
}

const QString Script = QStringLiteral("DIM a, b, c, d\na = 1\nb = 2\nDEBUG(a,b)\na = 5\nb = 6\nc = 7\nd = 8");

} // namespace

TEST(Debugger, PromptsBeforeEachRecordWithTheWatchValues)
{
    SteppedEngine s;
    s.run(Script);
    ASSERT_EQ(s.views.size(), 4);
    EXPECT_EQ(s.views[0].result, "a = 1\r\nb = 2\r\n");
    EXPECT_TRUE(s.views[0].listing.first().contains("a = 5") || s.views[0].listing.first().contains("A=5")
                || s.views[0].listing.first().contains("a=5"))
        << s.views[0].listing.first().toStdString();
    EXPECT_GT(s.views[0].listing.size(), 1) << "the statements after the current one";
    EXPECT_EQ(s.views[1].result, "a = 5\r\nb = 2\r\n");
    EXPECT_EQ(s.views[0].left, 2600);
    EXPECT_EQ(s.value("d"), "8");
}

TEST(Debugger, WatchNamesStandWithoutTheBlanksAroundThem)
{
    for (const QString &list : {QStringLiteral("a, b"), QStringLiteral(" a ,  b ")}) {
        SCOPED_TRACE(list.toStdString());
        SteppedEngine s;
        s.run("DIM a, b\na = 1\nb = 2\nDEBUG(" + list + ")\na = 5");
        ASSERT_FALSE(s.views.isEmpty());
        EXPECT_EQ(s.views[0].result, "a = 1\r\nb = 2\r\n");
    }
}

TEST(Debugger, SkipLetsRecordsPass)
{
    SteppedEngine s;
    s.answers = {answer(DebugChoice::Go, "3")};
    s.run(Script);
    ASSERT_EQ(s.views.size(), 2) << "prompts before the first and the fourth record";
    EXPECT_EQ(s.views[1].result, "a = 5\r\nb = 6\r\n");
    SteppedEngine one;
    one.answers = {answer(DebugChoice::Go, "1")};
    one.run(Script);
    EXPECT_EQ(one.views.size(), 4) << "skip 1 is a plain Go";
}

TEST(Debugger, AbortRunsTheRecordThenStops)
{
    SteppedEngine s;
    s.answers = {answer(DebugChoice::Abort)};
    s.run(Script);
    EXPECT_EQ(s.value("a"), "5");
    EXPECT_EQ(s.value("b"), "2");
    EXPECT_FALSE(s.engine.state().bStepMode);
}

TEST(Debugger, CancelRunsTheRestWithoutPrompts)
{
    SteppedEngine s;
    s.answers = {answer(DebugChoice::Cancel)};
    s.run(Script);
    EXPECT_EQ(s.views.size(), 1);
    EXPECT_EQ(s.value("d"), "8");
}

TEST(Debugger, AnExpressionIsShownAndTheSameRecordAskedAgain)
{
    SteppedEngine s;
    s.answers = {answer(DebugChoice::Go, {}, "a * 10")};
    s.run(Script);
    ASSERT_GE(s.views.size(), 2);
    EXPECT_EQ(s.views[1].listing, s.views[0].listing);
    EXPECT_EQ(s.views[1].result, "a * 10 = 10\r\na = 1\r\nb = 2\r\n");
}

TEST(Debugger, PositionIsKeptForTheRun)
{
    SteppedEngine s;
    DebugAnswer moved = answer(DebugChoice::Go);
    moved.left = 100;
    moved.top = 200;
    s.answers = {moved};
    s.run(Script);
    ASSERT_GE(s.views.size(), 2);
    EXPECT_EQ(s.views[1].left, 100);
    EXPECT_EQ(s.views[1].top, 200);
}

TEST(Debugger, OutAtTheTopLevelIsGo)
{
    SteppedEngine s;
    s.answers = {answer(DebugChoice::Out)};
    s.run(Script);
    EXPECT_EQ(s.views.size(), 4);
}

TEST(DebugWindow, ButtonsEnterAndCloseBox)
{
    struct Case { const char *what; std::function<void(frmDebug &)> act; long code; };
    const auto press = [](controls::TvButton &b) {
        QTest::mousePress(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(b.face().widget(), Qt::LeftButton, {}, QPoint(20, 10));
    };
    const Case cases[] = {
        {"Go", [&](frmDebug &f) { press(f.cmdOk); }, 1},
        {"Out", [&](frmDebug &f) { press(f.cmdOut); }, 3},
        {"Abort", [&](frmDebug &f) { press(f.cmdAbort); }, 2},
        {"close box", [](frmDebug &f) { f.window()->close(); }, 0},
        {"Enter with an expression",
         [](frmDebug &f) {
             QTest::keyClick(f.txtEdit.widget(), Qt::Key_Return); // empty: stays
             EXPECT_TRUE(f.Visible());
             f.txtEdit.setText("a");
             QTest::keyClick(f.txtEdit.widget(), Qt::Key_Return);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmDebug f;
        f.Load();
        QTimer::singleShot(0, [&] { c.act(f); });
        EXPECT_EQ(f.Display(), c.code);
        EXPECT_EQ(f.Caption(), "Ruzuzi Didaze Debug Window");
        if (f.isLoaded())
            f.Unload();
    }
}
