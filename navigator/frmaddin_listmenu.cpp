// The procedure list's events (click, keys, mouse) and its pop-up menu mnuPLB: search for
// the entry's procedure or module, open its designer, edit the comment block
// above the procedure and copy code or the whole list to the clipboard.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <workshop/frmresult.h>

#include <forms/keys.h>
#include <forms/twips.h>

#include <runtime/clipboard.h>
#include <runtime/flagguard.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/vbe.h>
#include <vbide/window.h>

#include <QAbstractItemView>

namespace navigator {

namespace {

// The list entry's text ends where its hidden tail begins.
const QString TailBlanks = QString(13, u' ');

// The position of the first header keyword found, trying Sub, Function and
// Property in turn; -1 when none is found.
qsizetype headerKeyword(const QString &upper)
{
    for (const char16_t *keyword : {u"SUB ", u"FUNCTION ", u"PROPERTY "})
        if (const qsizetype p = upper.indexOf(QStringView(keyword)); p >= 0)
            return p;
    return -1;
}

// "'" before the first line and after every CR LF that more text follows.
QString quotedComment(const QString &text)
{
    QString out = QStringLiteral("'");
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) == u'\n' && i > 0 && text.at(i - 1) == u'\r' && i + 1 < text.size())
            out += u'\'';
    }
    return out;
}

// Clears the comment request on every exit of the command.
struct CommentRequestEnds {
    frmAddIn &f;
    ~CommentRequestEnds()
    {
        f.bJumpFromList = false;
        f.bCommentMode = false;
        f.sCommentText.clear();
        f.nCommentLines = 0;
    }
};

} // namespace

void frmAddIn::designListMenu()
{
    const std::pair<forms::Menu *, const char *> items[] = {
        {&mnuSearch, "Search Procedure"},   {&mnuSearchMod, "Search CodeModule"},
        {&mnuGoDesign, "Goto Designer"},     {&mnuComnt, "Comment Procedure"},
        {&mnuCop, "Copy into ClipBoard"},    {&mnuCopy, "Copy Procedure"},
        {&mnuCopyAdd, "Add Procedure"},      {&mnuCopyPLB, "Copy whole PLB"},
    };
    for (const auto &[menu, caption] : items)
        menu->setCaption(QString::fromLatin1(caption));
}

void frmAddIn::connectListMenu()
{
    // Only the shown pair's list reaches the handlers.
    for (forms::ListBox *list : {&lbxProc1, &lbxProc2}) {
        const auto shown = [this, list] { return list == lbxProc; };
        list->onClick = [this, shown] {
            if (shown())
                lbxProc_Click();
        };
        list->onDblClick = [this, shown] {
            if (shown())
                lbxProc_DblClick();
        };
        list->onKeyPress = [this, shown](int &key) {
            if (shown())
                lbxProc_KeyPress(key);
        };
        list->onGotFocus = [this, shown] {
            if (shown())
                lbxProc_GotFocus();
        };
        list->onKeyDown = [this, shown](int &code, int shift) {
            if (shown())
                lbxProc_KeyDown(code, shift);
        };
        list->onMouseDown = [this, shown](int button, int shift, double x, double y) {
            if (shown())
                lbxProc_MouseDown(button, shift, x, y);
        };
    }
    lblSub.onClick = [this] { lblSub_Click(); };
    mnuSearch.onClick = [this] { mnuSearch_Click(); };
    mnuSearchMod.onClick = [this] { mnuSearchMod_Click(); };
    mnuGoDesign.onClick = [this] { mnuGoDesign_Click(); };
    mnuComnt.onClick = [this] { mnuComnt_Click(); };
    mnuCopy.onClick = [this] { mnuCopy_Click(); };
    mnuCopyAdd.onClick = [this] { mnuCopyAdd_Click(); };
    mnuCopyPLB.onClick = [this] { mnuCopyPLB_Click(); };
}

QString frmAddIn::selectedEntryText() const
{
    const int entry = lbxProc ? lbxProc->ListIndex() : -1;
    return entry >= 0 ? lbxProc->List(entry) : QString();
}

// The Project Globals view's declarations entry has no line to go to.
void frmAddIn::lbxProc_DblClick()
{
    if (!lbxProc || !lbxComp)
        return;
    if (lbxComp->ListIndex() == 0 && lbxComp->Text() == ProjectGlobals && lbxProc->ListIndex() == 0)
        return;
    vb::FlagGuard fromList(bJumpFromList);
    GoToSelectedLine();
}

void frmAddIn::lbxProc_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 27) {
        vb::ignoringErrors([this] {
            Hide();
            if (VBInstance && VBInstance->ActiveWindow())
                VBInstance->ActiveWindow()->SetFocus();
        });
    } else if (KeyAscii == 13) {
        lbxProc_DblClick();
    }
}

void frmAddIn::lbxProc_GotFocus()
{
    ResetHistoryNav();
}

// A right click selects the entry under the pointer (the list's own hit test)
// and pops up the menu with the items that entry allows.
void frmAddIn::lbxProc_MouseDown(int Button, int, double X, double Y)
{
    if (Button != 2 || !lbxProc)
        return;
    try {
        const int index = lbxProc->ItemAt(X, Y);
        if (index >= 0) {
            if (index != lbxProc->ListIndex())
                lbxProc->setListIndex(index);
            showListMenu({});
        }
    } catch (const std::exception &) {
    }
}

// Shift+F10 and the Menu key: the menu of the selected entry, below it.
void frmAddIn::lbxProc_KeyDown(int &KeyCode, int Shift)
{
    const bool menuKey = KeyCode == forms::vbKeyApps || (KeyCode == forms::vbKeyF1 + 9 && Shift == forms::vbShiftMask);
    if (!menuKey || !lbxProc || lbxProc->ListIndex() < 0)
        return;
    KeyCode = 0;
    auto *view = qobject_cast<QAbstractItemView *>(lbxProc->widget());
    QWidget *client = clientWidget();
    if (!view || !client)
        return;
    const QRect item = view->visualRect(view->currentIndex());
    const QPoint at = view->viewport()->mapTo(client, item.bottomLeft());
    showListMenu(QPointF(forms::toTwips(at.x()), forms::toTwips(at.y())));
}

// The menu with the items the selected entry allows; at the pointer unless
// a place (twips in the window) is given.
void frmAddIn::showListMenu(std::optional<QPointF> at)
{
    try {
        const QString text = vb::UCase(selectedEntryText());
        if (text.size() > 1) {
            mnuSearchMod.setEnabled(false);
            mnuGoDesign.setEnabled(false);
            if (headerKeyword(text) < 0) {
                mnuSearch.setEnabled(false);
                mnuComnt.setEnabled(false);
            }
            // An entry that starts with a module name and a colon.
            const qsizetype colon = text.indexOf(u':');
            if (colon >= 0 && text.indexOf(u' ') > colon) {
                mnuSearchMod.setEnabled(true);
                mnuGoDesign.setEnabled(true);
            }
            if (at)
                PopupMenu(mnuPLB, 0, at->x(), at->y());
            else
                PopupMenu(mnuPLB);
        }
    } catch (const std::exception &) {
    }
    mnuSearch.setEnabled(true);
    mnuComnt.setEnabled(true);
}

void frmAddIn::lblSub_Click()
{
    txtCode.GoHome();
}

// The procedure's name (a Property with its accessor word) into the search box.
void frmAddIn::mnuSearch_Click()
{
    const QString text = selectedEntryText();
    const qsizetype keyword = headerKeyword(vb::UCase(text));
    if (keyword < 0)
        return;
    const qsizetype blank = text.indexOf(u' ', keyword + 2);
    if (blank < 0)
        return;
    const QString rest = text.mid(blank + 1);
    if (const qsizetype open = rest.indexOf(u'('); open >= 1)
        cmbSearch.setText(vb::Trim(rest.left(open)));
}

void frmAddIn::mnuSearchMod_Click()
{
    try {
        const QString text = selectedEntryText();
        const qsizetype colon = text.indexOf(u':');
        if (colon < 1)
            return;
        cmbSearch.setText(text.left(colon));
        chkWhole.setValue(1);
        chkSub.setValue(0);
        optFndAll.setValue(true);
        cbSearch_Click();
    } catch (const std::exception &) {
    }
}

void frmAddIn::mnuGoDesign_Click()
{
    bGoFromEntry = true;
    cmGo_Click();
}

// Collects the comment block above the procedure, lets the user edit it and
// writes it back in place of the old block.
void frmAddIn::mnuComnt_Click()
{
    const CommentRequestEnds requestEnds{*this};
    try {
        sCommentText = vb::Chr(2);
        nCommentLines = 0;
        bJumpFromList = true;
        bCommentMode = true;
        GoToSelectedLine();
        if (sCommentText == vb::Chr(2))
            return;
        workshop::frmResult dialog;
        const bool accepted = dialog.DisplayRes(sCommentText, QStringLiteral("Type comments for a Procedure"),
                                                QStringLiteral("Comments for a Procedure"), 0);
        const QString text = accepted ? quotedComment(dialog.txtRes.Text()) : QString();
        dialog.Unload();
        if (!accepted || text.size() <= 3)
            return;
        sCommentText = text;
        bJumpFromList = true;
        bCommentMode = true;
        GoToSelectedLine();
    } catch (const std::exception &) {
        return;
    }
    // The module's lines moved: the view shows them as they are now (the
    // entry's line is found again where the new block moved it).
    bJumpFromList = false;
    bCommentMode = false;
    vb::ignoringErrors([this] { lbxProc_Click(); });
}

void frmAddIn::putOnClipboard(const QString &text)
{
    try {
        vb::Clipboard::Clear();
        vb::Clipboard::SetText(text);
        showClipboard();
    } catch (const std::exception &) {
    }
}

void frmAddIn::mnuCopy_Click()
{
    putOnClipboard(txtCode.Text());
}

// The clip box mirrors the clipboard, so the shown code is appended to it.
void frmAddIn::mnuCopyAdd_Click()
{
    putOnClipboard(txtClip.Text() + CrLf + txtCode.Text());
}

void frmAddIn::mnuCopyPLB_Click()
{
    if (!lbxProc)
        return;
    QString text;
    for (int i = 0; i < lbxProc->ListCount(); ++i) {
        const QString entry = lbxProc->List(i);
        const qsizetype tail = entry.indexOf(TailBlanks);
        text += (tail < 0 ? entry : entry.left(tail)) + CrLf;
    }
    putOnClipboard(text);
}

} // namespace navigator
