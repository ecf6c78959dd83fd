#pragma once
// One file of a batch write (atomicwrite.h) as its record names it, and the steps that
// take it to its new text or back to its old one. Each step looks at what the names hold
// now (by inode, or by bytes for a file written in place) before it acts, so the same
// steps go on with a batch that a kill or a power loss cut off at any point, and never
// touch a file that another program wrote since.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <optional>

namespace vb {

struct FileWriteCalls;

enum class EntryKind {
    Replace, // a new file takes the original's name
    Create,  // a file new to its folder
    InPlace, // the text goes into the original itself (other hard links, or attributes or a
             // folder that a new file could not have)
};

struct BatchEntry {
    EntryKind kind = EntryKind::Replace;
    QString target;
    ino_t old = 0;     // the original's inode
    QString fresh;     // the new bytes; after a swap, the original
    ino_t freshId = 0; // the new bytes' inode
    QString aside;     // Replace: the original linked or moved aside on a file system that
                       // cannot swap names; InPlace: a copy of its bytes
    ino_t asideId = 0; // InPlace: the copy's inode
    QByteArray freshSum; // the new bytes' size and hash (contentSum)
    QByteArray asideSum; // InPlace: the copy's size and hash
    QByteArray oldSum;   // the original's size and hash (not for Create): an undo puts back
                         // only a file that holds these bytes
};

// A file's size and hash, as a record keeps it: a file the batch made is removed only
// while it holds exactly the bytes written to it.
QByteArray contentSum(const QByteArray &bytes);
// What a record keeps as the old sum of a symbolic link a write replaces: the sum of the
// path it leads to, marked as a link's; "" when the name holds no link.
QByteArray linkSum(const QString &path);

enum class Holding {
    Old,
    New,
    Between, // a swap half done, or text half written in place
    Changed, // what no step of this batch leaves: another program changed it
};

Holding holding(const BatchEntry &e);

// Called with the entry once an aside name is chosen, before the original goes there;
// the OS's error number, 0 when the record knows it.
using AsideNamed = std::function<int(const BatchEntry &)>;

// How a step knows the new text beside the target for the batch's own: by its bytes (a
// record read back), or, in the save that has just written and flushed it, as the file it
// made (newTextFits less the bytes).
enum class NewTextKnown { ByBytes, AsMade };

// Takes the target to its new text / back to its old one; the OS's error number, 0 once
// it holds it (ESTALE when it holds what this batch did not write).
int forward(BatchEntry &e, const FileWriteCalls &calls, const AsideNamed &asideNamed,
            NewTextKnown known = NewTextKnown::ByBytes);
int backward(BatchEntry &e, const FileWriteCalls &calls);
// 0 when forward() can take the target to its new text as the files stand now (or it holds
// it), else the error it would give: what a step would move or copy into the target's
// place (inode, sum, kind, mode) is looked at without moving anything, so that a batch
// read back from its record is checked whole before its first step.
int forwardBlocked(const BatchEntry &e);

// Why a step on the entry failed with the error, as its files show it: the system's
// error number may speak of a file the batch made beside the target (which then is
// named, with what it now is).
QString stepFailure(const BatchEntry &e, int error);

// Where the target's old text lies beside it; "" when nowhere (or only at the target).
QString oldTextKeptAt(const BatchEntry &e);
// Where the target's new text lies beside it; "" when nowhere.
QString newTextKeptAt(const BatchEntry &e);

// The bytes of the regular file a name holds when it is the inode given.
std::optional<QByteArray> bytesOf(const QString &path, ino_t inode);

// Whether the name holds the file the batch made (or the original it set aside) as the
// record gives it: a regular file of this user's with no other name, read without following
// a link, the inode given, holding exactly the bytes of the sum.
bool holdsWhatWasWritten(const QString &path, ino_t inode, const QByteArray &sum);

// Whether the file beside the target that holds its new text / its old one may take the
// target's place (or give its bytes to a file written in place): a regular file of this
// user's with no other name, the inode the record gives, holding the bytes whose sum the
// record keeps. No step moves or copies any other file.
bool newTextFits(const BatchEntry &e);
bool oldTextFits(const BatchEntry &e);

enum class Keep { Nothing, OldText, Both };
// Removes the files the batch made beside the target, except those to keep; how many.
// Each goes only while it is a regular file of this user's with no other name, the inode
// the record gives, holding the bytes whose sum it keeps (the save that swapped an
// original aside knows it as it made it: AsMade). `failed` gets each one whose removal
// the system refused, with why.
int clearAway(const BatchEntry &e, const FileWriteCalls &calls, Keep keep, NewTextKnown known = NewTextKnown::ByBytes,
              QStringList *failed = nullptr);
// How many files the batch made beside the target are there now.
int filesBeside(const BatchEntry &e);

} // namespace vb
