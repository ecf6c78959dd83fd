#pragma once
// The dialog side of one runner: the script dialog form, the named form
// store, the multi-line text map, the waiting double-click event and the
// page-build state that FORM{ lines fill and the page cycle reads.
#include "clsevent.h"
#include "frmdlg.h"

#include <QString>

#include <memory>

namespace workshop {

// Page-build state of one RunScript call (twips).
struct PageBuild {
    double x = 100;            // current X
    double y = 100;            // current Y
    double rowTop = 100;       // top of the row of the last control
    bool captionAbove = false; // the last box has its caption above it; reset with each page
    long pageColor = 0;
    double contentBottom = 100;
    double pageWidth = 0;
    QString helpText;
    bool insideHelp = false;
    QString mustChange;        // required-input list: NAME Chr(2) each
    QString registry;          // control registry: KIND.NAME| each
    int nameCounter = 0;       // automatic names: counter & "Lbl" / "Shp"
    bool nextGiven = false;
    bool previousGiven = false;
    bool showMode = false;
    int pageCounter = 0;
    int highestPage = 0;
    int targetPage = 0;
    // Element counters: per run, except tbx (per page).
    int btnCount = 0, achkCount = 0, arbtnCount = 0, arCmbCount = 0, lblRefCount = 0, m_lstCount = 0;
    int tbxCount = 0;
    int firstArbtnOfPage = -1; // the first arbtn element loaded for the current page
};

struct DialogSession {
    frmDlg dlg;
    QString sForms;   // named forms: Chr(1) NAME Chr(1) block Chr(2)
    QString sTextMap; // "|" NAME "=" tbx index "|" per multi-line text box
    QString sLock;    // the double-click event waiting for the running one
    PageBuild page;
    std::unique_ptr<ClsEvent> mBtn; // the shown page's relay

    // The start of a normal run: no stored forms, counters from 0.
    void reset()
    {
        dlg.Unload();
        sForms.clear();
        sTextMap.clear();
        sLock.clear();
        page = PageBuild();
    }
};

} // namespace workshop
