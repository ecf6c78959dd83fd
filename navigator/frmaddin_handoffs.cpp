// The real windows behind the navigator's hand-offs: the code tools, the
// wizard chooser, pop-up list and runner, the workshop, the About box and the
// information page, the copy and paste dialogs and the project map.
#include "frmaddin.h"

#include <navigator/frmabout.h>
#include <navigator/frmquick.h>

#include <map/frmmap.h>
#include <tools/frmdeclvar.h>
#include <tools/frmedit.h>
#include <tools/frmnote.h>
#include <tools/frmpaste.h>
#include <workshop/frmdbsearch.h>
#include <workshop/frmlib.h>
#include <workshop/frmresult.h>

#include <forms/twips.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>

#include <QDesktopServices>
#include <QUrl>

namespace navigator {

namespace {

class HeldWorkshop : public HeldWindow {
public:
    explicit HeldWorkshop(workshop::frmLib &lib) : m_lib(lib) {}
    void stopWork() override { m_lib.StopMe(); }
    void unloadWindow() override { m_lib.Unload(); }

private:
    workshop::frmLib &m_lib;
};

class HeldMap : public MapWindow {
public:
    void Display(vbide::VBComponents &vcs, const QString &mdl, const QString &strfun) override
    {
        m_map.Display(vcs, mdl, strfun);
    }
    void showAgain() override { m_map.Show(forms::vbModal); }
    QString sSearch() const override { return m_map.sSearch; }
    void clearSearch() override { m_map.sSearch.clear(); }
    void unloadWindow() override { m_map.Unload(); }

private:
    map::frmMap m_map;
};

QString chooseWizardInChooser(forms::Form *owner)
{
    workshop::frmResult chooser;
    QString choice;
    try {
        if (chooser.StartTemplate(QStringLiteral("Choose Wizard for executing"), QStringLiteral("Start Wizard"), owner) &&
            chooser.lstTempl.ListCount() > 0)
            choice = chooser.lstTempl.List(chooser.lstTempl.ListIndex());
    } catch (const vb::VbError &e) {
        // Unloaded below in any case, so its chooser layout never outlives it.
        vb::MsgBox(e.description(), vb::vbExclamation);
    }
    chooser.Unload();
    return choice;
}

} // namespace

workshop::frmLib &frmAddIn::workshopWindow()
{
    if (!m_workshop) {
        m_workshop = std::make_unique<workshop::frmLib>();
        m_workshop->showPaletteViewer = [] {
            frmQuick quick;
            quick.QBColorView();
            quick.Unload();
        };
        m_workshop->openLink = [this](const QString &target) { handOffs.openDocument(target); };
        m_workshopHeld = std::make_unique<HeldWorkshop>(*m_workshop);
        held.frmLib = m_workshopHeld.get();
    }
    return *m_workshop;
}

bool frmAddIn::closeWorkshop()
{
    if (!m_workshop || !m_workshop->isLoaded() || !m_workshop->inEditMode())
        return true;
    m_workshop->Unload(forms::vbFormControlMenu);
    return !(m_workshop->isLoaded() && m_workshop->inEditMode());
}

void frmAddIn::setDefaultHandOffs()
{
    handOffs.declareVar = [](long &curNum, vbide::VBE *vbe) {
        tools::frmDeclVar dialog;
        dialog.DeclareVar(curNum, vbe);
        dialog.Unload();
    };
    handOffs.showNotes = [](vbide::VBE *vbe, bool &bVis) {
        tools::frmNote notes;
        notes.Display(vbe, bVis);
        notes.Unload();
    };
    handOffs.copyProperties = [](vbide::VBComponent &component, const QString &name) {
        tools::frmEdit edit;
        edit.txtName.setText(name);
        edit.Display(&component);
        const QString record = edit.strResult;
        edit.Unload();
        return record;
    };
    handOffs.pasteProperties = [](vbide::VBComponent &component, const QString &name, QString &sCopy) {
        tools::frmPaste paste;
        paste.txtName.setText(name);
        paste.Display(&component, sCopy);
        paste.Unload();
    };
    handOffs.makeMap = []() -> std::unique_ptr<MapWindow> { return std::make_unique<HeldMap>(); };
    handOffs.chooseWizard = [this] { return chooseWizardInChooser(this); };
    handOffs.chooseWizardPopUp = [](const QString &wrd) {
        workshop::frmDBSearch list;
        const QString choice = list.Display(wrd);
        list.Unload();
        return choice;
    };
    handOffs.executeWizard = [this](const QString &key, vbide::VBE *vbe) {
        workshop::frmLib &lib = workshopWindow();
        const QString result = lib.Execute(key, vbe);
        lib.Unload();
        return result;
    };
    handOffs.openWorkshop = [this](vbide::VBE *vbe) { workshopWindow().Display(vbe); };
    handOffs.workshopOpen = [this] { return m_workshop && m_workshop->iBone >= 1; };
    handOffs.showAbout = [] {
        frmAbout about;
        about.Show(forms::vbModal);
        about.Unload();
    };
    handOffs.showInfoPage = [] {
        frmQuick quick;
        quick.WhoIam(QString());
        quick.Unload();
    };
    handOffs.openDocument = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromUserInput(path));
    };
}

} // namespace navigator
