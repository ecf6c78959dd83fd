#pragma once
// A script runner double: records each run with the engine state it saw and
// answers with the output and menu text it was given.
#include <workshop/scriptrunner.h>

#include <QList>
#include <functional>

namespace workshoptest {

class FakeRunner : public workshop::ScriptRunner {
public:
    struct Run {
        QString script;
        bool exitFlag = false;
        QString params;
    };

    QList<Run> runs;
    int prepareCount = 0;
    bool exitFlag = false;
    QString params = QStringLiteral("stale");
    QString menu = QStringLiteral("MENU{stale");
    QString out;
    // What the next run leaves behind.
    QString nextOutput;
    QString nextMenu;
    // Called during a run, to look at the library in mid-run.
    std::function<void()> duringRun;

    void prepareExecute() override { ++prepareCount; }
    void setExitFlag(bool on) override { exitFlag = on; }
    void setParams(const QString &p) override { params = p; }
    void clearMenuText() override { menu.clear(); }
    void runScript(const QString &script) override
    {
        runs.append({script, exitFlag, params});
        if (duringRun)
            duringRun();
        out = nextOutput;
        menu = nextMenu;
    }
    QString output() const override { return out; }
    QString menuText() const override { return menu; }
};

} // namespace workshoptest
