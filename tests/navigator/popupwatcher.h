#pragma once
// Closes the pop-up menus that code under test opens, recording where each appeared.
#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QTimer>

namespace testsupport {

class PopupWatcher {
public:
    PopupWatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                m_positions << menu->pos();
                menu->close();
            }
        });
        m_timer.start();
    }
    // Global positions of the pop-ups shown so far.
    const QList<QPoint> &positions() const { return m_positions; }

private:
    QTimer m_timer;
    QList<QPoint> m_positions;
};

} // namespace testsupport
