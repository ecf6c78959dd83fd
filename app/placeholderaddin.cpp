/*
 * Builds an add-in that puts a captioned button on the "Standard" command bar and an item in the
 * "Add-Ins" menu, both wired to one click handler that only sends a fixed message through the
 * report callback given at construction. OnConnection creates the two controls and keeps pointers
 * to them. OnDisconnection deletes the controls and clears those pointers. Each connection and
 * disconnection also reports its mode number.
 */
#include "placeholderaddin.h"

#include <vbide/vbe.h>

PlaceholderAddIn::PlaceholderAddIn(std::function<void(const QString &)> report) : m_report(std::move(report)) {}

void PlaceholderAddIn::OnConnection(vbide::VBE &vbe, int connectMode)
{
    auto onClick = [this](vbide::CommandBarControl *, bool &handled, bool &) {
        handled = true;
        m_report(QStringLiteral("Tolvan: the navigator is not part of this build yet."));
    };
    m_button = vbe.CommandBars()(QStringLiteral("Standard"))->Controls().Add(vbide::ControlType::Button);
    m_button->setCaption(QStringLiteral("Tolvan"));
    m_button->setStyle(vbide::ButtonStyle::Caption);
    m_button->setBeginGroup(true);
    QObject::connect(vbe.Events().CommandBarEvents(m_button), &vbide::CommandBarEvents::Click, onClick);
    m_menuItem = vbe.CommandBars()(QStringLiteral("Add-Ins"))->Controls().Add(vbide::ControlType::Button);
    m_menuItem->setCaption(QStringLiteral("&Tolvan"));
    QObject::connect(vbe.Events().CommandBarEvents(m_menuItem), &vbide::CommandBarEvents::Click, onClick);
    m_report(QStringLiteral("Tolvan connected (mode %1).").arg(connectMode));
}

void PlaceholderAddIn::OnDisconnection(int removeMode)
{
    // Null pointers are skipped, so disconnecting without a prior connection, or a second time,
    // deletes nothing.
    for (vbide::CommandBarControl *c : {m_button, m_menuItem}) {
        if (c)
            c->Delete();
    }
    m_button = m_menuItem = nullptr;
    m_report(QStringLiteral("Tolvan disconnected (mode %1).").arg(removeMode));
}

void PlaceholderAddIn::OnStartupComplete() {}
