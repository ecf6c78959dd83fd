#pragma once
// Connect: the add-in's entry class. The IDE creates one per loading and
// calls its connection events. It puts the "Tolvan" button on the "Standard"
// bar and the "&Tolvan" item in the "Add-Ins" menu, hooks their clicks and the
// IDE's EnterRunMode, creates the navigator window on first use and remembers
// in "DisplayOnConnect" whether it was shown during this connection.
//
// The button face is cosmetic: a missing or unreadable "Tolvan.bmp" leaves a
// button without a face that still works. Each control is hooked on its own,
// and every control added is deleted at disconnection. The face goes through
// the clipboard; the user's clipboard text is put back afterwards.
#include <vbide/addin.h>
#include <vbide/commandbars.h>
#include <vbide/events.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace vbide {
class VBE;
class VBProject;
}

namespace navigator {
class frmAddIn;
}

namespace addin {

class Connect : public QObject, public vbide::AddIn {
    Q_OBJECT
public:
    Connect();
    ~Connect() override;

    // Set by Show, cleared by Hide and once saved at disconnection.
    bool FormDisplayed = false;
    vbide::VBE *VBInstance = nullptr;
    // Click events of the "Standard" bar button.
    QPointer<vbide::CommandBarEvents> MenuHandler;
    // Click events of the "Add-Ins" menu item.
    QPointer<vbide::CommandBarEvents> MenuHand;
    QPointer<vbide::VBBuildEvents> mStart;

    void Hide();
    // Creates the navigator on first use and shows it; bMenu (the menu item)
    // goes through its Display, which pops up the quick menu from the second use.
    void Show(bool bMenu);
    vbide::CommandBarControl *AddToAddInCommandBar(const QString &sCaption);
    vbide::CommandBarControl *AddToAddInMenu(const QString &sCaption);

    void AddinInstance_OnConnection(vbide::VBE &Application, int ConnectMode);
    void AddinInstance_OnDisconnection(int RemoveMode);
    void AddinInstance_OnStartupComplete() {}
    void AddinInstance_OnAddInsUpdate() {}

    // The navigator window while it exists (for the host and tests).
    navigator::frmAddIn *navigatorWindow() const { return mNavWindow.get(); }
    vbide::CommandBarControl *barButton() const { return mBarButton; }
    vbide::CommandBarControl *menuItem() const { return mMenuItem; }

    // vbide::AddIn
    void OnConnection(vbide::VBE &vbe, int connectMode) override;
    void OnDisconnection(int removeMode) override;
    void OnStartupComplete() override { AddinInstance_OnStartupComplete(); }

private:
    void MenuHand_Click(vbide::CommandBarControl *control, bool &handled, bool &cancelDefault);
    void MenuHandler_Click(vbide::CommandBarControl *control, bool &handled, bool &cancelDefault);
    void mStart_EnterRunMode();
    void projectsReplaced();
    void projectRemoved(vbide::VBProject *project);
    void hookEvents();
    void deleteControls();

    QPointer<vbide::CommandBarControl> mBarButton;
    QPointer<vbide::CommandBarControl> mMenuItem;
    std::unique_ptr<navigator::frmAddIn> mNavWindow;
};

// The registration record the host reads (display name, description, load behaviour).
struct Registration {
    QString progId;
    QString displayName;
    QString description;
    int loadBehavior = 0;
};
Registration registration();

} // namespace addin
