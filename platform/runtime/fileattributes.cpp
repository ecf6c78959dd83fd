#include "fileattributes.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vb {
namespace {

// The names in a list as listxattr gives it: each ended by a NUL.
std::vector<QByteArray> namesIn(const QByteArray &list)
{
    std::vector<QByteArray> names;
    for (const QByteArray &name : list.split('\0')) {
        if (!name.isEmpty())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Reads a size-first list or value: `read(buffer, size)` as the xattr calls answer.
template <typename Read>
std::optional<QByteArray> sized(Read read)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        if (size == 0)
            return QByteArray();
        QByteArray bytes(size, '\0');
        const ssize_t got = read(bytes.data(), size_t(bytes.size()));
        if (got >= 0) {
            bytes.truncate(got);
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::vector<std::pair<QByteArray, QByteArray>>> extendedOf(int fd)
{
    const auto list = sized([fd](char *b, size_t n) { return ::flistxattr(fd, b, n); });
    if (!list)
        return errno == ENOTSUP ? std::make_optional(std::vector<std::pair<QByteArray, QByteArray>>{}) : std::nullopt;
    std::vector<std::pair<QByteArray, QByteArray>> extended;
    for (const QByteArray &name : namesIn(*list)) {
        const auto value = sized([fd, &name](char *b, size_t n) { return ::fgetxattr(fd, name.constData(), b, n); });
        if (!value)
            return std::nullopt;
        extended.emplace_back(name, *value);
    }
    return extended;
}

std::optional<std::vector<std::pair<QByteArray, QByteArray>>> extendedOf(const QByteArray &path)
{
    const auto list = sized([&path](char *b, size_t n) { return ::llistxattr(path.constData(), b, n); });
    if (!list)
        return errno == ENOTSUP ? std::make_optional(std::vector<std::pair<QByteArray, QByteArray>>{}) : std::nullopt;
    std::vector<std::pair<QByteArray, QByteArray>> extended;
    for (const QByteArray &name : namesIn(*list)) {
        const auto value = sized([&](char *b, size_t n) { return ::lgetxattr(path.constData(), name.constData(), b, n); });
        if (!value)
            return std::nullopt;
        extended.emplace_back(name, *value);
    }
    return extended;
}

std::optional<FileAttributes> attributesOf(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    auto extended = extendedOf(fd);
    if (!extended)
        return std::nullopt;
    return FileAttributes{info.st_uid, info.st_gid, mode_t(info.st_mode & 07777), std::move(*extended)};
}

// Whether the file's extended attributes were changed.
bool giveExtended(int fd, const std::vector<std::pair<QByteArray, QByteArray>> &to)
{
    bool changed = !to.empty();
    if (const auto had = extendedOf(fd)) {
        for (const auto &[name, value] : *had) {
            const bool kept = std::any_of(to.begin(), to.end(), [&](const auto &a) { return a.first == name; });
            if (!kept)
                changed = ::fremovexattr(fd, name.constData()) == 0 || changed;
        }
    }
    for (const auto &[name, value] : to)
        ::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0);
    return changed;
}

} // namespace

std::optional<FileAttributes> attributesOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return std::nullopt;
    auto extended = extendedOf(native);
    if (!extended)
        return std::nullopt;
    return FileAttributes{info.st_uid, info.st_gid, mode_t(info.st_mode & 07777), std::move(*extended)};
}

bool giveAttributes(int fd, const FileAttributes &to)
{
    // The owner first: a change of owner clears the set-user and set-group bits.
    if (::fchown(fd, to.owner, to.group) != 0)
        return false;
    ::fchmod(fd, to.mode);
    // An access ACL taken away or given sets the group bits anew.
    if (giveExtended(fd, to.extended))
        ::fchmod(fd, to.mode);
    return attributesOf(fd) == to;
}

int writeRefusal(const QString &path, bool folder)
{
    // With no set-user or set-group program around, the plain check is the kernel's own
    // (ACLs included); AT_EACCESS asks with the effective ids otherwise.
    static const int flags = ::geteuid() == ::getuid() && ::getegid() == ::getgid() ? 0 : AT_EACCESS;
    const int wanted = folder ? W_OK | X_OK : W_OK;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), wanted, flags) == 0 ? 0 : errno;
}

} // namespace vb
