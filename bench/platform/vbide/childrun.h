// Runs a program as a child process, its output to /dev/null, and reports what it cost.
#pragma once

#include <string>
#include <vector>

namespace benchproject {

struct ChildRun {
    double seconds = 0;  // from start to exit, wall clock
    long peakRssKb = 0;  // the child's own peak resident set
    int exitCode = -1;
};

ChildRun runChild(const std::vector<std::string> &argv);

} // namespace benchproject
