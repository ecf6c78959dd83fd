/*
 * Builds an in-memory project of standard modules for the navigator benchmarks. moduleText writes
 * one module's text of exactly 600 lines. addBigProject adds a new project to the VBE, makes it
 * the active project, and fills it with modules named Module1 up to the requested count.
 */
#pragma once
// A generated project held in memory: 500 standard modules of 600 lines, each
// with about 54 functions (300,000 lines in all).
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QStringList>

namespace benchsupport {

constexpr int kComponents = 500;
constexpr int kLinesPerComponent = 600;

inline QString moduleText(int n)
{
    QStringList lines{QStringLiteral("Option Explicit"), QStringLiteral("Private m_count As Long"), {}};
    // Each function takes 10 lines after the 3 header lines. The loop adds 59 functions and stops
    // at 593 lines, since 593 + 11 exceeds 600. Seven tail lines then pad the module to 600.
    for (int p = 0; int(lines.size()) + 11 <= kLinesPerComponent; ++p) {
        // The module number is part of each name, so names are unique across the project: module
        // 3, procedure 7 gives Work3_7.
        const QString name = QStringLiteral("Work%1_%2").arg(n).arg(p);
        lines << QStringLiteral("' Procedure %1").arg(p)
              << QStringLiteral("Public Function %1(ByVal a As Long, ByVal b As Long) As Long").arg(name)
              << QStringLiteral("    Dim i As Long") << QStringLiteral("    For i = a To b")
              << QStringLiteral("        m_count = m_count + i") << QStringLiteral("    Next i")
              << QStringLiteral("    If m_count > 100 Then Exit Function")
              << QStringLiteral("    %1 = m_count").arg(name) << QStringLiteral("End Function") << QString();
    }
    while (lines.size() < kLinesPerComponent)
        lines << QStringLiteral("' tail");
    return lines.join(QStringLiteral("\r\n"));
}

// Fills the VBE with the generated project (of components modules) and makes
// it the active one.
inline vbide::VBProject *addBigProject(vbide::VBE &vbe, int components = kComponents)
{
    auto owned = std::make_unique<vbide::VBProject>(&vbe);
    vbide::VBProject *project = owned.get();
    // Once appended, the VBE owns the project. The returned pointer is valid only while vbe
    // exists.
    vbe.VBProjects().append(std::move(owned));
    vbe.setActiveVBProject(project);
    for (int i = 1; i <= components; ++i) {
        vbide::VBComponent *c = project->VBComponents().Add(vbide::ComponentType::StdModule);
        c->setName(QStringLiteral("Module%1").arg(i));
        c->CodeModule()->InsertLines(1, moduleText(i));
    }
    return project;
}

} // namespace benchsupport
