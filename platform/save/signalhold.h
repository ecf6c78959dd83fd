#pragma once
// Holds the signals that end a program from outside (SIGTERM, SIGHUP, SIGINT) while files
// are being replaced: one that arrives meanwhile is noted, and when the last hold ends it
// is raised again with the program's own handling, so that the program ends (or its own
// handler runs) with every file new or every file old. Holds nest.
#include <csignal>

namespace vb {

class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold &) = delete;
    SignalHold &operator=(const SignalHold &) = delete;
};

} // namespace vb
