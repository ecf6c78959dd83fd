#pragma once
// A project held in memory for the code tools' dialogs, with a code pane to
// make active, and a way to drive a modal dialog from inside its loop.
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <forms/form.h>

#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace toolstest {

inline QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

struct MemoryProject {
    vbide::VBE vbe;
    vbide::VBProject *project = nullptr;

    explicit MemoryProject(const QString &fileName = {})
    {
        auto owned = std::make_unique<vbide::VBProject>(&vbe);
        project = owned.get();
        project->setName(QStringLiteral("Proj"));
        project->setFileName(fileName);
        vbe.VBProjects().append(std::move(owned));
        vbe.setActiveVBProject(project);
    }
    vbide::CodeModule *add(vbide::ComponentType type, const QString &name, const QStringList &lines)
    {
        vbide::VBComponent *c = project->VBComponents().Add(type);
        c->setName(name);
        if (!lines.isEmpty())
            c->CodeModule()->InsertLines(1, joined(lines));
        return c->CodeModule();
    }
    // Makes the module's pane the active one with the caret on `line`.
    void caret(vbide::CodeModule *module, int line)
    {
        module->CodePane()->SetSelection(line, 1, line, 1);
        vbe.setActiveCodePane(module->CodePane());
    }
    static QStringList lines(vbide::CodeModule *module)
    {
        QStringList out;
        for (int i = 1; i <= module->CountOfLines(); ++i)
            out << module->Lines(i, 1);
        return out;
    }
};

// Runs `open` (which shows a modal form) and `act` once the form is up; a form
// that `act` leaves open fails the test and is unloaded. When `open` returns
// without showing the form, `act` never runs.
inline void whileShown(forms::Form &form, const std::function<void()> &open, const std::function<void()> &act)
{
    QObject scope; // timers still pending when the call returns are dropped with it
    QTimer::singleShot(0, &scope, [&] {
        // focus events need the active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        act();
    });
    QTimer::singleShot(5000, &scope, [&] {
        if (form.isLoaded() && form.Visible()) {
            ADD_FAILURE() << "the dialog stayed open";
            form.Unload();
        }
    });
    open();
}

inline void click(forms::Control &control)
{
    QTest::mouseClick(control.widget(), Qt::LeftButton);
}

} // namespace toolstest
