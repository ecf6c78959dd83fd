#pragma once
// Driving the code tools' modal dialogs through their widgets.
#include <forms/controls.h>
#include <forms/form.h>

#include <QApplication>
#include <QListView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace toolstest {

inline void click(forms::Control &button)
{
    ASSERT_TRUE(button.widget());
    QTest::mouseClick(button.widget(), Qt::LeftButton);
}

inline QListView *viewOf(QWidget *widget) { return qobject_cast<QListView *>(widget); }

inline void clickRow(QListView *view, int row, Qt::KeyboardModifiers modifiers = {})
{
    ASSERT_TRUE(view);
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    // Right of the check box, on the text.
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, QPoint(rect.left() + rect.width() / 2, rect.center().y()));
}

inline void clickRow(forms::ListBox &list, int row, Qt::KeyboardModifiers modifiers = {})
{
    clickRow(viewOf(list.widget()), row, modifiers);
}

// Toggles a check box line as the user does: the line becomes current, Space toggles it.
inline void toggleCheck(forms::ListBox &list, int row)
{
    clickRow(list, row);
    QTest::keyClick(list.widget(), Qt::Key_Space);
}

inline int rowOf(const forms::ListBox &list, const QString &text)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text)
            return i;
    ADD_FAILURE() << "no line " << text.toStdString();
    return -1;
}

inline int rowStarting(const forms::ListBox &list, const QString &start)
{
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i).startsWith(start))
            return i;
    ADD_FAILURE() << "no line starting " << start.toStdString();
    return -1;
}

inline QStringList items(const forms::ListControl &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// True when every row of a list shows whole: lists never scroll sideways.
inline bool rowsFit(forms::ListBox &list)
{
    QListView *view = viewOf(list.widget());
    for (int row = 0; view && row < list.ListCount(); ++row)
        if (view->sizeHintForIndex(view->model()->index(row, 0)).width() > view->viewport()->width())
            return false;
    return view != nullptr;
}

// Runs `display` (which shows a modal dialog) and `act` once the dialog is up. A dialog
// left open after act fails the test and is closed; a dialog that never shows runs no act.
inline void whileShown(forms::Form &form, const std::function<void()> &display, const std::function<void()> &act)
{
    QObject scope; // timers die with the call
    QTimer::singleShot(0, &scope, [&] { act(); });
    QTimer::singleShot(8000, &scope, [&] {
        if (form.isLoaded() && form.Visible()) {
            ADD_FAILURE() << "the dialog stayed open";
            form.Hide();
        }
    });
    display();
}

// The widget named `name` in the active modal window (a dialog a handler opened).
template <class W>
W *inModal(const char *name)
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? modal->findChild<W *>(QLatin1String(name)) : nullptr;
}

} // namespace toolstest
