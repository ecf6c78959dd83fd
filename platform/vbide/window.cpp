#include "window.h"

#include "vbe.h"

#include <runtime/vberror.h>

namespace vbide {

Window::Window(VBE *vbe, WindowType type, QString caption, QObject *subject)
    : m_vbe(vbe), m_type(type), m_caption(std::move(caption)), m_subject(subject)
{
}

Window::~Window()
{
    if (m_vbe)
        m_vbe->Windows().remove(this);
}

void Window::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

void Window::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    Q_EMIT visibleChanged(visible);
}

void Window::SetFocus()
{
    setVisible(true);
    if (m_vbe)
        m_vbe->setActiveWindow(this);
    Q_EMIT focusRequested();
}

void Window::Close()
{
    setVisible(false);
    if (m_vbe && m_vbe->ActiveWindow() == this)
        m_vbe->setActiveWindow(nullptr);
    Q_EMIT closed();
}

Window *Windows::Item(int position) const
{
    if (position < 1 || position > Count())
        vb::raiseError(9);
    return m_items[position - 1];
}

Window *Windows::find(const QString &caption) const
{
    for (Window *w : m_items) {
        if (w->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

Window *Windows::Item(const QString &caption) const
{
    if (Window *w = find(caption))
        return w;
    vb::raiseError(9);
}

void Windows::add(Window *window)
{
    if (std::find(m_items.begin(), m_items.end(), window) == m_items.end())
        m_items.push_back(window);
}

void Windows::remove(Window *window)
{
    std::erase(m_items, window);
}

} // namespace vbide
