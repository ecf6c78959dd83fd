#pragma once
// What a file carries besides its bytes: owner, group, mode and extended attributes
// (ACLs among them), and whether this user may write a file or a folder.
#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>
#include <utility>
#include <vector>

namespace vb {

struct FileAttributes {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // the permission bits with set-user, set-group and sticky
    std::vector<std::pair<QByteArray, QByteArray>> extended; // by name
    friend bool operator==(const FileAttributes &, const FileAttributes &) = default;
};

// The attributes of the file a native path names (a link itself is not followed);
// nothing when they cannot be read.
std::optional<FileAttributes> attributesOf(const QString &path);
// Gives the open file every attribute, taking away extended attributes it has and `to`
// has not (an ACL the folder handed down). True when the file holds exactly `to` after;
// the owner and group are given first, and the mode only when they could be: a file
// that cannot be given the owner's group keeps the mode it was made with.
bool giveAttributes(int fd, const FileAttributes &to);

// The OS's reason this user may not write the file or folder (EACCES, EPERM for an
// immutable one, EROFS), 0 when it may; a folder also needs the right to enter it.
int writeRefusal(const QString &path, bool folder = false);

} // namespace vb
