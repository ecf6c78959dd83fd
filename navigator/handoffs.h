#pragma once
// What the navigator hands over to windows of other modules: the code tools,
// the wizard chooser and runner, the workshop and the project map. Each
// member is filled with the real window by default (frmaddin_handoffs.cpp);
// tests put stand-ins in any of them.
#include <navigator/heldwindows.h>

#include <QString>

#include <functional>
#include <memory>

namespace vbide {
class VBE;
class VBComponent;
class VBComponents;
} // namespace vbide

namespace navigator {

// The project map window: Display opens it modally; it may hide itself
// (setting addin::bMapHidden) instead of unloading, and is then shown again
// with showAgain. sSearch holds a word the user asked the navigator to find.
class MapWindow : public HeldWindow {
public:
    virtual void Display(vbide::VBComponents &vcs, const QString &mdl, const QString &strfun) = 0;
    virtual void showAgain() = 0;
    virtual QString sSearch() const = 0;
    virtual void clearSearch() = 0;
};

struct ToolHandOffs {
    // Quick declarations; addin::bGoNewProc is set after it when the caret
    // went to a new procedure.
    std::function<void(long &curNum, vbide::VBE *vbe)> declareVar;
    // Project notes; bVis comes back False after a jump to a note's line.
    std::function<void(vbide::VBE *vbe, bool &bVis)> showNotes;
    // Copy dialog for a component (its name written into txtName first); the
    // copy record, shorter than 2 characters when nothing was taken.
    std::function<QString(vbide::VBComponent &component, const QString &name)> copyProperties;
    // Paste dialog for a component with the pending paste source.
    std::function<void(vbide::VBComponent &component, const QString &name, QString &sCopy)> pasteProperties;
    // Creates the project map window.
    std::function<std::unique_ptr<MapWindow>()> makeMap;

    // The wizard chooser: the chosen line, "" when none was chosen.
    std::function<QString()> chooseWizard;
    // The wizard pop-up list for a word: the chosen entry or "".
    std::function<QString(const QString &wrd)> chooseWizardPopUp;
    // Runs a wizard by its key: "Good thing", a "MENU{" text or "".
    std::function<QString(const QString &key, vbide::VBE *vbe)> executeWizard;
    // The workshop window: open (modeless), and whether it is open.
    std::function<void(vbide::VBE *vbe)> openWorkshop;
    std::function<bool()> workshopOpen;

    // The About box and the information page, modal.
    std::function<void()> showAbout;
    std::function<void()> showInfoPage;
    // Opens a file with the desktop's default handler; false when it could not.
    std::function<bool(const QString &path)> openDocument;
};

} // namespace navigator
