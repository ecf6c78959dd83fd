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

using Extended = std::vector<std::pair<QByteArray, QByteArray>>;

// Every extended attribute, as `list(buffer, size)` and `get(name, buffer, size)` give
// them; none where the file system keeps none.
template <typename List, typename Get>
std::optional<Extended> extendedFrom(List list, Get get)
{
    const auto names = sized(list);
    if (!names)
        return errno == ENOTSUP ? std::make_optional(Extended{}) : std::nullopt;
    Extended extended;
    for (const QByteArray &name : namesIn(*names)) {
        const auto value = sized([&](char *b, size_t n) { return get(name.constData(), b, n); });
        if (!value)
            return std::nullopt;
        extended.emplace_back(name, *value);
    }
    return extended;
}

std::optional<Extended> extendedOf(int fd)
{
    return extendedFrom([fd](char *b, size_t n) { return ::flistxattr(fd, b, n); },
                        [fd](const char *name, char *b, size_t n) { return ::fgetxattr(fd, name, b, n); });
}

std::optional<Extended> extendedOf(const QByteArray &path)
{
    return extendedFrom([&path](char *b, size_t n) { return ::llistxattr(path.constData(), b, n); },
                        [&path](const char *name, char *b, size_t n) { return ::lgetxattr(path.constData(), name, b, n); });
}

std::optional<FileAttributes> attributesWith(const struct stat &info, std::optional<Extended> extended)
{
    if (!extended)
        return std::nullopt;
    return FileAttributes{info.st_uid, info.st_gid, mode_t(info.st_mode & 07777), std::move(*extended)};
}

std::optional<FileAttributes> attributesOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? attributesWith(info, extendedOf(fd)) : std::nullopt;
}

// Whether the file's extended attributes were changed.
bool giveExtended(int fd, const Extended &to)
{
    bool changed = !to.empty();
    if (const auto had = extendedOf(fd)) {
        for (const auto &attribute : *had) {
            const QByteArray &name = attribute.first;
            const bool kept = std::any_of(to.begin(), to.end(), [&name](const auto &a) { return a.first == name; });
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
    return ::lstat(native.constData(), &info) == 0 ? attributesWith(info, extendedOf(native)) : std::nullopt;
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
