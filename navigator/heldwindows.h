#pragma once
// The tool windows the navigator holds and closes when it closes: the map,
// paste, copy and notes windows it opened, the workshop window and the script
// dialog. Their kinds live in their own modules; the navigator only tells them
// to stop running work and unloads them, whether or not they were ever opened.
#include <memory>
#include <vector>

namespace navigator {

class HeldWindow {
public:
    virtual ~HeldWindow() = default;
    // Running work of the window (a script, a search) is told to stop.
    virtual void stopWork() {}
    virtual void unloadWindow() = 0;
};

class HeldWindows {
public:
    HeldWindows();
    ~HeldWindows();
    HeldWindows(const HeldWindows &) = delete;
    HeldWindows &operator=(const HeldWindows &) = delete;

    // Windows the navigator opens itself; released once unloaded.
    std::unique_ptr<HeldWindow> mfrmMap, mfrmPaste, mfrmEdit, mfrmNote;
    // The workshop window and the script dialog live on; they are only unloaded.
    HeldWindow *frmLib = nullptr;
    HeldWindow *frmDlg = nullptr;

    // Stops every window's work, then unloads map, paste, copy, workshop, script
    // dialog and notes, in that order, ignoring failures. The released objects
    // are destroyed later from the event loop, as their code may be on the stack.
    void unloadAll();
    // Unloads and releases the map window, hidden or not.
    void unloadMap();

private:
    void release(std::unique_ptr<HeldWindow> &window);
    std::vector<std::unique_ptr<HeldWindow>> m_released;
    bool m_releasePending = false;
    std::shared_ptr<bool> m_alive;
};

} // namespace navigator
