#pragma once
// What a load message (vbe.h) says of the file it names.

#include <QString>

namespace vbide {

struct LoadMessage;

// A file the project names that is there but cannot be read (this user's rights, a
// folder, a pipe): its component is not loaded, so what works on it would fail later.
bool namesUnreadableFile(const LoadMessage &message);

// The file a line of a project or group file names that is not there, as the line names
// it; "" for any other message. The line stays in its file, and the component (or
// project) is not loaded.
QString missingFileNamed(const LoadMessage &message);

} // namespace vbide
