#include "codepane.h"

#include "codemodule.h"
#include "vbcomponent.h"
#include "vbe.h"
#include "vbproject.h"

#include <runtime/vberror.h>

namespace vbide {
namespace {

VBE *vbeOf(CodeModule *module)
{
    VBComponent *c = module ? module->Parent() : nullptr;
    VBProject *p = c ? c->project() : nullptr;
    return p ? p->VBE() : nullptr;
}

} // namespace

CodePane::CodePane(vbide::CodeModule *module) : QObject(module), m_module(module)
{
    if (VBE *vbe = vbeOf(module))
        vbe->CodePanes().add(this);
}

CodePane::~CodePane()
{
    if (VBE *vbe = vbeOf(m_module)) {
        vbe->CodePanes().remove(this);
        if (vbe->ActiveCodePane() == this)
            vbe->setActiveCodePane(nullptr);
    }
}

vbide::Window *CodePane::Window()
{
    if (!m_window) {
        VBE *vbe = vbeOf(m_module);
        m_window = new vbide::Window(vbe, WindowType::CodeWindow, caption(), m_module);
        m_window->setParent(this);
        if (vbe)
            vbe->Windows().add(m_window);
    }
    return m_window;
}

QString CodePane::caption() const
{
    VBComponent *c = m_module->Parent();
    VBProject *p = c ? c->project() : nullptr;
    return (p ? p->Name() + QLatin1String(" - ") : QString()) + m_module->Name() + QLatin1String(" (Code)");
}

void CodePane::GetSelection(int &startLine, int &startColumn, int &endLine, int &endColumn) const
{
    startLine = m_selection.startLine;
    startColumn = m_selection.startColumn;
    endLine = m_selection.endLine;
    endColumn = m_selection.endColumn;
}

void CodePane::SetSelection(int startLine, int startColumn, int endLine, int endColumn)
{
    const int count = std::max(1, m_module->CountOfLines());
    if (startLine < 1 || endLine < startLine || startColumn < 1 || endColumn < 1)
        vb::raiseError(5);
    m_selection = {std::min(startLine, count), startColumn, std::min(endLine, count), endColumn};
    Q_EMIT selectionChanged();
}

void CodePane::setTopLine(int line)
{
    const int top = std::clamp(line, 1, std::max(1, m_module->CountOfLines()));
    if (top == m_topLine)
        return;
    m_topLine = top;
    Q_EMIT topLineChanged(top);
}

void CodePane::Show()
{
    Window()->SetFocus();
    if (VBE *vbe = vbeOf(m_module))
        vbe->setActiveCodePane(this);
}

CodePane *CodePanes::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1];
}

void CodePanes::add(CodePane *pane)
{
    if (std::find(m_items.begin(), m_items.end(), pane) == m_items.end())
        m_items.push_back(pane);
}

void CodePanes::remove(CodePane *pane)
{
    std::erase(m_items, pane);
    if (m_current == pane)
        m_current = nullptr;
}

} // namespace vbide
