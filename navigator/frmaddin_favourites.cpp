// The favourite designers: a short list of component names kept while the
// window is loaded and shown in the code view as a result view.
#include "frmaddin.h"

#include <runtime/prompts.h>
#include <runtime/vberror.h>

namespace navigator {

namespace {

constexpr int MaxFavouriteDesigners = 14;
const QString FavouriteMarker = QStringLiteral("ModuleName = ");

} // namespace

const QString frmAddIn::SearchResultTitle = QStringLiteral("    < Search Result >");

void frmAddIn::AddFavoriteDesigner(const QString &name)
{
    if (favouriteDesigners.contains(name, Qt::CaseSensitive))
        return;
    if (favouriteDesigners.size() >= MaxFavouriteDesigners)
        favouriteDesigners.removeFirst();
    favouriteDesigners.append(name);
}

void frmAddIn::ShowFavoriteDesigners()
{
    if (favouriteDesigners.isEmpty()) {
        vb::MsgBox(QStringLiteral("There is an empty Favorite Designers list.\r\n"
                                  "Use Favorites DropDown menu to add Designer to the list."));
        return;
    }
    try {
        recordCodePointBeforeResultView();
        txtCode.Clear();
        lblSub.setCaption(SearchResultTitle);
        for (qsizetype i = 0; i < favouriteDesigners.size(); ++i) {
            if (i > 0)
                txtCode.AddItem(QStringLiteral(" "));
            txtCode.AddItem(FavouriteMarker + QChar(2) + favouriteDesigners.at(i));
        }
        txtCode.SetStrPos(1);
        txtCode.SetFocus();
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description());
    }
}

void frmAddIn::axLastComp_Click()
{
    ShowFavoriteDesigners();
}

} // namespace navigator
