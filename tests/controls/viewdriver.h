#pragma once
// Drives a code view through real input events on its drawing surface:
// keys, clicks on rows, drags with the button held, the wheel, and the
// pop-up menu (chosen item by item with the keyboard).
#include <controls/codesurface.h>
#include <controls/codeview.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace testsupport {

// A window holding one code view of `rows` rows, shown and active.
class ViewWindow {
public:
    explicit ViewWindow(int rows = 10, int width = 600)
    {
        m_window.setObjectName(QStringLiteral("host"));
        view = new controls::CodeView(&m_window);
        view->setGeometry(0, 0, width, rows * view->rowHeight());
        m_window.resize(width, rows * view->rowHeight());
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        (void)QTest::qWaitForWindowActive(&m_window);
        view->surface()->setFocus();
        QApplication::processEvents();
    }
    // A closed pop-up menu may leave no window active on the offscreen platform.
    void activate()
    {
        if (m_window.isActiveWindow())
            return;
        QApplication::setActiveWindow(&m_window);
        QApplication::processEvents();
    }
    // Handlers that tests connect capture their locals: none runs while the window goes.
    ~ViewWindow() { QObject::disconnect(view, nullptr, nullptr, nullptr); }
    ViewWindow(const ViewWindow &) = delete;
    ViewWindow &operator=(const ViewWindow &) = delete;
    QWidget &window() { return m_window; }
    controls::CodeSurface *surface() const { return view->surface(); }

    // The middle of a row (from 1), at pixel x (default: inside the text).
    QPoint rowPoint(int row, int x = -1) const
    {
        return QPoint(x < 0 ? view->gutterWidth() + 40 : x, (row - 1) * view->rowHeight() + view->rowHeight() / 2);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(surface(), k, mods);
    }
    void typeChar(char c) { QTest::keyClick(surface(), c); }
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton, int x = -1)
    {
        QTest::mouseClick(surface(), button, Qt::NoModifier, rowPoint(row, x));
        if (button == Qt::RightButton)
            activate();
    }
    void press(QPoint at) { QTest::mousePress(surface(), Qt::LeftButton, Qt::NoModifier, at); }
    void release(QPoint at) { QTest::mouseRelease(surface(), Qt::LeftButton, Qt::NoModifier, at); }
    // A move with the left button held (the surface has the mouse captured).
    void dragTo(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface(), &move);
    }
    void wheel(int notches)
    {
        const QPoint at = rowPoint(2);
        QWheelEvent event(at, surface()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface(), &event);
    }

    controls::CodeView *view = nullptr;

private:
    QWidget m_window;
};

// Answers the next pop-up menu: records every item (object name -> caption
// and whether it is enabled), then walks `path` with the keyboard (Right
// opens a submenu, Return chooses) or, with an empty path, closes it.
class MenuPicker {
public:
    struct Item {
        QString caption;
        bool enabled = false;
    };

    explicit MenuPicker(QStringList path = {}) : m_path(std::move(path))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    bool shown() const { return m_shown; }
    QString failure() const { return m_failure; }
    QString menuName() const { return m_menuName; }
    QPoint position() const { return m_position; } // where the menu opened, global
    Item item(const QString &name) const { return m_items.value(name); }
    bool has(const QString &name) const { return m_items.contains(name); }

private:
    void record(QMenu *menu)
    {
        for (QAction *a : menu->actions()) {
            if (!a->objectName().isEmpty())
                m_items.insert(a->objectName(), {a->text(), a->isEnabled()});
            if (a->menu())
                record(a->menu());
        }
    }
    static void closeAll()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    void tick()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (!m_shown) {
            m_shown = true;
            m_menuName = menu->objectName();
            m_position = menu->pos();
            record(menu);
        }
        if (m_step >= m_path.size()) {
            m_timer.stop();
            closeAll();
            return;
        }
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            chosen = a->objectName() == m_path[m_step] ? a : chosen;
        if (!chosen || !chosen->isEnabled()) {
            m_failure = m_path[m_step] + (chosen ? QStringLiteral(" is disabled") : QStringLiteral(" not found"));
            m_timer.stop();
            closeAll();
            return;
        }
        menu->setActiveAction(chosen);
        ++m_step;
        if (chosen->menu()) {
            QTest::keyClick(menu, Qt::Key_Right);
        } else {
            m_timer.stop();
            QTest::keyClick(menu, Qt::Key_Return);
        }
    }

    QStringList m_path;
    int m_step = 0;
    bool m_shown = false;
    QString m_failure;
    QString m_menuName;
    QPoint m_position;
    QHash<QString, Item> m_items;
    QTimer m_timer;
};

} // namespace testsupport
