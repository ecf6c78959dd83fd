#pragma once
// A navigator over two small projects held in memory (never saved): the
// active "Billing" with modules, a form with controls and a class, and
// "Tools" with one module, for the code search, the designer search and the
// result stack.
#include <navigator/frmaddin.h>

#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <qtprinters.h>

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace searchtest {

inline QString joined(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

class NavigatorSearch : public ::testing::Test {
protected:
    vbide::VBE vbe;
    vbide::VBProject *project = nullptr;
    vbide::VBProject *tools = nullptr;
    navigator::frmAddIn f;

    void SetUp() override
    {
        project = addProject("Billing");
        vbe.setActiveVBProject(project);
        // Positions: modMain 1, notes.txt 2, frmMain 3, clsTotals 4.
        add(project, vbide::ComponentType::StdModule, "modMain",
            {"Option Explicit", "Public gTotal As Long", "", "Public Sub Main()", "    ' the Total of all",
             "    x = Total(1)  ''", "End Sub", "Public Function Total(n As Long) As Long", "    Total = n",
             "End Function"});
        project->VBComponents().append(std::make_unique<vbide::VBComponent>(
            &project->VBComponents(), vbide::ComponentType::RelatedDocument, QStringLiteral("notes.txt")));
        vbide::VBComponent *form = add(project, vbide::ComponentType::VBForm, "frmMain",
            {"Option Explicit", "Private Sub Form_Load()", "    lblTotal.Caption = Total(2)", "End Sub"});
        vbide::VBControl *text = form->Designer()->VBControls().Add(QStringLiteral("TextBox"));
        text->setName(QStringLiteral("txtAmount"));
        text->setPropertyValue(QStringLiteral("Text"), QStringLiteral("Grand total"));
        vbide::VBControl *label = form->Designer()->VBControls().Add(QStringLiteral("Label"));
        label->setName(QStringLiteral("lblTotal"));
        label->setPropertyValue(QStringLiteral("Caption"), QStringLiteral("Sum"));
        add(project, vbide::ComponentType::ClassModule, "clsTotals",
            {"Option Explicit", "Public Property Get Total() As Long", "End Property",
             "' Total", "Private m As Long  ' Total"});
        tools = addProject("Tools");
        add(tools, vbide::ComponentType::StdModule, "modTools",
            {"Option Explicit", "Public Sub Helper()", "    y = Total(3)", "End Sub"});
        f.VBInstance = &vbe;
    }
    void TearDown() override { f.Unload(); }

    vbide::VBProject *addProject(const char *name)
    {
        auto p = std::make_unique<vbide::VBProject>(&vbe);
        vbide::VBProject *raw = p.get();
        raw->setName(QString::fromLatin1(name));
        vbe.VBProjects().append(std::move(p));
        return raw;
    }
    vbide::VBComponent *add(vbide::VBProject *into, vbide::ComponentType type, const char *name,
                            const QStringList &lines)
    {
        vbide::VBComponent *c = into->VBComponents().Add(type);
        c->setName(QString::fromLatin1(name));
        c->CodeModule()->InsertLines(1, joined(lines));
        return c;
    }
    vbide::CodeModule *module(const char *name)
    {
        return project->VBComponents().Item(QString::fromLatin1(name))->CodeModule();
    }
    void showAndActivate()
    {
        f.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window()));
        f.Form_Activate();
    }
    // The list's entries without their hidden tails.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            out << f.lbxProc->List(i).section(QString(10, u' '), 0, 0);
        return out;
    }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < f.lbxProc->ListCount(); ++i)
            out << QString::number(f.lbxProc->ItemData(i));
        return out;
    }
    QStringList comboEntries(forms::ComboBox &combo) const
    {
        QStringList out;
        for (int i = 0; i < combo.ListCount(); ++i)
            out << combo.List(i);
        return out;
    }
    void choose(const QString &component)
    {
        for (int i = 0; i < f.lbxComp->ListCount(); ++i)
            if (f.lbxComp->List(i) == component)
                f.lbxComp->setListIndex(i);
        ASSERT_EQ(f.lbxComp->Text(), component);
    }
    void search(const QString &text)
    {
        f.cmbSearch.setText(text);
        f.cbSearch_Click();
    }
};

} // namespace searchtest
