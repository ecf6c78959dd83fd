#pragma once
// Runs scripts with dialog pages through the real frmDlg: each shown page is
// handed to the next queued action, which works the page's widgets (types,
// clicks) like a user. A page with no action left fails the test and is
// cancelled.
#include "runnerfixture.h"

#include <workshop/dialogsession.h>
#include <workshop/frmdlg.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace workshoptest {

using PageAction = std::function<void(workshop::frmDlg &)>;

class PageDriver : public workshop::DialogPageHandler {
public:
    PageDriver() : m_scope(*this) {}
    ~PageDriver() override { EXPECT_TRUE(actions.empty()) << actions.size() << " page actions left unused"; }

    void pageShown(workshop::frmDlg &dialog) override
    {
        ++shown;
        captions << dialog.Caption();
        if (actions.empty()) {
            ADD_FAILURE() << "a page with no action: " << dialog.Caption().toStdString();
            click(dialog.cmdCancel);
            return;
        }
        PageAction action = actions.front();
        actions.pop_front();
        try {
            action(dialog);
        } catch (const std::exception &error) {
            ADD_FAILURE() << error.what();
            click(dialog.cmdCancel);
        }
        // A page that the action leaves open fails the test and is cancelled. The
        // wait starts when the action is done, so a slow machine's long action does
        // not count, and it ends with the page (a later page is not this one).
        QTimer::singleShot(5000, dialog.window(), [this, &dialog, page = shown] {
            if (shown == page && dialog.isDisplayed()) {
                ADD_FAILURE() << "the page stayed open";
                dialog.Hide();
            }
        });
    }

    PageDriver &then(PageAction action)
    {
        actions.push_back(std::move(action));
        return *this;
    }

    static void click(forms::Control &control) { QTest::mouseClick(control.widget(), Qt::LeftButton); }
    static void type(forms::Control &control, const QString &text)
    {
        QWidget *window = control.widget()->window();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 500);
        control.widget()->setFocus();
        QTest::keyClicks(control.widget(), text);
    }
    static forms::Control &control(workshop::frmDlg &d, const QString &name)
    {
        forms::Control *c = d.findControl(name);
        if (!c)
            throw std::runtime_error(QString("no control " + name).toStdString());
        return *c;
    }
    static PageAction next() { return [](workshop::frmDlg &d) { click(d.cmdNext); }; }
    static PageAction previous() { return [](workshop::frmDlg &d) { click(d.cmdPrev); }; }
    static PageAction cancel() { return [](workshop::frmDlg &d) { click(d.cmdCancel); }; }

    std::deque<PageAction> actions;
    int shown = 0;
    QStringList captions;

private:
    workshop::ScopedDialogPageHandler m_scope;
};

} // namespace workshoptest
