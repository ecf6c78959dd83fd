// The host window's command bars (the "Standard" bar, the Add-Ins menu) built from the
// object model's, and the Add-In Manager.
#include "idewindow_p.h"

#include <runtime/prompts.h>
#include <runtime/vberror.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vbide {

void IdeWindow::Impl::watchControls(CommandBarControls &controls)
{
    QObject::connect(&controls, &CommandBarControls::controlsChanged, q, [this] { queueBarRebuild(); });
}

void IdeWindow::Impl::queueBarRebuild()
{
    if (rebuildQueued)
        return;
    rebuildQueued = true;
    // Rebuilt from the event loop: a control's own click may have changed the bar.
    QTimer::singleShot(0, q, [this] {
        rebuildQueued = false;
        rebuildBars();
    });
}

void IdeWindow::Impl::addBarControls(QWidget *target, CommandBarControls &controls, bool toolbar)
{
    for (int i = 1; i <= controls.Count(); ++i) {
        CommandBarControl *c = controls.Item(i);
        QObject::disconnect(c, &CommandBarControl::changed, q, nullptr);
        QObject::connect(c, &CommandBarControl::changed, q, [this] { queueBarRebuild(); });
        if (!c->Visible())
            continue;
        if (c->BeginGroup()) {
            auto *separator = new QAction(target);
            separator->setSeparator(true);
            target->addAction(separator);
        }
        if (c->Type() == ControlType::Popup && !toolbar) {
            auto *menu = new QMenu(c->Caption(), target);
            addBarControls(menu, *c->Controls(), false);
            target->addAction(menu->menuAction());
            continue;
        }
        auto *action = new QAction(c->Caption(), target);
        if (!c->face().isNull())
            action->setIcon(QPixmap::fromImage(c->face()));
        action->setToolTip(c->ToolTipText().isEmpty() ? QString(c->Caption()).remove(u'&') : c->ToolTipText());
        action->setEnabled(c->Enabled());
        action->setCheckable(c->State() != ButtonState::Up);
        action->setChecked(c->State() == ButtonState::Down);
        QObject::connect(action, &QAction::triggered, c, [c] {
            try {
                c->execute();
            } catch (const vb::VbError &) {
                // The IDE swallows errors of a command's handlers.
            }
        });
        target->addAction(action);
        if (auto *bar = qobject_cast<QToolBar *>(target)) {
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            const bool icon = !c->face().isNull();
            const ButtonStyle style = c->Style();
            if (button)
                button->setToolButtonStyle(style == ButtonStyle::IconAndCaption && icon ? Qt::ToolButtonTextBesideIcon
                                           : (style == ButtonStyle::Caption || !icon) ? Qt::ToolButtonTextOnly
                                                                                      : Qt::ToolButtonIconOnly);
        }
    }
}

void IdeWindow::Impl::rebuildBars()
{
    standard->clear();
    standard->addAction(QStringLiteral("Open"), q, [this] { openFromDialog(); });
    standard->addAction(QStringLiteral("Save"), q, [this] { q->saveAll(); });
    standard->addSeparator();
    standard->addAction(startAction);
    standard->addAction(endAction);
    CommandBar *bar = vbe.CommandBars()(QStringLiteral("Standard"));
    if (bar->Controls().Count() > 0)
        standard->addSeparator();
    addBarControls(standard, bar->Controls(), true);
    standard->setVisible(bar->Visible());

    addInsMenu->clear();
    addInsMenu->addAction(QStringLiteral("&Add-In Manager..."), q, [this] { showAddInManager(); });
    CommandBar *addInsBar = vbe.CommandBars()(QStringLiteral("Add-Ins"));
    if (addInsBar->Controls().Count() > 0)
        addInsMenu->addSeparator();
    addBarControls(addInsMenu, addInsBar->Controls(), false);
}

void IdeWindow::Impl::showAddInManager()
{
    QDialog dialog(q);
    dialog.setWindowTitle(QStringLiteral("Add-In Manager"));
    auto *list = new QListWidget(&dialog);
    for (const AddInHost::Entry &e : addIns.addIns()) {
        auto *item = new QListWidgetItem(e.description.isEmpty() ? e.progId : e.description, list);
        item->setData(Qt::UserRole, e.progId);
        item->setCheckState(e.instance ? Qt::Checked : Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int i = 0; i < list->count(); ++i) {
        const QString progId = list->item(i)->data(Qt::UserRole).toString();
        const bool wanted = list->item(i)->checkState() == Qt::Checked;
        try {
            if (wanted && !addIns.isConnected(progId))
                addIns.connect(progId, ConnectAfterStartup);
            else if (!wanted && addIns.isConnected(progId))
                addIns.disconnect(progId, DisconnectUserClosed);
        } catch (const vb::VbError &e) {
            vb::MsgBox(e.description(), vb::vbCritical);
        }
    }
}

} // namespace vbide
