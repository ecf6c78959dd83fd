// Runs a program as a child process, its output to /dev/null, and reports what it cost.
#pragma once

#include <string>
#include <vector>

namespace benchproject {

struct ChildRun {
    double seconds = 0; // from start to exit, wall clock
    int exitCode = -1;
};

ChildRun runChild(const std::vector<std::string> &argv);

// The child's own peak resident set in KB, -1 when it cannot be measured. A process
// started straight from this one would count this process's resident set in its peak (the
// kernel keeps the larger of the two across exec), so a small starter, GNU time, forks it.
long childPeakRssKb(const std::vector<std::string> &argv);

} // namespace benchproject
