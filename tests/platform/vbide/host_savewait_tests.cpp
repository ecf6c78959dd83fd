// The IDE's Save while another program saves the same files: the window says that it
// waits and for what, keeps handling its events, offers Cancel and waits until the other
// save ends; no lock is held while a question waits for the user.
#include "hostfixture.h"

#include <vbide/vbproject.h>

#include <runtime/prompts.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vbide;
using namespace hosttest;

// A save of the project by another process, stopped before its first swap
// (host_window_tests.cpp).
pid_t stoppedSave(const QString &vbp);

namespace {

// Answers each MsgBox with what `answer` gives, recording the texts.
struct Answers : vb::PromptHandler {
    std::function<int(const vb::Prompt &)> answer;
    QStringList texts;
    vb::ScopedPromptHandler scope{*this};
    int message(const vb::Prompt &prompt) override
    {
        texts << prompt.text;
        return answer ? answer(prompt) : vb::vbCancel;
    }
    QString input(const vb::Prompt &) override { return {}; }
};

QProgressDialog *visibleWaitBox()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// How a wait went, seen from the window's own event loop.
struct Seen {
    int ticks = 0;        // timer events handled while the save waited
    QString label;        // the wait box's text
    QString status;       // the status bar meanwhile
    bool boxAtQuestion = false;
};

// Lets a held save go after 15 s, so that a save that never waits cannot hang the test.
struct Fallback {
    explicit Fallback(pid_t pid)
        : thread([this, pid] {
              for (int i = 0; i < 150 && !done; ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!done)
                  ::kill(pid, SIGCONT);
          })
    {
    }
    ~Fallback()
    {
        done = true;
        thread.join();
    }
    std::atomic<bool> done{false};
    std::thread thread;
};

int endOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

// Longer than the few seconds a save without a window waits: the IDE's save waits on,
// says so in a box and on the status bar, naming the file both saves write (not the
// project file), then finds what the other wrote and asks.
TEST(HostSaveWait, TheWindowSaysItWaitsAndGoesOnWhenTheOtherSaveEnds)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    Host h(vbp);
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    const pid_t other = stoppedSave(vbp);
    ASSERT_NE(other, 0);
    const Fallback fallback(other);
    Seen seen;
    QElapsedTimer clock;
    clock.start();
    QTimer watch;
    bool resumed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++seen.ticks;
        if (QProgressDialog *box = visibleWaitBox(); box && seen.label.isEmpty()) {
            seen.label = box->labelText();
            seen.status = h.window.statusBar()->currentMessage();
        }
        if (!resumed && clock.elapsed() > 6500) {
            resumed = true;
            ::kill(other, SIGCONT);
        }
    });
    watch.start(50);
    Answers answers;
    answers.answer = [&](const vb::Prompt &) {
        seen.boxAtQuestion = visibleWaitBox() != nullptr;
        return vb::vbCancel;
    };
    EXPECT_FALSE(h.window.saveAll());
    watch.stop();
    EXPECT_EQ(endOf(other), 0);

    const QString modMain = QDir::toNativeSeparators(dir.file(QStringLiteral("Sample/modMain.bas")));
    EXPECT_TRUE(seen.label.startsWith(QStringLiteral("Another program is saving this file now:\n") + modMain + u'\n'))
        << seen.label.toStdString();
    EXPECT_TRUE(seen.label.contains(QStringLiteral("Cancel saves nothing."))) << seen.label.toStdString();
    EXPECT_EQ(seen.status, QStringLiteral("Waiting: another program is saving %1 now.").arg(modMain));
    EXPECT_GT(seen.ticks, 60) << "the window handled its events while it waited";
    ASSERT_EQ(answers.texts.size(), 1) << "then asked about what the other wrote";
    EXPECT_TRUE(answers.texts.constFirst().contains(dir.file(QStringLiteral("Sample/modMain.bas"))))
        << answers.texts.constFirst().toStdString();
    EXPECT_FALSE(seen.boxAtQuestion) << "the wait's box is gone when the question comes";
    EXPECT_EQ(h.window.statusBar()->currentMessage(), QStringLiteral("Not saved."));
    const QByteArray written = dir.read(QStringLiteral("Sample/modMain.bas"));
    EXPECT_TRUE(written.contains("' the other program's line\r\n"));
    EXPECT_FALSE(written.contains("' this instance's line"));
}

// Cancel in the wait's box gives the save up: nothing is written, no further box, the
// edit stays unsaved, and the other program's save ends as it would.
TEST(HostSaveWait, CancelWhileWaitingSavesNothing)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    Host h(vbp);
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    const QByteArray before = dir.read(QStringLiteral("Sample/modMain.bas"));
    const pid_t other = stoppedSave(vbp);
    ASSERT_NE(other, 0);
    const Fallback fallback(other);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QProgressDialog *box = visibleWaitBox())
            box->cancel();
    });
    watch.start(50);
    Answers answers;
    EXPECT_FALSE(h.window.saveAll());
    watch.stop();
    EXPECT_EQ(answers.texts, QStringList()) << "Cancel is an answer, not a failure to report";
    EXPECT_EQ(h.window.statusBar()->currentMessage(),
              QStringLiteral("Not saved: another program was saving %1.")
                  .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("Sample/modMain.bas")))));
    EXPECT_EQ(dir.read(QStringLiteral("Sample/modMain.bas")), before);
    EXPECT_TRUE(h.component("modMain")->isDirty());
    ::kill(other, SIGCONT);
    EXPECT_EQ(endOf(other), 0);
    EXPECT_TRUE(dir.read(QStringLiteral("Sample/modMain.bas")).contains("' the other program's line\r\n"));
}

// While the Overwrite / Cancel question is open the IDE holds no lock: another program's
// save of the same file runs through at once. After the answer the IDE looks again, finds
// that save's text and asks anew.
TEST(HostSaveWait, NoLockIsHeldWhileTheQuestionWaits)
{
    testsupport::TempDir dir;
    const QString vbp = copySample(dir);
    Host h(vbp);
    h.component("modMain")->CodeModule()->InsertLines(1, QStringLiteral("' this instance's line"));
    dir.write(QStringLiteral("Sample/modMain.bas"),
              dir.read(QStringLiteral("Sample/modMain.bas")) + "' an editor's line\r\n");
    int otherEnd = -1;
    Answers answers;
    answers.answer = [&](const vb::Prompt &) {
        if (answers.texts.size() == 1) {
            VBE second;
            if (loadProjectOrGroup(second, vbp)) {
                second.ActiveVBProject()->VBComponents().Item(QStringLiteral("modMain"))->CodeModule()->InsertLines(
                    1, QStringLiteral("' the other program's line"));
                const pid_t pid = ::fork();
                if (pid == 0) {
                    try {
                        saveProjects({second.ActiveVBProject()});
                    } catch (...) {
                        ::_exit(1);
                    }
                    ::_exit(0);
                }
                otherEnd = endOf(pid);
            }
        }
        return vb::vbOK;
    };
    EXPECT_TRUE(h.window.saveAll());
    EXPECT_EQ(otherEnd, 0) << "the other program's save ran while the question was open";
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(answers.texts[1].contains(dir.file(QStringLiteral("Sample/modMain.bas")))) << answers.texts[1].toStdString();
    const QByteArray modMain = dir.read(QStringLiteral("Sample/modMain.bas"));
    EXPECT_TRUE(modMain.contains("' this instance's line\r\n"));
    EXPECT_FALSE(modMain.contains("' the other program's line"));
}
