#include "codemenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace controls {

CodeMenus::CodeMenus(QWidget *owner)
    : m_popUp(new QMenu(owner)), m_title(new QMenu(owner))
{
    m_popUp->setObjectName(QStringLiteral("mnuPopUp"));
    m_title->setObjectName(QStringLiteral("mnuTitle"));
    buildPopUp();
    buildTitle();
}

CodeMenus::~CodeMenus() = default;

QAction *CodeMenus::add(QMenu *menu, MenuItem item, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, menu, [this, item] { m_chosen = item; });
    m_actions.insert(int(item), a);
    return a;
}

QMenu *CodeMenus::addSubmenu(QMenu *menu, MenuItem item, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name) + QStringLiteral("Menu"));
    sub->menuAction()->setObjectName(QLatin1String(name));
    m_actions.insert(int(item), sub->menuAction());
    return sub;
}

void CodeMenus::buildPopUp()
{
    QMenu *m = m_popUp;
    QMenu *search = addSubmenu(m, MenuItem::Search, "mnuSearch", QStringLiteral("Search Word"));
    add(search, MenuItem::SearchWord, "mnuSearchWord", QStringLiteral("Search Word"));
    add(search, MenuItem::SearchLocal, "mnuSearchLocal", QStringLiteral("Search in Selected Module"));
    add(search, MenuItem::SearchAll, "mnuSearchAll", QStringLiteral("Search in whole Project"));
    add(search, MenuItem::QFind, "mnuQFind", QStringLiteral("Search here"));
    add(search, MenuItem::DBFind, "mnuDBFind", QStringLiteral("DataBases and others..."));
    add(m, MenuItem::Edit, "mnuEdit", QStringLiteral("Edit Codeline"));
    QMenu *collapse = addSubmenu(m, MenuItem::Collap, "mnuCollap", QStringLiteral("Collapse"));
    add(collapse, MenuItem::Collapce, "mnuCollapce", QStringLiteral("Collapse here"));
    add(collapse, MenuItem::LevelCol, "mnuLevelCol", QStringLiteral("Collapse on color level"));
    add(collapse, MenuItem::LogCol, "mnuLogCol", QStringLiteral("Logical Collapse"));
    add(collapse, MenuItem::ColSel, "mnuColSel", QStringLiteral("Collapse selected lines"));
    add(collapse, MenuItem::ClrCol, "mnuClrCol", QStringLiteral("Full Collapse RESET"));
    add(m, MenuItem::Expand, "mnuExpand", QStringLiteral("Expand"));
    QMenu *go = addSubmenu(m, MenuItem::BeginSub, "mnuBeginSub", QStringLiteral("Go Qickly..."));
    add(go, MenuItem::GoDown, "mnuGoDown", QStringLiteral("Go Down"));
    add(go, MenuItem::GoUp, "mnuGoUp", QStringLiteral("Go Up"));
    add(go, MenuItem::Goto, "mnuGoto", QStringLiteral("GoTo Label"));
    add(go, MenuItem::Prev, "mnuPrev", QStringLiteral("Previous"));
    add(go, MenuItem::GoProc, "mnuGoProc", QStringLiteral("Goto Procedure"));
    add(go, MenuItem::Declare, "mnuDeclare", QStringLiteral("Goto Declaration of"));
    add(m, MenuItem::Var, "mnuVar", QStringLiteral("Var Info"));
    QMenu *quick = addSubmenu(m, MenuItem::Qv, "mnuQv", QStringLiteral("Quickly..."));
    add(quick, MenuItem::Quick, "mnuQuick", QStringLiteral("Quick View"));
    add(quick, MenuItem::Color, "mnuColor", QStringLiteral("Set Color analyze Off"));
    add(quick, MenuItem::Comnt, "mnuComnt", QStringLiteral("Comment selected lines"));
    add(quick, MenuItem::Uncomnt, "mnuUncomnt", QStringLiteral("Uncomment selected lines"));
    m->addSeparator()->setObjectName(QStringLiteral("mnuSep"));
    add(m, MenuItem::Clear, "mnuClear", QStringLiteral("Clear Selection"));
    add(m, MenuItem::SelectAll, "mnuSelectAll", QStringLiteral("Select All"));
    add(m, MenuItem::Copy, "mnuCopy", QStringLiteral("Copy Selection"));
    add(m, MenuItem::Add, "mnuAdd", QStringLiteral("Add Selection"));
    m->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
    add(m, MenuItem::Print, "mnuPrint", QStringLiteral("Print Code"));
    add(m, MenuItem::Format, "mnuFormat", QStringLiteral("Format Code"));
    add(m, MenuItem::History, "mnuHistory", QStringLiteral("Save into History"));
}

void CodeMenus::buildTitle()
{
    QMenu *m = m_title;
    add(m, MenuItem::TEdit, "mnuTEdit", QStringLiteral("Edit Ruzuzi Didaze menu"));
    QMenu *item = addSubmenu(m, MenuItem::Item, "mnuItem", QStringLiteral("Item..."));
    add(item, MenuItem::NewItem, "mnuNewItem", QStringLiteral("Add New Item..."));
    add(item, MenuItem::EditItem, "mnuEditItem", QStringLiteral("Edit selected Item..."));
    add(item, MenuItem::RenameItem, "mnuRenameItem", QStringLiteral("Rename Item"));
    add(item, MenuItem::DeleteItem, "mnuDeleteItem", QStringLiteral("Delete selected Item"));
    m->addSeparator()->setObjectName(QStringLiteral("sepa"));
    add(m, MenuItem::Template, "mnuTemplate", QStringLiteral("Develop New Script"));
    add(m, MenuItem::EditTempl, "mnuEditTempl", QStringLiteral("Edit Script"));
}

QAction *CodeMenus::action(MenuItem item) const
{
    return m_actions.value(int(item));
}

void CodeMenus::setEnabled(MenuItem item, bool enabled)
{
    if (QAction *a = action(item))
        a->setEnabled(enabled);
}

void CodeMenus::setCaption(MenuItem item, const QString &caption)
{
    if (QAction *a = action(item))
        a->setText(caption);
}

void CodeMenus::resetWordCaptions()
{
    setCaption(MenuItem::Search, QStringLiteral("Search Word"));
    setCaption(MenuItem::SearchWord, QStringLiteral("Search Word"));
    setCaption(MenuItem::QFind, QStringLiteral("Search here"));
    setCaption(MenuItem::GoProc, QStringLiteral("Goto Procedure"));
    setCaption(MenuItem::Declare, QStringLiteral("Goto Declaration of"));
}

std::optional<MenuItem> CodeMenus::exec(QMenu *menu, const QPoint &globalPos)
{
    m_chosen.reset();
    menu->exec(globalPos);
    return std::exchange(m_chosen, std::nullopt);
}

} // namespace controls
