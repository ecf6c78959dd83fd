#include "connect.h"

#include <navigator/frmaddin.h>

#include <forms/picture.h>
#include <forms/twips.h>
#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/settings.h>
#include <runtime/vberror.h>
#include <vbide/commandbars.h>
#include <vbide/events.h>
#include <vbide/vbe.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace addin {

namespace {

const QString SettingsSection = QStringLiteral("Settings");
const QString DisplayOnConnect = QStringLiteral("DisplayOnConnect");

// Clipboard.SetData for a picture; the run-time stand-in carries text only.
void setClipboardPicture(const QImage &picture)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture);
}

// The face is cosmetic: a missing picture or a failed paste leaves the button without one.
void pasteFace(vbide::CommandBarControl &control)
{
    try {
        vb::Clipboard::TextKeeper keeper;
        vb::Clipboard::Clear();
        const forms::Picture face = forms::LoadPicture(vb::App::Path() + QStringLiteral("\\Tolvan.bmp"));
        setClipboardPicture(face.pixmap().toImage());
        control.PasteFace();
    } catch (const vb::VbError &) {
    }
}

void deleteControl(QPointer<vbide::CommandBarControl> &control)
{
    try {
        if (control)
            control->Delete();
    } catch (const vb::VbError &) {
    }
    control = nullptr;
}

} // namespace

Connect::Connect() = default;

Connect::~Connect() = default;

void Connect::OnConnection(vbide::VBE &vbe, int connectMode)
{
    AddinInstance_OnConnection(vbe, connectMode);
}

void Connect::OnDisconnection(int removeMode)
{
    AddinInstance_OnDisconnection(removeMode);
}

void Connect::AddinInstance_OnConnection(vbide::VBE &Application, int ConnectMode)
{
    try {
        VBInstance = &Application;
        if (ConnectMode != vbide::ConnectExternal) {
            mBarButton = AddToAddInCommandBar(QStringLiteral("Tolvan"));
            mMenuItem = AddToAddInMenu(QStringLiteral("&Tolvan"));
            hookEvents();
        } else {
            Show(false);
        }
        if (ConnectMode == vbide::ConnectAfterStartup
            && vb::GetSetting(vb::App::Title(), SettingsSection, DisplayOnConnect, QStringLiteral("0"))
                   == QStringLiteral("1"))
            Show(false);
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description(), vb::vbOKOnly);
    }
}

// Each control is hooked on its own: a control that could not be added is skipped.
void Connect::hookEvents()
{
    vbide::Events &events = VBInstance->Events();
    if (mBarButton) {
        MenuHandler = events.CommandBarEvents(mBarButton);
        connect(MenuHandler, &vbide::CommandBarEvents::Click, this, &Connect::MenuHandler_Click,
                Qt::UniqueConnection);
    }
    if (mMenuItem) {
        MenuHand = events.CommandBarEvents(mMenuItem);
        connect(MenuHand, &vbide::CommandBarEvents::Click, this, &Connect::MenuHand_Click,
                Qt::UniqueConnection);
    }
    mStart = events.VBBuildEvents();
    connect(mStart, &vbide::VBBuildEvents::EnterRunMode, this, &Connect::mStart_EnterRunMode,
            Qt::UniqueConnection);
    connect(VBInstance, &vbide::VBE::projectsChanged, this, &Connect::projectsReplaced, Qt::UniqueConnection);
    connect(&VBInstance->VBProjects(), &vbide::VBProjects::itemRemoved, this, &Connect::projectRemoved,
            Qt::UniqueConnection);
}

// The IDE opened other projects: the navigator must not go on showing the old ones.
void Connect::projectsReplaced()
{
    if (mNavWindow)
        mNavWindow->projectsReplaced();
}

// What the navigator listed of a removed project goes with it.
void Connect::projectRemoved(vbide::VBProject *project)
{
    if (mNavWindow)
        mNavWindow->projectRemoved(project);
}

void Connect::AddinInstance_OnDisconnection(int)
{
    deleteControls();
    try {
        vb::SaveSetting(vb::App::Title(), SettingsSection, DisplayOnConnect,
                        FormDisplayed ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const vb::VbError &e) {
        // Said as a notes or library write says it; the IDE closes all the same. Settings
        // that cannot be read were said at the start, and are left as they are.
        if (vb::settingsReadProblem(vb::App::Title()).isEmpty())
                vb::MsgBox(QStringLiteral("Tolvan's settings, saved as it closes (whether the navigator opens at the next "
                                      "start): ")
                           + e.description(),
                       vb::vbExclamation);
    }
    FormDisplayed = false;
    if (mNavWindow) {
        try {
            mNavWindow->Unload();
        } catch (const vb::VbError &) {
        }
        mNavWindow.reset();
    }
}

void Connect::deleteControls()
{
    if (MenuHandler)
        MenuHandler->disconnect(this);
    if (MenuHand)
        MenuHand->disconnect(this);
    if (mStart)
        mStart->disconnect(this);
    if (VBInstance) {
        QObject::disconnect(VBInstance, &vbide::VBE::projectsChanged, this, &Connect::projectsReplaced);
        QObject::disconnect(&VBInstance->VBProjects(), &vbide::VBProjects::itemRemoved, this,
                            &Connect::projectRemoved);
    }
    deleteControl(mBarButton);
    deleteControl(mMenuItem);
}

void Connect::MenuHand_Click(vbide::CommandBarControl *, bool &, bool &)
{
    Show(true);
}

void Connect::MenuHandler_Click(vbide::CommandBarControl *, bool &, bool &)
{
    Show(false);
}

// Only a navigator shown in this connection is minimised; reading the state
// of one the user closed loads it again, hidden, as the form object does.
void Connect::mStart_EnterRunMode()
{
    if (!FormDisplayed || !mNavWindow)
        return;
    try {
        if (mNavWindow->WindowState() != forms::vbMinimized)
            mNavWindow->setWindowState(forms::vbMinimized);
    } catch (const vb::VbError &) {
    }
}

void Connect::Show(bool bMenu)
{
    if (!mNavWindow)
        mNavWindow = std::make_unique<navigator::frmAddIn>();
    mNavWindow->VBInstance = VBInstance;
    mNavWindow->Connect = this;
    FormDisplayed = true;
    // Run mode minimised it; showing it brings it back.
    if (mNavWindow->isLoaded() && mNavWindow->WindowState() == forms::vbMinimized)
        mNavWindow->setWindowState(forms::vbNormal);
    if (bMenu)
        mNavWindow->Display();
    else
        mNavWindow->Show(forms::vbModeless);
}

void Connect::Hide()
{
    FormDisplayed = false;
    try {
        if (mNavWindow)
            mNavWindow->Hide();
    } catch (const vb::VbError &) {
    }
}

vbide::CommandBarControl *Connect::AddToAddInCommandBar(const QString &sCaption)
{
    vbide::CommandBarControl *control = nullptr;
    try {
        vbide::CommandBar *bar = VBInstance->CommandBars().Item(QStringLiteral("Standard"));
        vbide::CommandBarControls &controls = bar->Controls();
        control = controls.Add(vbide::ControlType::Button, controls.Count());
        control->setVisible(true);
        control->setState(vbide::ButtonState::Up);
        control->setStyle(vbide::ButtonStyle::Icon);
        pasteFace(*control);
        control->setCaption(sCaption);
    } catch (const vb::VbError &) {
    }
    return control;
}

vbide::CommandBarControl *Connect::AddToAddInMenu(const QString &sCaption)
{
    vbide::CommandBarControl *control = nullptr;
    try {
        vbide::CommandBar *bar = VBInstance->CommandBars().Item(QStringLiteral("Add-Ins"));
        control = bar->Controls().Add(vbide::ControlType::Button);
        control->setCaption(sCaption);
    } catch (const vb::VbError &) {
    }
    return control;
}

Registration registration()
{
    return {QStringLiteral("Tolvan.Connect"), QStringLiteral("Tolvan"),
            QStringLiteral("Tolvan is a powerful project explorer with colour code analysis."), 5};
}

} // namespace addin
