#pragma once
// What a load message (vbe.h) says of the file it names.

namespace vbide {

struct LoadMessage;

// A file the project names that is there but cannot be read (this user's rights, a
// folder, a pipe): its component is not loaded, so what works on it would fail later.
bool namesUnreadableFile(const LoadMessage &message);

} // namespace vbide
