// Runs a script in a fresh engine whose error boxes answer nothing.
#pragma once

#include <script/engine.h>

#include <benchmark/benchmark.h>

namespace benchscript {

class SilentBox : public script::ErrorBox {
public:
    bool confirm(const QString &) override { return false; }
};

inline void runScriptOnce(const QString &script)
{
    SilentBox box;
    script::Engine engine(&box);
    engine.runPieces({script});
    benchmark::DoNotOptimize(engine.state().vars.slotCount());
}

} // namespace benchscript
