#pragma once
// A navigator over two small projects held in memory (never saved): the
// active "Billing" with modules, a form with controls and a class, and
// "Tools" with one module, for the code search, the designer search and the
// result stack.
#include "navigatorfixture.h"

#include <vbide/codepane.h>
#include <vbide/designer.h>

#include <QWidget>

namespace searchtest {

class NavigatorSearch : public navigatortest::NavigatorFixture {
protected:
    vbide::VBProject *project = nullptr;
    vbide::VBProject *tools = nullptr;

    void SetUp() override
    {
        project = addProject(QStringLiteral("Billing"));
        vbe.setActiveVBProject(project);
        // Positions: modMain 1, notes.txt 2, frmMain 3, clsTotals 4.
        addComponent(project, vbide::ComponentType::StdModule, "modMain",
            {"Option Explicit", "Public gTotal As Long", "", "Public Sub Main()", "    ' the Total of all",
             "    x = Total(1)  ''", "End Sub", "Public Function Total(n As Long) As Long", "    Total = n",
             "End Function"});
        project->VBComponents().append(std::make_unique<vbide::VBComponent>(
            &project->VBComponents(), vbide::ComponentType::RelatedDocument, QStringLiteral("notes.txt")));
        vbide::VBComponent *form = addComponent(project, vbide::ComponentType::VBForm, "frmMain",
            {"Option Explicit", "Private Sub Form_Load()", "    lblTotal.Caption = Total(2)", "End Sub"});
        vbide::VBControl *text = form->Designer()->VBControls().Add(QStringLiteral("TextBox"));
        text->setName(QStringLiteral("txtAmount"));
        text->setPropertyValue(QStringLiteral("Text"), QStringLiteral("Grand total"));
        vbide::VBControl *label = form->Designer()->VBControls().Add(QStringLiteral("Label"));
        label->setName(QStringLiteral("lblTotal"));
        label->setPropertyValue(QStringLiteral("Caption"), QStringLiteral("Sum"));
        addComponent(project, vbide::ComponentType::ClassModule, "clsTotals",
            {"Option Explicit", "Public Property Get Total() As Long", "End Property",
             "' Total", "Private m As Long  ' Total"});
        tools = addProject(QStringLiteral("Tools"));
        addComponent(tools, vbide::ComponentType::StdModule, "modTools",
            {"Option Explicit", "Public Sub Helper()", "    y = Total(3)", "End Sub"});
        f.VBInstance = &vbe;
    }
    vbide::CodeModule *module(const char *name)
    {
        return project->VBComponents().Item(QString::fromLatin1(name))->CodeModule();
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
    void search(const QString &text)
    {
        f.cmbSearch.setText(text);
        f.cbSearch_Click();
    }
};

} // namespace searchtest
