#include "searchescape.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace navigator {

SearchEscape::~SearchEscape()
{
    uninstall();
}

SearchEscape::Run::Run(SearchEscape &keeper, QWidget *window, std::function<void()> stop) : m_keeper(keeper)
{
    if (m_keeper.m_runs++ == 0) {
        m_keeper.m_window = window;
        m_keeper.m_stop = std::move(stop);
    }
    m_keeper.install();
}

SearchEscape::Run::~Run()
{
    if (--m_keeper.m_runs == 0) {
        m_keeper.m_stop = nullptr;
        m_keeper.m_sinceEnd.start();
    }
}

void SearchEscape::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void SearchEscape::uninstall()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

bool SearchEscape::keeping() const
{
    return m_runs > 0 || (m_sinceEnd.isValid() && m_sinceEnd.elapsed() < AfterEndMs);
}

bool SearchEscape::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (key->key() != Qt::Key_Escape || !widget || !m_window || widget->window() != m_window)
        return false;
    if (!keeping() && !key->isAutoRepeat()) {
        // A fresh Escape after the search is the user's again.
        if (type == QEvent::KeyPress)
            uninstall();
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        event->accept(); // the key goes to the widget (and is dropped here), not to a shortcut
        return true;
    }
    if (type == QEvent::KeyPress && m_stop)
        m_stop();
    return true;
}

} // namespace navigator
