#pragma once
// A headless workshop engine for runner tests: an add-in folder in a temp
// dir, the library, an engine with a recording error box and the runner.
#include <runtime/textfile.h>
#include <script/engine.h>
#include <script/errorbox.h>
#include <tempdir.h>
#include <workshop/wizardlibrary.h>
#include <workshop/wizardrunner.h>

#include <QStringList>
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
    workshop::WizardLibrary library{dir.path()};
    RecordingErrorBox box;
    script::Engine engine{&box};
    QStringList shownOutputs;
    workshop::WizardRunner runner{engine, library, hooks()};
    int pumps = 0;

    RunnerFixture()
    {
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

} // namespace workshoptest
