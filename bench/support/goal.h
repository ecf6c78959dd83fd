// Puts a benchmark's goal beside its measured figure in the output, e.g.
// "BM_LoadManyForms/512  41.2 ms ... goal: under 60 ms".
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

inline void showGoal(benchmark::State &state, const std::string &goal)
{
    state.SetLabel("goal: " + goal);
}

} // namespace bench
