// Commands on a whole component: favourite designer, clone, copy and paste of
// control properties, and the project map.
#include "fixedtexts.h"
#include "frmaddin.h"

#include <navigator/toolbarbuttons.h>

#include <addin/sharedstate.h>
#include <runtime/filesystem.h>
#include <runtime/prompts.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/codepane.h>
#include <vbide/properties.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

namespace navigator {

using vb::ignoringErrors;

namespace {

// The text after this marker in a search-result entry is taken as the module name, so the entry
// "ModuleName = Form1" yields "Form1".
const QString FavouriteMarker = QStringLiteral("ModuleName = ");
const QString CloneRefused = QStringLiteral("Can not clone current Component. ");

void designerMessage()
{
    vb::MsgBox(QStringLiteral("Designer is not available.\r\nCurrent component has not a designer."));
}

// Returns the index of the last backslash or forward slash, whichever is later, or -1 when there
// is neither; for "C:\a/b.frm" it gives 4.
qsizetype lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

} // namespace

QString frmAddIn::GetPathDirectory(const QString &path)
{
    const qsizetype slash = lastSeparator(path);
    // The separator is kept, so "C:\src\x.frm" gives "C:\src\"; a path without any separator comes
    // back whole.
    return slash < 0 ? path : path.left(slash + 1);
}

QString frmAddIn::GetPathExtension(const QString &path)
{
    const QString name = path.mid(lastSeparator(path) + 1);
    // The first dot of the file name is used, so "a.b.frm" gives "b.frm"; a name without a dot
    // gives an empty string.
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The component the navigator means; "" when none (the message is shown).
QString frmAddIn::actionComponentName(int code)
{
    QString s;
    bool fromPane = true;
    if (lblSub.Caption() == SearchResultTitle) {
        // With no entry selected past index 0, this returns at once without showing the designer
        // message.
        const int k = txtCode.ListIndex();
        if (k < 1)
            return QString();
        // Walks upward from the selected entry to the nearest one carrying the marker, so a line
        // inside a module's hits resolves to that module's heading.
        for (int i = k; i >= 1 && s.isEmpty(); --i)
            if (const qsizetype at = txtCode.List(i).indexOf(FavouriteMarker); at >= 0)
                s = txtCode.List(i).mid(at + FavouriteMarker.size());
        fromPane = s.isEmpty();
    }
    if (fromPane && lbxComp) {
        s = lbxComp->Text();
        // A ProjectGlobals entry leaves fromPane set, so the name falls back to the code pane or
        // map lookup below.
        if (!s.contains(ProjectGlobals)) {
            // In the result view the selected procedure entry is used up to its first colon, so
            // "Form1:Load" gives "Form1"; a leading colon gives an empty name and no colon keeps
            // the whole entry.
            if (s.contains(ResultView)) {
                s = lbxProc && lbxProc->ListIndex() >= 0 ? lbxProc->List(lbxProc->ListIndex()) : QString();
                const qsizetype colon = s.indexOf(u':');
                if (colon == 0)
                    s.clear();
                else if (colon > 0)
                    s.truncate(colon);
            }
            // Names shorter than two characters count as no name and fall back to the pane.
            fromPane = s.size() < 2;
        }
    }
    if (fromPane)
        s = code == 5 ? mapComponentName(s) : paneModuleName();
    if (s.size() < 2) {
        designerMessage();
        return QString();
    }
    return s;
}

QString frmAddIn::paneModuleName() const
{
    vbide::CodePane *pane = VBInstance ? VBInstance->ActiveCodePane() : nullptr;
    // Raises error 91 when there is no VBE instance, no active code pane or no module behind it.
    if (!pane || !pane->CodeModule())
        vb::raiseError(91);
    return pane->CodeModule()->Name();
}

QString frmAddIn::mapComponentName(const QString &s) const
{
    const long number = GetPlbEntryNumber();
    // A non-positive entry number returns the incoming name unchanged; otherwise the number is
    // used as a 1-based component index.
    if (number <= 0)
        return s;
    vbide::VBComponent *c = VBInstance->activeProject().VBComponents().Item(int(number));
    return c->CodeModule() ? c->CodeModule()->Name() : c->Name();
}

vbide::VBComponent *frmAddIn::actionComponent(const QString &s, bool designersOnly) const
{
    vbide::VBComponents &components = VBInstance->activeProject().VBComponents();
    // The first component whose code module has this name is returned; related documents are never
    // matched, and with designersOnly neither are standard or class modules.
    for (int i = 1; i <= components.Count(); ++i) {
        vbide::VBComponent *c = components.Item(i);
        const vbide::ComponentType type = c->Type();
        if (type == vbide::ComponentType::RelatedDocument)
            continue;
        if (designersOnly && (type == vbide::ComponentType::StdModule || type == vbide::ComponentType::ClassModule))
            continue;
        if (c->CodeModule() && c->CodeModule()->Name() == s)
            return c;
    }
    return nullptr;
}

void frmAddIn::RunComponentAction(int code)
{
    // Re-showing a hidden map needs no component name, so name resolution is skipped.
    if (code == 5 && addin::bMapHidden) {
        try {
            showMap(QString());
        } catch (const std::exception &) {
            designerMessage();
        }
        return;
    }
    QString s;
    try {
        s = actionComponentName(code);
        if (s.isEmpty())
            return;
        if (code == 2) {
            // Cloning accepts modules as well as designers and does nothing when no component
            // matches.
            if (vbide::VBComponent *c = actionComponent(s, false))
                cloneComponent(*c, s);
            return;
        }
        if (code == 1)
            AddFavoriteDesigner(s);
        else if (code == 5)
            showMap(s);
        else
            copyOrPaste(code, s);
    } catch (const std::exception &) {
        designerMessage();
    }
}

void frmAddIn::copyOrPaste(int code, const QString &s)
{
    vbide::VBComponent *c = actionComponent(s, true);
    if (!c) {
        designerMessage();
        return;
    }
    if (code == 3) {
        const QString record = handOffs.copyProperties(*c, s);
        // Only a record of two or more characters replaces the stored one and enables Paste; a
        // shorter result keeps the previous record.
        if (record.size() >= 2) {
            sCopyRecord = record;
            setButtonsEnabled({PasteButton}, true);
        }
    } else {
        // Pastes the last record stored by a copy, which is empty if nothing was copied yet.
        handOffs.pasteProperties(*c, s, sCopyRecord);
    }
}

// A hidden map is shown again as it was; a closed one is released.
void frmAddIn::showMap(const QString &s)
{
    auto *map = dynamic_cast<MapWindow *>(held.mfrmMap.get());
    // A hidden map is re-shown as it was, without calling Display again.
    if (addin::bMapHidden && map) {
        addin::bMapHidden = false;
        map->showAgain();
    } else {
        addin::bMapHidden = false;
        if (!map) {
            held.mfrmMap = handOffs.makeMap();
            map = dynamic_cast<MapWindow *>(held.mfrmMap.get());
        }
        if (!map)
            vb::raiseError(91);
        mapProject = &VBInstance->activeProject();
        map->Display(mapProject->VBComponents(), s, lblSub.Caption());
    }
    // The flag was cleared before showing, so it is true here only if it was set again while the
    // map was up; otherwise the map is unloaded and released.
    if (!addin::bMapHidden) {
        map->unloadWindow();
        held.mfrmMap.reset();
        return;
    }
    QString word = map->sSearch();
    // The map marks the search scope with a leading Chr(2) or Chr(3).
    if (!word.isEmpty() && (word.at(0) == QChar(2) || word.at(0) == QChar(3)))
        word.remove(0, 1);
    // A search word the map hands back is moved into the search box and then cleared in the map;
    // words under two characters are ignored.
    if (word.size() >= 2) {
        cmbSearch.setText(word);
        cmbSearch.SetFocus();
        map->clearSearch();
    }
}

} // namespace navigator
