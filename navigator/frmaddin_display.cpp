// The code display: turning the chosen procedure-list entry into a module and
// a line, and filling the code view with the declarations, the procedure or
// the lines around the line.
#include "frmaddin.h"
#include "plbentry.h"

#include <controls/longline.h>

#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/projectnames.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

#include <algorithm>

#include <runtime/strings.h>

namespace navigator {

namespace {

const QString BookmarkMarker = QStringLiteral(" \\+\\");
constexpr int LineWindow = 250;
constexpr int ShortProcWindow = 550;
constexpr int TitleLookLines = 65;


QString projectNotOpen(const QString &project)
{
    return QStringLiteral("The project %1 of this entry is not open.").arg(project);
}

// A marker counts only from the fifth character on.
bool hasMarker(const QString &entry, const QString &marker)
{
    return entry.indexOf(marker) >= 4;
}

// The entry's text as it stands in the module: no title and counter, no tail.
QString visibleText(const QString &text)
{
    QString t = vb::Trim(text);
    if (const qsizetype p = t.indexOf(QStringLiteral(":    ")); p >= 0) {
        const QString part = t.mid(p + 5);
        if (part.mid(3, 3) == QStringLiteral("   "))
            t = part.mid(6);
        else if (t.indexOf(u' ') > p)
            t = part;
    }
    if (const qsizetype tail = t.indexOf(QString(10, u' ') + PlbTailMarker); tail >= 0)
        t.truncate(tail);
    return vb::Trim(t);
}

bool endsProcedure(const QString &line)
{
    QString s = vb::UCase(line);
    if (const qsizetype quote = s.indexOf(u'\''); quote >= 0)
        s.truncate(quote);
    for (const char *kind : {"END SUB", "END FUNCTION", "END PROPERTY"})
        if (s.contains(QLatin1String(kind)))
            return true;
    return false;
}

bool isHeaderText(const QString &text)
{
    const QString s = vb::UCase(text);
    return s.contains(QStringLiteral(" SUB ")) || s.startsWith(QStringLiteral("SUB "))
           || s.contains(QStringLiteral("FUNCTION ")) || s.contains(QStringLiteral("PROPERTY "));
}

} // namespace

void frmAddIn::connectCodeView()
{
    txtCode.onClick = [this] { txtCode_Click(); };
    txtCode.onClipBook = [this] { txtCode_ClipBook(); };
    txtCode.onColorOnOff = [this](int n) { txtCode_ColorOnOff(n); };
    txtCode.onEscapeClicked = [this] { txtCode_EscapeClicked(); };
    txtCode.onTextDone = [this] { txtCode_TextDone(); };
    txtCode.onGotFocus = [this] { txtCode_FocusEvent(); };
}

void frmAddIn::lbxProc_Click()
{
    bSearchingDesigners = false;
    if (bListing || !lbxProc || !lbxComp)
        return;
    iPendingViewLine = 0;
    if (history.bHistNav)
        GoToCodePoint();
    else
        ResetHistoryNav();
    if (showSelectedEntry())
        watchShownCode();
}

// The selected entry's declarations, procedure or lines; false when nothing
// was shown.
bool frmAddIn::showSelectedEntry()
{
    const int entry = lbxProc->ListIndex();
    if (entry < 0)
        return false;
    vbide::CodeModule *module = nullptr;
    long line = 0;
    try {
        const QString text = lbxProc->List(entry);
        long position = 0;
        if (lbxComp->ListIndex() < 1) {
            if (hasMarker(text, BookmarkMarker)) {
                position = convertBookmarkEntry(entry);
            } else if (hasMarker(text, PlbTailMarker)) {
                position = plbEntryNumber(text);
            } else {
                if (entry == 0)
                    FillComponentList();
                return false;
            }
        } else {
            position = hasMarker(text, PlbTailMarker) ? plbEntryNumber(text)
                                                      : lbxComp->ItemData(lbxComp->ListIndex());
        }
        if (position < 1)
            return false;
        if (const QString closed = closedEntryProject(lbxProc->List(entry)); !closed.isEmpty())
            vb::raiseError(9, projectNotOpen(closed));
        vbide::VBComponent *component = entryComponent(lbxProc->List(entry), position);
        module = component ? component->CodeModule() : nullptr;
        if (!module)
            return false;
        line = lbxProc->ItemData(entry);
        if (entry == 0 && lbxProc->List(0) == QStringLiteral(" Declarations")) {
            iSelLine = 1;
            try {
                txtCode.Clear();
                showRawText(module->Lines(1, module->CountOfDeclarationLines()));
            } catch (const std::exception &) {
            }
            return true;
        }
    } catch (const std::exception &e) {
        vb::MsgBox(vb::errorDescription(e));
        return false;
    }
    if (line >= 4 && showProcedureWindow(*module, line, entry))
        return true;
    showLineWindow(*module, line);
    return true;
}

// A bookmark or result entry names its module and line (and the module's
// project); it is turned into a list entry with the module's position. 0 when
// the module is not found; raises when its project is no longer open.
long frmAddIn::convertBookmarkEntry(int entry)
{
    const QString text = lbxProc->List(entry);
    const std::optional<BookmarkTarget> target = bookmarkTarget(text);
    if (!target)
        return 0;
    vbide::VBProject *project = nullptr;
    if (!target->project.isEmpty() && !(project = openProject(target->project)))
        vb::raiseError(9, projectNotOpen(target->project));
    lbxProc->setItemData(entry, target->line);
    const long position = modulePosition(target->module, Qt::CaseSensitive, project);
    if (position > 0)
        lbxProc->setList(entry, text.left(text.indexOf(BookmarkMarker)) + PlbTailMarker + QString::number(position)
                                    + plbProjectTail(target->project));
    return position;
}

vbide::VBComponent *frmAddIn::entryComponent(const QString &entry, long position) const
{
    if (!VBInstance)
        return nullptr;
    bool isHit = false;
    if (vbide::VBComponent *c = hitComponent(entry, position, isHit); isHit)
        return c;
    // A tail names the project surely; a group search's title only by the name shown.
    if (plbEntryProject(entry).isEmpty()) {
        if (vbide::VBProject *p = titledProject(entry)) {
            try {
                if (vbide::VBComponent *c = p->VBComponents().Item(int(position)))
                    return c;
            } catch (const std::exception &) {
            }
        }
    }
    vbide::VBProject *project = listProject();
    if (const QString named = plbEntryProject(entry); !named.isEmpty())
        project = openProject(named);
    return project ? project->VBComponents().Item(int(position)) : nullptr;
}

vbide::VBProject *frmAddIn::openProject(const QString &key) const
{
    return vbide::projectOfKey(VBInstance->VBProjects(), key);
}

// The project a group search's title ("_" + the project's shown name + "." +
// the module) names; nullptr for other entries and projects no longer open.
vbide::VBProject *frmAddIn::titledProject(const QString &entry) const
{
    const qsizetype colon = entry.indexOf(QStringLiteral(":    "));
    if (!VBInstance || !entry.startsWith(u'_') || colon <= 2)
        return nullptr;
    const QStringView title = QStringView(entry).left(colon);
    vbide::VBProjects &projects = VBInstance->VBProjects();
    for (int i = 1; i <= projects.Count(); ++i) {
        const QString shown = u'_' + vbide::distinctProjectName(projects, *projects.Item(i)) + u'.';
        if (title.startsWith(shown, Qt::CaseInsensitive))
            return projects.Item(i);
    }
    // Shown before another project of its name was opened.
    const qsizetype dot = title.indexOf(u'.');
    return dot > 1 ? openProject(title.mid(1, dot - 1).toString()) : nullptr;
}

QString frmAddIn::closedEntryProject(const QString &entry) const
{
    const QString named = plbEntryProject(entry);
    return named.isEmpty() || !VBInstance || openProject(named) ? QString() : named;
}

// The whole procedure holding line, from its body line; false when line lies
// outside procedures or anything fails.
bool frmAddIn::showProcedureWindow(vbide::CodeModule &module, long &line, int entry)
{
    try {
        const long found = RelocateLine(module, -line, lbxProc->List(entry));
        if (found != line && found >= 1) {
            line = found;
            lbxProc->setItemData(entry, found);
        }
        vbide::ProcKind kind;
        const QString name = module.ProcOfLine(int(line), kind);
        if (name.size() < 2)
            return false;
        int body = module.ProcBodyLine(name, kind);
        if (body > line)
            return false;
        if (!module.Lines(body, 1).contains(name) && module.Lines(body + 1, 1).size() < 2)
            ++body;
        iSelLine = int(line) - body + 1;
        if (history.bHistNav)
            iPendingViewLine = int(history.iHistViewLine[std::clamp(history.iHistIndex, 0, 15)]);
        if (iSelLine == 0) {
            --body;
            iSelLine = 1;
        }
        int count = module.ProcCountLines(name, kind);
        count = count >= 3 ? count + 5 : ShortProcWindow;
        txtCode.setText(module.Lines(body, count));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Lines around line; a line past the module's end shows what exists.
void frmAddIn::showLineWindow(vbide::CodeModule &module, long line)
{
    try {
        const int count = module.CountOfLines();
        if (count < 1)
            return;
        line = std::clamp<long>(line, 1, count);
        long start = line;
        if (line > 1)
            start = line >= 40 ? line - 3 : 1;
        iSelLine = int(line - start + 1);
        if (history.bHistNav)
            iPendingViewLine = int(history.iHistViewLine[std::clamp(history.iHistIndex, 0, 15)]);
        txtCode.AllProcText(true);
        txtCode.setText(module.Lines(int(start), LineWindow));
    } catch (const std::exception &) {
    }
    txtCode.AllProcText(false);
}

long frmAddIn::RelocateLine(vbide::CodeModule &module, long line, const QString &text) const
{
    long result = std::abs(line);
    try {
        int window = 200;
        bool stopOn = false;
        long stopLine = 0;
        if (line >= 0) {
            vbide::ProcKind kind;
            const QString name = module.ProcOfLine(int(line), kind);
            if (name.size() > 1) {
                const int body = module.ProcBodyLine(name, kind);
                if (vb::Trim(module.Lines(body, 1)) == vb::Trim(lblSub.Caption())) {
                    stopLine = body;
                    stopOn = true;
                } else if (!isHeaderText(text)) {
                    window = 10;
                    stopOn = true;
                }
            }
        } else {
            line = -line;
        }
        const QString wanted = visibleText(text);
        const int last = module.CountOfLines();
        int k = 0;
        for (long i = line; i <= last; ++i) {
            const QString s = module.Lines(int(i), 1);
            if (vb::Trim(s) == wanted)
                return i;
            if (++k > window || (stopOn && endsProcedure(s)))
                break;
        }
        k = 0;
        for (long i = line - 1; i >= 1; --i) {
            if (vb::Trim(module.Lines(int(i), 1)) == wanted)
                return i;
            if (++k > window || (stopOn && i <= stopLine))
                break;
        }
        return 0;
    } catch (const std::exception &) {
        return result;
    }
}

void frmAddIn::txtCode_TextDone()
{
    iEntryViewLine = iSelLine;
    QString title;
    for (int i = 1;; ++i) {
        title = txtCode.List(i);
        if (IsCommentLine(title) && i < TitleLookLines)
            continue;
        if (title.size() >= 2 || i >= TitleLookLines)
            break;
    }
    lblSub.setCaption(QStringLiteral(" ") + controls::shownLine(title));
    // The line belongs to this text: a text shown while events run (the next
    // entry, chosen by a key typed fast) places its own line.
    const int line = iPendingViewLine > 0 ? iPendingViewLine : iSelLine;
    iSelLine = 1;
    iPendingViewLine = 0;
    const quint64 shown = txtCode.contentGeneration();
    vb::DoEvents();
    if (txtCode.contentGeneration() == shown)
        txtCode.SetStrPos(line);
}

void frmAddIn::txtCode_Click()
{
    bSearchingDesigners = false;
}

void frmAddIn::txtCode_ClipBook()
{
    try {
        showClipboard();
    } catch (const std::exception &) {
    }
}

// The clip box mirrors the clipboard; a line too long to show is cut there
// as in the code view.
void frmAddIn::showClipboard()
{
    txtClip.setText(controls::shownLines(vb::Clipboard::GetText()));
}

void frmAddIn::txtCode_ColorOnOff(int NumLine)
{
    lbxProc_Click();
    txtCode.SetStrPos(NumLine);
}

void frmAddIn::txtCode_EscapeClicked()
{
    try {
        if (VBInstance && VBInstance->ActiveWindow())
            VBInstance->ActiveWindow()->SetFocus();
    } catch (const std::exception &) {
    }
}

void frmAddIn::txtCode_FocusEvent()
{
    bGotoMode = false;
}

} // namespace navigator
