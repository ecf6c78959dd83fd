#pragma once
// A folder that every file the run-time writes, and every file a script
// names, must lie in while a sandbox is active: runs of untrusted scripts
// (fuzzing, tests) use one; the application never does. A path is judged as
// the system would open it: links and ".." are followed before it is
// compared, so neither leads out.
#include <QString>

#include <memory>

class QTemporaryDir;

namespace vb {

class FileSandbox {
public:
    // A new temporary folder, removed with the sandbox.
    FileSandbox();
    // An existing folder, left as it is afterwards.
    explicit FileSandbox(const QString &root);
    ~FileSandbox();
    FileSandbox(const FileSandbox &) = delete;
    FileSandbox &operator=(const FileSandbox &) = delete;

    // The folder, links resolved.
    const QString &root() const { return m_root; }
    bool contains(const QString &path) const;
    // Empties the folder (a fresh start for the next run).
    void clear() const;

    // The innermost sandbox alive; none in the application.
    static const FileSandbox *active();

private:
    void activate(const QString &root);

    std::unique_ptr<QTemporaryDir> m_own;
    QString m_root;
    const FileSandbox *m_outer = nullptr;
};

// True without a sandbox, else whether the path lies in it.
bool pathAllowed(const QString &path);
// Raises 75 ("Path/File access error") for a path outside an active sandbox.
void checkPathAllowed(const QString &path);

} // namespace vb
