#pragma once
// The code view's two pop-up menus: the code menu mnuPopUp (code views and
// trees) and the library menu mnuTitle (the wizard library tree). Items
// carry their VB names as object names; captions are the control's own.
// "Search Word" runs from the first item of its submenu, since a submenu
// title cannot be clicked. Unavailable items are shown disabled.
#include <QHash>
#include <QPoint>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace controls {

enum class MenuItem {
    Search, SearchWord, SearchLocal, SearchAll, QFind, DBFind,
    Edit,
    Collap, Collapce, LevelCol, LogCol, ColSel, ClrCol,
    Expand,
    BeginSub, GoDown, GoUp, Goto, Prev, GoProc, Declare,
    Var,
    Qv, Quick, Color, Comnt, Uncomnt,
    Clear, SelectAll, Copy, Add, Print, Format, History,
    // mnuTitle
    TEdit, Item, NewItem, EditItem, RenameItem, DeleteItem, Template, EditTempl,
};

class CodeMenus {
public:
    explicit CodeMenus(QWidget *owner);
    ~CodeMenus();
    CodeMenus(const CodeMenus &) = delete;
    CodeMenus &operator=(const CodeMenus &) = delete;

    QMenu *popUp() const { return m_popUp; }   // mnuPopUp
    QMenu *title() const { return m_title; }   // mnuTitle
    QAction *action(MenuItem item) const;       // a submenu's title for submenu items
    void setEnabled(MenuItem item, bool enabled);
    void setCaption(MenuItem item, const QString &caption);
    // The search and go-to items back to their design captions (no word).
    void resetWordCaptions();
    // Shows `menu` at a global position; the item chosen, or nullopt.
    std::optional<MenuItem> exec(QMenu *menu, const QPoint &globalPos);

private:
    QAction *add(QMenu *menu, MenuItem item, const char *name, const QString &caption);
    QMenu *addSubmenu(QMenu *menu, MenuItem item, const char *name, const QString &caption);
    void buildPopUp();
    void buildTitle();

    QMenu *m_popUp = nullptr;
    QMenu *m_title = nullptr;
    QHash<int, QAction *> m_actions;
    std::optional<MenuItem> m_chosen;
};

} // namespace controls
