// The procedure-list result stack: earlier list views kept in lstSave and
// walked with Previous and Next.
//
// lstSave holds at most five blocks, oldest first. A block is a header
// "+()+" name " +|" selected-index (item data: the component's position)
// followed by its entries: procedure-list entries with their item data, or
// the code view's lines for a view named "***". The entries share their texts
// with the list they came from and go back to: a search's hits are kept once.
#include <navigator/fixedtexts.h>
#include <navigator/frmaddin.h>

#include <runtime/app.h>
#include <runtime/flagguard.h>
#include <vbide/vbproject.h>

namespace navigator {

namespace {

const QString HeaderMark = QStringLiteral("+()+");
const QString SelMark = QStringLiteral(" +|");
const QString CodeViewName = QStringLiteral("***");
constexpr int MaxBlocks = 5;

bool isHeader(const QString &line)
{
    return line.startsWith(HeaderMark);
}

// The line of the first header from `from` on; the end of the list when there is none.
int nextHeader(const forms::ListBox &list, int from)
{
    const int header = list.FindPrefixed(HeaderMark, from);
    return header < 0 ? list.ListCount() : header;
}

// The header text before its " +|".
QString headerName(const QString &line)
{
    const qsizetype p = line.indexOf(SelMark);
    return p < 0 ? line : line.left(p);
}

} // namespace

void frmAddIn::connectStack()
{
    cmdPrev.onClick = [this] { cmdPrev_Click(); };
    cmdNext.onClick = [this] { cmdNext_Click(); };
}

bool frmAddIn::SavePlbState()
{
    const bool wasResult = stack.bResultView;
    stack.bResultView = false;
    try {
        if (!lbxProc || lbxProc->ListCount() == 0)
            return false;
        QString name = stack.sStackComp;
        stack.sStackComp.clear();
        const bool codeView = lblSub.Caption() == SearchResultTitle;
        if (codeView)
            name = CodeViewName;
        if ((name.startsWith(u' ') && name != ResultView) || name == ProjectGlobals || name.size() < 2)
            return false;
        ++stack.iStackDepth;
        stack.iStackPos = stack.iStackDepth;
        cmdNext.setEnabled(false);
        QString header = HeaderMark + name;
        // The same view again replaces the newest block; a fresh result keeps its own.
        if (stack.iStackDepth > 1 && headerName(lstSave.List(stack.iStackTop)) == header && !wasResult)
            removeNewestBlock();
        header += SelMark + QString::number(lbxProc->ListIndex());
        stack.iLiveSel = 0;
        if (stack.iStackDepth > MaxBlocks)
            removeOldestBlock();
        cmdPrev.setEnabled(true);
        lstSave.AddItem(header);
        stack.iStackTop = lstSave.NewIndex();
        lstSave.setItemData(stack.iStackTop, stack.iStackCompData);
        stack.blockProjects.push_back(listProject());
        appendViewLines(codeView);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The shown view goes onto the stack under the combo's name before a
// rebuild or a search replaces it.
void frmAddIn::pushShownView()
{
    const QString text = lbxComp->ListCount() > 0 ? lbxComp->Text() : QString();
    if (text == ProjectGlobals || text.size() < 3)
        return;
    stack.sStackComp = text;
    stack.iStackCompData = lbxComp->ListIndex() >= 0 ? lbxComp->ItemData(lbxComp->ListIndex()) : 0;
    SavePlbState();
    stack.sStackComp.clear();
}

void frmAddIn::removeNewestBlock()
{
    --stack.iStackDepth;
    stack.iStackPos = stack.iStackDepth;
    if (stack.iStackDepth > 1) {
        if (stack.iStackTop < lstSave.ListCount())
            lstSave.RemoveItems(stack.iStackTop, lstSave.ListCount() - stack.iStackTop);
        if (!stack.blockProjects.empty())
            stack.blockProjects.pop_back();
    } else {
        lstSave.Clear();
        stack.blockProjects.clear();
    }
}

void frmAddIn::removeOldestBlock()
{
    lstSave.RemoveItems(0, nextHeader(lstSave, 1));
    if (!stack.blockProjects.empty())
        stack.blockProjects.erase(stack.blockProjects.begin());
    --stack.iStackDepth;
    stack.iStackPos = stack.iStackDepth;
}

// The shown view's lines after its header: the code view's for a "***" view.
void frmAddIn::appendViewLines(bool codeView)
{
    if (codeView) {
        for (int i = 1; i <= txtCode.ListCount(); ++i) {
            lstSave.AddItem(txtCode.List(i));
            lstSave.setItemData(lstSave.NewIndex(), 0);
        }
        return;
    }
    lstSave.AddItemsFrom(*lbxProc, 0, lbxProc->ListCount());
}

void frmAddIn::cmdPrev_Click()
{
    if (!lbxComp || !lbxProc)
        return;
    try {
        if (stack.iStackPos < 1)
            return;
        bool atTop = false;
        if (stack.iStackPos >= stack.iStackDepth) {
            atTop = cmdNext.Enabled();
            if (atTop)
                cmdNext.setEnabled(false);
            else
                pushLiveView();
        }
        const int header = stack.iStackDepth > 1 ? headerLine(stack.iStackPos) : 0;
        if (header < 0 || header >= lstSave.ListCount() || !isHeader(lstSave.List(header)))
            return;
        const bool codeView = restoreBlock(header);
        if (atTop) {
            if (stack.iLiveSel != 0)
                cmdNext.setEnabled(true);
            else
                stack.iStackPos = stack.iStackDepth;
        } else {
            cmdNext.setEnabled(true);
        }
        showRestoredView(codeView);
    } catch (const std::exception &) {
    }
}

// The live view goes onto the stack before Previous leaves it, unless it is
// one that is never kept; then a Project Globals selection is remembered.
void frmAddIn::pushLiveView()
{
    stack.iStackPos = stack.iStackDepth;
    const QString live = lbxComp->ListCount() > 0 ? lbxComp->Text() : QString();
    if (live.size() <= 2)
        return;
    stack.sStackComp = live;
    stack.iStackCompData = lbxComp->ListIndex() >= 0 ? lbxComp->ItemData(lbxComp->ListIndex()) : 0;
    if (SavePlbState())
        --stack.iStackPos;
    else if (live == ProjectGlobals)
        stack.iLiveSel = lbxProc->ListIndex() + 1;
    stack.sStackComp.clear();
}

// The line of the ordinal-th header (from 1); -1 when there is none or it is
// the last line.
int frmAddIn::headerLine(int ordinal) const
{
    for (int i = nextHeader(lstSave, 0), seen = 0; i < lstSave.ListCount(); i = nextHeader(lstSave, i + 1))
        if (++seen == ordinal)
            return i == lstSave.ListCount() - 1 ? -1 : i;
    return -1;
}

// Puts the block at header back into the lists, or into the code view for a
// "***" block (then true).
bool frmAddIn::restoreBlock(int header)
{
    const QString line = lstSave.List(header);
    const qsizetype sel = line.indexOf(SelMark);
    const QString name = line.mid(HeaderMark.size(), sel < 0 ? -1 : sel - HeaderMark.size());
    const int selected = sel < 0 ? 0 : line.mid(sel + SelMark.size()).toInt();
    stack.iStackCompData = lstSave.ItemData(header);
    // The block's entries go back to the project they were listed from.
    int ordinal = 0;
    for (int i = nextHeader(lstSave, 0); i <= header && i < lstSave.ListCount(); i = nextHeader(lstSave, i + 1))
        ++ordinal;
    if (ordinal >= 1 && size_t(ordinal) <= stack.blockProjects.size())
        setListProject(stack.blockProjects[size_t(ordinal - 1)].data());
    vb::FlagGuard listing(bListing);
    ResetHistoryNav();
    const bool codeView = name == CodeViewName;
    bool comboSelected = false;
    if (codeView) {
        txtCode.Clear();
        lblSub.setCaption(SearchResultTitle);
    } else {
        comboSelected = selectStackedName(name);
        lbxProc->Clear();
        txtCode.Clear();
        lblSub.setCaption({});
    }
    copyBlockEntries(header, codeView);
    if (--stack.iStackPos < 1)
        cmdPrev.setEnabled(false);
    // A code-view block leaves the combo as it stands.
    if (!codeView && !comboSelected && lbxComp->ListCount() > 1)
        lbxComp->setListIndex(1);
    try {
        lbxProc->setListIndex(selected);
    } catch (const std::exception &) {
    }
    return codeView;
}

// Selects name in the component combo, rebuilding it around the name when it
// is a result view or the combo holds no list; false when the rebuilt combo's
// entry 1 is still to be selected.
bool frmAddIn::selectStackedName(const QString &name)
{
    auto rebuild = [&] {
        lbxComp->Clear();
        lbxComp->AddItem(ProjectGlobals);
        lbxComp->setItemData(lbxComp->NewIndex(), 0);
        lbxComp->AddItem(name);
        lbxComp->setItemData(lbxComp->NewIndex(), stack.iStackCompData);
        return false;
    };
    if (lbxComp->ListCount() < 2 || name == ResultView)
        return rebuild();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < lbxComp->ListCount(); ++i) {
            if (lbxComp->List(i) == ResultView)
                return rebuild();
            if (lbxComp->List(i) != name)
                continue;
            if (const long position = FindComponentIndex(name); position > 0)
                lbxComp->setItemData(i, position);
            lbxComp->setListIndex(i);
            return true;
        }
        lbxComp->AddItem(name);
        lbxComp->setItemData(lbxComp->NewIndex(), stack.iStackCompData);
    }
    return false;
}

void frmAddIn::copyBlockEntries(int header, bool toCodeView)
{
    const int end = nextHeader(lstSave, header + 1);
    if (!toCodeView) {
        lbxProc->AddItemsFrom(lstSave, header + 1, end - header - 1);
        return;
    }
    for (int i = header + 1; i < end; ++i)
        txtCode.AddItem(lstSave.List(i));
}

void frmAddIn::showRestoredView(bool codeView)
{
    vb::DoEvents();
    if (codeView) {
        txtCode.SetStrPos(1);
        txtCode.SetFocus();
    } else {
        lbxProc_Click();
    }
}

void frmAddIn::cmdNext_Click()
{
    if (!lbxProc)
        return;
    stack.iStackPos += 2;
    if (stack.iStackPos <= stack.iStackDepth) {
        cmdPrev.setEnabled(true);
        cmdPrev_Click();
        return;
    }
    const long sel = stack.iLiveSel - 1;
    FillComponentList();
    try {
        if (sel > 0)
            lbxProc->setListIndex(int(sel));
    } catch (const std::exception &) {
    }
    stack.iLiveSel = 0;
    cmdNext.setEnabled(false);
    // The live view is shown, whether or not the rebuild kept the view before.
    stack.iStackPos = stack.iStackDepth;
}

} // namespace navigator
