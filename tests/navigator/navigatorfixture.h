#pragma once
// A navigator window over projects held in memory (never saved), with the
// steps the navigator's tests share: adding modules, showing the window,
// choosing a component or an entry and reading the lists.
#include <navigator/frmaddin.h>

#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <qtprinters.h>

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace navigatortest {

inline QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

class NavigatorFixture : public ::testing::Test {
protected:
    vbide::VBE vbe;
    navigator::frmAddIn f;

    void TearDown() override { f.Unload(); }

    vbide::VBProject *addProject(const QString &name = {})
    {
        auto owned = std::make_unique<vbide::VBProject>(&vbe);
        vbide::VBProject *project = owned.get();
        if (!name.isEmpty())
            project->setName(name);
        vbe.VBProjects().append(std::move(owned));
        return project;
    }
    vbide::VBComponent *addComponent(vbide::VBProject *into, vbide::ComponentType type, const char *name,
                                     const QStringList &lines)
    {
        vbide::VBComponent *c = into->VBComponents().Add(type);
        c->setName(QString::fromLatin1(name));
        c->CodeModule()->InsertLines(1, joined(lines));
        return c;
    }
    void showAndActivate()
    {
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window()));
        f.Form_Activate();
    }
    void choose(const QString &component)
    {
        for (int i = 0; i < f.lbxComp->ListCount(); ++i)
            if (f.lbxComp->List(i) == component)
                f.lbxComp->setListIndex(i);
        ASSERT_EQ(f.lbxComp->Text(), component);
    }
    void chooseEntry(const QString &start)
    {
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            if (f.lbxProc->List(i).startsWith(start)) {
                f.lbxProc->setListIndex(i);
                return;
            }
        FAIL() << "no entry " << start.toStdString();
    }
    // The list's entries from the first one on, without their hidden tails.
    QStringList entries(int from = 0) const
    {
        QStringList out;
        for (int i = from; i < f.lbxProc->ListCount(); ++i)
            out << f.lbxProc->List(i).section(QString(10, u' '), 0, 0);
        return out;
    }
};

} // namespace navigatortest
