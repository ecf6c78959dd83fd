#pragma once
// Menus declared on a form. A top-level menu (no parent) sits in the form's menu bar; a
// hidden top-level menu serves PopupMenu. Captions "-" make separators.
//
//   Menu mnuList{this, "mnuList"};            // top level
//   Menu mnuListCopy{this, "mnuListCopy", mnuList};
//   build(): mnuList.setCaption("List"); mnuList.setVisible(false);
//            mnuListCopy.setCaption("&Copy"); mnuListCopy.onClick = [this] { mnuListCopy_Click(); };

#include <forms/control.h>

#include <QAction>
#include <QMenu>

namespace forms {

class Menu : public Control {
public:
    Menu(ControlHost *host, const QString &name);
    Menu(ControlHost *host, const QString &name, Menu &parent);
    ~Menu() override;
    QString typeName() const override { return QStringLiteral("Menu"); }

    Menu *parentMenu() const { return m_parent; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &value);
    bool Checked() const { return m_checked; }
    void setChecked(bool value);
    bool Enabled() const override { return m_enabled; }
    void setEnabled(bool value) override;
    bool Visible() const override { return m_visible; }
    void setVisible(bool value) override;
    QString ToolTipText() const override { return {}; }
    void setToolTipText(const QString &) override {}
    // Platform side: the item's action and, for a menu with items, its pop-up.
    QAction *action() const { return m_action; }
    QMenu *subMenu() const { return m_subMenu; }
    // The items below this menu, in order.
    std::vector<Menu *> children() const;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    void widgetDestroying() override;
    const PropertyTable &properties() const override;

private:
    friend class Form;
    void attach(QWidget *menuBar);
    void syncAction();
    Menu *m_parent = nullptr;
    QString m_caption;
    bool m_checked = false;
    bool m_enabled = true;
    bool m_visible = true;
    QPointer<QAction> m_action;
    QPointer<QMenu> m_subMenu;
};

} // namespace forms
