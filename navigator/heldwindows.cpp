#include "heldwindows.h"

#include <QCoreApplication>
#include <QTimer>
#include <runtime/vberror.h>

namespace navigator {

using vb::ignoringErrors;

HeldWindows::HeldWindows() : m_alive(std::make_shared<bool>(true)) {}

HeldWindows::~HeldWindows()
{
    *m_alive = false;
}

void HeldWindows::unloadAll()
{
    for (HeldWindow *w : {mfrmMap.get(), mfrmPaste.get(), mfrmEdit.get(), frmLib, frmDlg, mfrmNote.get()})
        if (w)
            ignoringErrors([w] { w->stopWork(); });
    for (auto *slot : {&mfrmMap, &mfrmPaste, &mfrmEdit}) {
        if (*slot)
            ignoringErrors([slot] { (*slot)->unloadWindow(); });
        release(*slot);
    }
    for (HeldWindow *w : {frmLib, frmDlg})
        if (w)
            ignoringErrors([w] { w->unloadWindow(); });
    if (mfrmNote)
        ignoringErrors([this] { mfrmNote->unloadWindow(); });
    release(mfrmNote);
}

void HeldWindows::unloadMap()
{
    if (mfrmMap)
        ignoringErrors([this] { mfrmMap->unloadWindow(); });
    release(mfrmMap);
}

void HeldWindows::release(std::unique_ptr<HeldWindow> &window)
{
    if (!window)
        return;
    m_released.push_back(std::move(window));
    if (m_releasePending)
        return;
    m_releasePending = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        m_releasePending = false;
        m_released.clear();
    });
}

} // namespace navigator
