// A whole script run: any script runs to its end, to a script error or to the
// step bound without a crash, a hang or an exception leaving the engine.
// SHELL and EXECUTE reach the recorder; files lie in the sandbox.
#include "fuzzsupport.h"

#include <script/engine.h>
#include <script/errorbox.h>

namespace {

// OK for the first errors (the run goes on in step mode), then Cancel.
class CountingErrorBox : public script::ErrorBox {
public:
    bool confirm(const QString &) override { return ++m_shown < 20; }

private:
    int m_shown = 0;
};

constexpr int kMaxPumps = 30; // about 4,500 records

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::freshSandbox();
    CountingErrorBox box;
    script::Engine engine(&box);
    int pumps = 0;
    engine.hooks().pumpEvents = [&] {
        if (++pumps > kMaxPumps)
            engine.StopMe();
    };
    engine.runPieces(fuzz::textOf(data, size).split(QStringLiteral("\n}\n")));
    return 0;
}
