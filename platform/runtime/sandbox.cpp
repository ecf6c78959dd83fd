#include "sandbox.h"

#include "paths.h"
#include "vberror.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vb {

namespace {

const FileSandbox *g_active = nullptr;

QString parentOf(const QString &path)
{
    const qsizetype sep = path.lastIndexOf(u'/');
    return sep <= 0 ? QStringLiteral("/") : path.left(sep);
}

// Where the system would put the path: its parts matched as the run-time
// matches them (case-insensitively), the deepest part that exists (a link
// counts, whether it leads anywhere or not) resolved by the system, and the
// parts after it, which hold no links, cleaned. "" for a link that leads
// nowhere, as what it would create cannot be told.
QString systemPath(const QString &path)
{
    QString head = resolvePath(path);
    if (!head.startsWith(u'/'))
        head = QDir::currentPath() + u'/' + head;
    while (head.size() > 1 && head.endsWith(u'/'))
        head.chop(1);
    QString tail;
    while (head != u'/') {
        const QFileInfo info(head);
        if (info.exists() || info.isSymLink())
            break;
        const qsizetype sep = head.lastIndexOf(u'/');
        tail = head.mid(sep + 1) + (tail.isEmpty() ? QString() : u'/' + tail);
        head = parentOf(head);
    }
    const QString canonical = QFileInfo(head).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    return tail.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + tail);
}

} // namespace

FileSandbox::FileSandbox() : m_own(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tolvan-sandbox-XXXXXX")))
{
    if (!m_own->isValid())
        raiseError(75, errorText(75) + QStringLiteral(": cannot make a sandbox folder (") + m_own->errorString() + u')');
    activate(m_own->path());
}

FileSandbox::FileSandbox(const QString &root) { activate(root); }

void FileSandbox::activate(const QString &root)
{
    m_root = QFileInfo(root).canonicalFilePath();
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir())
        raiseError(76, errorText(76) + QStringLiteral(": no sandbox folder \"") + root + u'"');
    m_outer = g_active;
    g_active = this;
}

FileSandbox::~FileSandbox()
{
    if (g_active == this)
        g_active = m_outer;
}

bool FileSandbox::contains(const QString &path) const
{
    const QString where = systemPath(path);
    return !where.isEmpty() && (where == m_root || where.startsWith(m_root + u'/'));
}

void FileSandbox::clear() const
{
    QDir dir(m_root);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

const FileSandbox *FileSandbox::active() { return g_active; }

bool pathAllowed(const QString &path) { return !g_active || g_active->contains(path); }

void checkPathAllowed(const QString &path)
{
    if (!pathAllowed(path))
        raiseError(75, errorText(75) + QStringLiteral(": \"") + path + QStringLiteral("\" lies outside the sandbox folder"));
}

} // namespace vb
