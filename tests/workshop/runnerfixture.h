#pragma once
// A headless workshop engine for runner tests: an add-in folder in a temp
// dir, the library, an engine with a recording error box and the runner.
// Programs the wizards start are recorded, and their files stay in the
// add-in folder (a sandbox).
#include <runtime/sandbox.h>
#include <runtime/textfile.h>
#include <script/engine.h>
#include <script/errorbox.h>
#include <tempdir.h>
#include <win/shell.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <QAbstractButton>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <qtprinters.h>

#include <deque>
#include <ostream>

namespace workshoptest {

class RecordingErrorBox : public script::ErrorBox {
public:
    bool confirm(const QString &text) override
    {
        messages << text.section(QStringLiteral("\r\n"), 0, 0);
        texts << text;
        return true;
    }
    QStringList messages; // first line of each box
    QStringList texts;
};

struct RunnerFixture {
    testsupport::TempDir dir;
    vb::FileSandbox sandbox{dir.path()};
    win::ProgramRecorder programs;
    win::ScopedProgramStarter starter{programs};
    workshop::WizardLibrary library{dir.path()};
    RecordingErrorBox box;
    script::Engine engine{&box};
    QStringList shownOutputs;
    workshop::WizardRunner runner{engine, library, hooks()};
    int pumps = 0;

    RunnerFixture()
    {
        dir.write("LibCode.txt", ""); // a run needs its library, even an empty one
        workshop::connectEngineToLibrary(engine.hooks(), library);
        engine.hooks().pumpEvents = [this] {
            if (++pumps > 20000)
                engine.StopMe();
        };
    }

    workshop::RunnerHooks hooks()
    {
        workshop::RunnerHooks h;
        h.showOutput = [this](const QString &output, bool) { shownOutputs << output; };
        return h;
    }

    // Lines joined with CR LF, each ended.
    static QString lines(const QStringList &l) { return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

    // Runs a script given as lines; the output buffer afterwards.
    QString run(const QStringList &script)
    {
        runner.RunScript(lines(script));
        return engine.state().sOutput;
    }

    void writeFile(const QString &relative, const QString &text) { dir.write(relative, text.toLatin1()); }
};

// Clicks OK on the result dialog a run shows ("Result of Execution") once
// the event loop runs; `seen` gets its title.
inline void acceptResultDialog(QString &seen)
{
    QTimer::singleShot(0, [&seen] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowTitle() != QLatin1String("Result of Execution"))
                continue;
            seen = top->windowTitle();
            for (QAbstractButton *button : top->findChildren<QAbstractButton *>())
                if (button->text() == QLatin1String("OK"))
                    button->click();
        }
    });
}

} // namespace workshoptest
