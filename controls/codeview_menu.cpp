// Opening the context menu: the word under the pointer goes into the
// captions of the search and go-to items, items that cannot run are
// disabled, "Collapse here" is probed, and DataBases and others... raises
// DBSearch once the menu has closed.
#include "codeview_p.h"
#include "folding.h"
#include "menuword.h"

#include <QListWidget>
#include <QMenu>
#include <runtime/strings.h>

namespace controls {

namespace {

// A word longer than a menu is wide shows its start; the command takes it whole.
constexpr qsizetype LongestShownWord = 60;

QString quoted(const QString &text)
{
    if (text.size() > LongestShownWord)
        return u'"' + text.left(LongestShownWord) + QStringLiteral("\u2026\"");
    return u'"' + text + u'"';
}

} // namespace

void CodeView::Impl::buildMenus()
{
    menus = std::make_unique<CodeMenus>(q);
}

// The text is measured from where drawing puts it: after the gutter and
// the blank drawn in front of every line.
folding::PointerSpot CodeView::Impl::pointerSpot(int line) const
{
    const QFont font = metrics.font;
    const auto width = [&font](const QString &t) { return textWidth(font, t); };
    const double origin = metrics.gutterWidth + width(QStringLiteral(" "));
    return folding::pointerSpot(doc.lines().text(line), doc.lines().level(line), width, origin,
                                menuX / 15);
}

void CodeView::Impl::enableCodeMenus(bool enabled)
{
    for (MenuItem item : {MenuItem::Edit, MenuItem::BeginSub, MenuItem::Var, MenuItem::History,
                          MenuItem::Format})
        menus->setEnabled(item, enabled);
}

void CodeView::Impl::openMenu(double x, double y)
{
    if (loading || doc.lines().isEmpty())
        return;
    menuX = x;
    const QPoint global = pic->mapToGlobal(QPoint(int(x / 15), int(y / 15)));
    const LineStore &lines = doc.lines();
    if (doc.isTree() && vars->bTitle == 1) {
        const QString s = lines.text(pos.current);
        const bool item = s.indexOf(u'{') >= 1 && s.indexOf(u'}') >= 1;
        for (MenuItem m : {MenuItem::EditTempl, MenuItem::NewItem, MenuItem::DeleteItem,
                           MenuItem::EditItem, MenuItem::RenameItem})
            menus->setEnabled(m, item);
        if (const auto chosen = menus->exec(menus->title(), global))
            runMenuItem(*chosen);
        return;
    }
    prepareCodeMenu();
    PendingScope resetLater(pending);
    std::optional<MenuItem> chosen;
    if (doc.isTree()) {
        enableCodeMenus(false);
        chosen = menus->exec(menus->popUp(), global);
        enableCodeMenus(true);
    } else {
        {
            FlagGuard probing(probingCollapse);
            collapseBlock(0);
        }
        chosen = menus->exec(menus->popUp(), global);
        menus->setEnabled(MenuItem::Collapce, true);
    }
    if (chosen)
        runMenuItem(*chosen);
    if (std::exchange(pending, PendingAction::None) == PendingAction::DBSearch)
        Q_EMIT q->DBSearch(menuword::memberOf(menuWord));
}

// Shift+F10 and the Menu key: the menu opens on the current line as a right
// click on the line's first name would open it.
void CodeView::Impl::openMenuFromKeys()
{
    if (loading || !doc.lines().contains(pos.current) || pos.row < 1)
        return;
    const QFont font = metrics.font;
    const auto width = [&font](const QString &t) { return textWidth(font, t); };
    const QString &stored = doc.lines().text(pos.current);
    const double origin = metrics.gutterWidth + width(QStringLiteral(" "));
    const double x = folding::pointerX(stored, menuword::nameIndex(stored), width, origin);
    const double y = (pos.row - 1) * metrics.rowHeight + metrics.rowHeight / 2.0;
    openMenu(x * 15, y * 15);
}

// Availability, the word under the pointer and the captions.
void CodeView::Impl::prepareCodeMenu()
{
    const LineStore &lines = doc.lines();
    const int cur = pos.current;
    menus->setEnabled(MenuItem::Prev, previous > 0);
    menus->setEnabled(MenuItem::Edit, cur >= 1);
    menus->setEnabled(MenuItem::Expand, folding::canExpand(lines, cur));
    menus->setEnabled(MenuItem::Quick, lbx->count() > 0);
    const QString s = lines.text(cur);
    menus->setEnabled(MenuItem::Goto, vb::UCase(s).contains(QLatin1String("GOTO ")));
    for (MenuItem item : {MenuItem::QFind, MenuItem::Search, MenuItem::GoProc, MenuItem::Declare})
        menus->setEnabled(item, true);
    vars->TheColor = lines.level(cur);
    findMenuWord(s);
}

void CodeView::Impl::findMenuWord(const QString &stored)
{
    const LineStore &lines = doc.lines();
    const folding::PointerSpot spot = pointerSpot(pos.current);
    menuLevel = spot.level;
    const menuword::Word word = spot.pastEnd
        ? menuword::Word{}
        : menuword::wordAt(stored, spot.index, doc.mode() == DisplayMode::Sql);
    if (word.text.size() < 2) {
        for (MenuItem item : {MenuItem::QFind, MenuItem::Search, MenuItem::GoProc, MenuItem::Declare})
            menus->setEnabled(item, false);
        return;
    }
    const QString whole = menuword::completed(word.text, lines, pos.current);
    const QString member = menuword::memberOf(whole);
    menus->setCaption(MenuItem::QFind, QStringLiteral("Search here ") + quoted(member));
    menus->setCaption(MenuItem::Search, QStringLiteral("Search word ") + quoted(member));
    menus->setCaption(MenuItem::SearchWord, QStringLiteral("Search word ") + quoted(member));
    menus->setCaption(MenuItem::Declare, QStringLiteral("Goto ") + quoted(member) + QStringLiteral(" Declaration"));
    menus->setCaption(MenuItem::GoProc, QStringLiteral("Goto Proc ") + quoted(whole));
    menuWord = whole;
    wordDelimiter = word.delimiter;
}

} // namespace controls
