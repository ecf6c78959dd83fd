#pragma once
// The window's wait while another program saves a file this save writes: after a moment a
// box says that the save waits and for which file, with Cancel; the windows keep painting
// meanwhile and take no input but the box's. Installed for the save's lifetime.
#include <save/filelocks.h>

#include <QString>

#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace vbide {

class SaveWait : public vb::LockWaiter {
public:
    // say: a line for the window's status bar.
    SaveWait(QWidget *window, std::function<void(const QString &)> say);
    ~SaveWait() override;
    SaveWait(const SaveWait &) = delete;
    SaveWait &operator=(const SaveWait &) = delete;

    bool waiting(const QString &file, std::chrono::milliseconds waited) override;
    void taken() override;

    // Cancel was chosen while the save waited for `file()`.
    bool cancelled() const { return m_cancelled; }
    const QString &file() const { return m_file; }

private:
    void showBox();

    QWidget *m_window;
    std::function<void(const QString &)> m_say;
    std::unique_ptr<QProgressDialog> m_box;
    QString m_file;
    bool m_cancelled = false;
    vb::ScopedLockWaiter m_installed{*this};
};

} // namespace vbide
