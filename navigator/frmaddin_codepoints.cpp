// Code points: the visit history, bookmarks and favourite lines.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <navigator/toolbarbuttons.h>
#include "plbentry.h"

#include <runtime/flagguard.h>
#include <runtime/format.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/projectnames.h>
#include <vbide/vbproject.h>

#include <algorithm>

namespace navigator {

using vb::FlagGuard;
using vb::ignoringErrors;

namespace {

const QString PointSeparator = QStringLiteral(":    ");
const QString LinePartEnd = QStringLiteral("... ");
const QString FavouriteMark = QStringLiteral("''");
const QString BookmarkTailMarker = QStringLiteral("\\+\\");
constexpr int PointLineWidth = 25;
constexpr int CaptionWidth = 95;



// The same entry of the same module, reached from another code-view line: the
// module part agrees and the old text holds the new one's line part onwards.
bool isSameEntry(const QString &newText, const QString &oldText)
{
    const qsizetype p = newText.indexOf(u':');
    if (p < 1 || !oldText.startsWith(newText.left(p + 1)))
        return false;
    const qsizetype q = newText.indexOf(LinePartEnd);
    return q >= 2 && oldText.indexOf(newText.mid(q)) >= 2;
}

// The code-view line part of a point: 25 characters of the trimmed line and "... ".
QString pointLinePart(const QString &viewLine)
{
    const QString s = vb::Trim(viewLine);
    if (s.size() < 4)
        return {};
    return s.left(PointLineWidth).leftJustified(PointLineWidth, u' ') + LinePartEnd;
}

} // namespace

QString bookmarkTail(const QString &module, long line, const QString &project)
{
    QString tail = QString(160, u' ') + BookmarkTailMarker + module + u'\t' + QString::number(line);
    if (!project.isEmpty())
        tail += u'\t' + project;
    return tail;
}

std::optional<BookmarkTarget> bookmarkTarget(const QString &entry)
{
    const qsizetype marker = entry.indexOf(BookmarkTailMarker);
    if (marker < 0)
        return std::nullopt;
    const QStringList parts = entry.mid(marker + BookmarkTailMarker.size()).split(u'\t');
    if (parts.size() < 2 || parts[0].isEmpty())
        return std::nullopt;
    return BookmarkTarget{parts[0], parts[1].trimmed().toLong(), parts.mid(2).join(u'\t')};
}

void CodePointHistory::record(const QString &text, long entryLine, long viewLine)
{
    int at = iHistCount;
    if (iHistCount > 0) {
        const QString &newest = sHistText[iHistCount - 1];
        if (text == newest || isSameEntry(text, newest))
            at = iHistCount - 1;
    }
    if (at == iHistCount) {
        if (iHistCount >= MaxPoints) {
            for (int i = 1; i <= MaxPoints; ++i) {
                sHistText[i - 1] = sHistText[i];
                iHistEntryLine[i - 1] = iHistEntryLine[i];
                iHistViewLine[i - 1] = iHistViewLine[i];
            }
            iHistCount = MaxPoints - 1;
            at = iHistCount;
        }
        ++iHistCount;
    }
    sHistText[at] = text;
    iHistEntryLine[at] = entryLine;
    iHistViewLine[at] = viewLine;
    iHistIndex = iHistCount;
}

QStringList CodePointHistory::dropDownCaptions(const std::function<QString(const QString &)> &shownProject) const
{
    QStringList captions;
    for (int i = iHistCount - 1; i >= 0; --i) {
        QString t = sHistText[i];
        const QString project = shownProject && !t.startsWith(u'_') ? shownProject(plbEntryProject(t)) : QString();
        if (const qsizetype tail = t.indexOf(PlbTailMarker); tail >= 0)
            t.truncate(tail + 1);
        if (!project.isEmpty())
            t = project + QStringLiteral(" - ") + vb::Trim(t);
        captions << vb::Trim(t).left(CaptionWidth);
    }
    return captions;
}

// Equal entries only: the same text on another line of the same module is
// another bookmark.
void CodePointHistory::addBookmark(const QString &entry)
{
    sBookmark[iBookmarkCount] = entry;
    if (iBookmarkCount > 0 && entry == sBookmark[iBookmarkCount - 1])
        return;
    if (++iBookmarkCount > MaxBookmarks) {
        iBookmarkCount = MaxBookmarks;
        for (int i = 1; i <= MaxBookmarks; ++i)
            sBookmark[i - 1] = sBookmark[i];
    }
}

void frmAddIn::connectCodePoints()
{
    txtCode.onValidate = [this](int &) { txtCode_Validate(); };
    txtCode.onCodeLostFocus = [this](int line) { txtCode_CodeLostFocus(line); };
    txtCode.onDblClick = [this] { txtCode_DblClick(); };
    cmGo.onClick = [this] { cmGo_Click(); };
}

void frmAddIn::ResetHistoryNav()
{
    history.iHistIndex = history.iHistCount;
    ignoringErrors([this] {
        tlbr.Buttons()(NextButton).setEnabled(false);
        tlbr.Buttons()(LastButton).setEnabled(false);
        if (history.iHistCount > 0)
            tlbr.Buttons()(PreviousButton).setEnabled(true);
    });
}

// Prepares the point of the selected entry and the code view's line.
void frmAddIn::txtCode_Validate()
{
    try {
        QString linePart;
        if (const int k = txtCode.ListIndex(); k > 2)
            linePart = pointLinePart(txtCode.List(k));
        history.iPointViewLine = 0;
        history.iPointEntryLine = 0;
        const int entry = lbxProc ? lbxProc->ListIndex() : -1;
        if (entry < 0)
            return;
        long entryLine = lbxProc->ItemData(entry);
        long component = 0;
        ignoringErrors([&] {
            if (lbxComp && lbxComp->ListIndex() >= 0)
                component = lbxComp->ItemData(lbxComp->ListIndex());
        });
        const QString entryText = lbxProc->List(entry);
        QString t = entryText;
        if (const qsizetype tail = t.indexOf(QStringLiteral("    +|")); tail >= 2)
            t = vb::Trim(lblSub.Caption()) + QString(157, u' ') + t.mid(tail);
        else if (component < 1)
            return;
        else
            t = vb::Trim(t) + QString(160, u' ') + PlbTailMarker + QString::number(component);
        if (entryLine == 0)
            entryLine = 1;
        if (t.contains(QStringLiteral("A current line")) && t.contains(u':'))
            t = t.mid(t.indexOf(u':') + 8);
        t += pointProjectTail(t, entryText);
        if (!t.contains(u':') || t.startsWith(u' ')) {
            ignoringErrors([&] {
                vbide::VBComponent *c = entryComponent(t, plbEntryNumber(t));
                if (vbide::CodeModule *module = c ? c->CodeModule() : nullptr)
                    t = module->Name() + PointSeparator + linePart + t;
            });
        }
        history.sPointText = t;
        history.iPointEntryLine = entryLine;
    } catch (const std::exception &) {
    }
}

// A point keeps the project of its module by the project's file (two projects
// may bear one name), unless its tail names one already: a search hit's own
// project, the project a group search's title names, else the listed one.
QString frmAddIn::pointProjectTail(const QString &point, const QString &entry) const
{
    const long position = plbEntryNumber(point);
    if (!plbEntryProject(point).isEmpty() || position < 1)
        return {};
    bool isHit = false;
    const vbide::VBComponent *hit = hitComponent(entry, position, isHit);
    const vbide::VBProject *project = nullptr;
    if (isHit)
        project = hit ? hit->project() : nullptr;
    else if (point.startsWith(u'_'))
        project = titledProject(point);
    else
        project = listProject();
    return project ? plbProjectTail(vbide::projectKey(*project)) : QString();
}

void frmAddIn::txtCode_CodeLostFocus(int NumLine)
{
    if (NumLine < 0) {
        SaveCurrentCodePoint();
    } else if (history.iPointEntryLine != 0) {
        history.iPointViewLine = NumLine;
        AddCodePoint();
    }
}

void frmAddIn::SaveCurrentCodePoint()
{
    if (history.iHistIndex == history.iHistCount && history.iPointViewLine == 0) {
        txtCode_Validate();
        if (history.iPointEntryLine != 0)
            history.iPointViewLine = txtCode.ListIndex();
    }
    AddCodePoint();
}

void frmAddIn::AddCodePoint()
{
    if (lblSub.Caption() != SearchResultTitle && history.iPointViewLine >= 1) {
        history.record(history.sPointText, history.iPointEntryLine, history.iPointViewLine);
        refreshHistoryMenu();
    }
    history.iPointViewLine = 0;
}

void frmAddIn::refreshHistoryMenu()
{
    ignoringErrors([this] {
        forms::ButtonMenusCollection &menu = tlbr.Buttons()(HistoryButton).ButtonMenus();
        menu.Clear();
        // Where two open projects bear one name, a caption says which.
        const auto shownProject = [this](const QString &key) { return clashingProjectName(key); };
        for (const QString &caption : history.dropDownCaptions(shownProject))
            menu.Add(-1, {}, caption);
        for (int button : {PreviousButton, FirstButton, HistoryButton})
            tlbr.Buttons()(button).setEnabled(true);
    });
}

QString frmAddIn::clashingProjectName(const QString &key) const
{
    if (!VBInstance || key.isEmpty())
        return {};
    vbide::VBProjects &projects = VBInstance->VBProjects();
    const vbide::VBProject *p = vbide::projectOfKey(projects, key);
    return p && vbide::projectNameClashes(projects, *p) ? vbide::distinctProjectName(projects, *p) : QString();
}

// Selects the entry of the point at iHistIndex; lbxProc_Click goes on to show it.
void frmAddIn::GoToCodePoint()
{
    try {
        if (optCurMod.Value()) {
            FlagGuard restoring(bRestoringView);
            optCurMod.setValue(false);
        }
        const int index = history.iHistIndex;
        if (index < 0 || index >= history.iHistCount)
            return;
        QString t = history.sHistText[index];
        const long entryLine = history.iHistEntryLine[index];
        const qsizetype p = t.indexOf(PointSeparator);
        if (p >= 2) {
            if (const qsizetype q = t.indexOf(LinePartEnd, p); q > p)
                t = t.left(p + PointSeparator.size()) + t.mid(q + LinePartEnd.size());
        }
        auto findEntry = [&] {
            for (int i = 0; i < lbxProc->ListCount(); ++i)
                if (lbxProc->List(i).startsWith(t) && lbxProc->ItemData(i) <= entryLine)
                    return i;
            return -1;
        };
        FlagGuard listing(bListing);
        int found = findEntry();
        if (found < 0) {
            lbxProc->AddItem(t);
            lbxProc->setItemData(lbxProc->NewIndex(), entryLine);
            found = findEntry();
        }
        if (found >= 0)
            lbxProc->setListIndex(found);
    } catch (const std::exception &) {
    }
}

void frmAddIn::ReadCurrentPosition()
{
    try {
        vbide::CodePane *pane = VBInstance ? VBInstance->ActiveCodePane() : nullptr;
        if (!pane || !pane->CodeModule())
            return;
        int line = 0, column = 0, endLine = 0, endColumn = 0;
        pane->GetSelection(line, column, endLine, endColumn);
        vbide::CodeModule *module = pane->CodeModule();
        const QString text = module->Lines(line, 1);
        Label5.setCaption(text);
        history.sIdeModule = module->Name();
        history.iIdeLine = line;
        const vbide::VBComponent *component = module->Parent();
        const vbide::VBProject *project = component ? component->project() : nullptr;
        history.sIdeProject = project ? vbide::projectKey(*project) : QString();
    } catch (const std::exception &) {
    }
}

void frmAddIn::AddBookmark()
{
    const QString text = Label5.Caption();
    if (text.size() < 2)
        return;
    history.addBookmark(text + bookmarkTail(history.sIdeModule, history.iIdeLine, history.sIdeProject));
}

void frmAddIn::ShowBookmarks()
{
    if (history.sPrevPoint.isEmpty() && history.iBookmarkCount == 0)
        return;
    if (!lbxComp || !lbxProc)
        return;
    SaveCurrentCodePoint();
    try {
        const QString shown = lbxComp->Text();
        if (lbxComp->ListCount() > 0 && shown != QStringLiteral(" Project Globals") && shown.size() > 2) {
            stack.sStackComp = shown;
            const int i = lbxComp->ListIndex();
            stack.iStackCompData = i >= 0 ? lbxComp->ItemData(i) : 0;
            SavePlbState();
        }
    } catch (const std::exception &) {
        return;
    }
    try {
        {
            FlagGuard listing(bListing);
            bGotoMode = false;
            lbxComp->Clear();
            lbxProc->Clear();
            txtCode.Clear();
            stack.bResultView = true;
            // A bookmark kept without its project is looked up in the active one.
            setListProject(VBInstance ? VBInstance->ActiveVBProject() : nullptr);
            lbxComp->AddItem(ResultView);
            lbxComp->setItemData(lbxComp->NewIndex(), 0);
            setEnabled(false);
            listBookmarks();
            setEnabled(true);
            lbxComp->setListIndex(0);
        }
        if (lbxProc->ListCount() > 0) {
            optCurMod.setValue(false);
            optProj.setValue(false);
            lbxProc->setListIndex(0);
            lbxProc->SetFocus();
        }
    } catch (const std::exception &e) {
        setEnabled(true);
        vb::MsgBox(vb::errorDescription(e));
    }
}

// An entry as listed: where another open project bears the name of the
// entry's project, that project's distinct name and " - " open it.
QString frmAddIn::shownBookmark(const QString &entry) const
{
    const QString text = vb::LTrim(entry);
    const std::optional<BookmarkTarget> target = bookmarkTarget(text);
    const QString project = target ? clashingProjectName(target->project) : QString();
    return project.isEmpty() ? text : project + QStringLiteral(" - ") + text;
}

// The previous point first ("00  "), then the bookmarks newest first.
void frmAddIn::listBookmarks()
{
    if (history.sPrevPoint.size() > 1)
        lbxProc->AddItem(QStringLiteral("00  ") + shownBookmark(history.sPrevPoint));
    for (int i = history.iBookmarkCount - 1, n = 1; i >= 0; --i, ++n) {
        lbxProc->AddItem(vb::Format(n, QStringLiteral("0#  ")) + shownBookmark(history.sBookmark[i]));
        lbxProc->setItemData(lbxProc->NewIndex(), 0);
    }
}

// The mark goes on or off through the code view's line write-back, so the IDE
// line changes and the view shows the IDE's version.
void frmAddIn::ToggleFavoriteLine()
{
    const int k = txtCode.ListIndex();
    if (k < 1)
        return;
    const QString s = vb::RTrim(txtCode.List(k));
    if (s.contains(QStringLiteral(" _"))) {
        vb::MsgBox(QStringLiteral("Can't include this string to the title. Choose another string."));
        return;
    }
    QString changed;
    const qsizetype mark = s.indexOf(FavouriteMark);
    if (mark < 0)
        changed = s + QStringLiteral("  ") + FavouriteMark;
    else if (mark == s.size() - FavouriteMark.size())
        changed = vb::RTrim(s.left(mark));
    else
        return;
    txtCode_UpdateString(k, changed);
}

void frmAddIn::recordCodePointBeforeResultView()
{
    SaveCurrentCodePoint();
}

} // namespace navigator
