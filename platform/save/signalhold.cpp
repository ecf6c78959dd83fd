#include "signalhold.h"

#include <atomic>
#include <mutex>

namespace vb {
namespace {

constexpr int kHeld[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kCount = int(std::size(kHeld));

// What a signal handler may touch lives here; the holds share it.
struct HoldState {
    std::mutex mutex;
    int depth = 0;
    struct sigaction before[kCount] {};
    volatile std::sig_atomic_t arrived[kCount] {};
};

HoldState &holdState()
{
    static HoldState state;
    return state;
}

void noteSignal(int signal)
{
    for (int i = 0; i < kCount; ++i) {
        if (kHeld[i] == signal)
            holdState().arrived[i] = 1;
    }
}

} // namespace

SignalHold::SignalHold()
{
    HoldState &s = holdState();
    const std::lock_guard lock(s.mutex);
    if (s.depth++ > 0)
        return;
    struct sigaction noting {};
    noting.sa_handler = noteSignal;
    noting.sa_flags = SA_RESTART;
    sigfillset(&noting.sa_mask);
    for (int i = 0; i < kCount; ++i) {
        s.arrived[i] = 0;
        sigaction(kHeld[i], &noting, &s.before[i]);
    }
}

SignalHold::~SignalHold()
{
    HoldState &s = holdState();
    const std::lock_guard lock(s.mutex);
    if (--s.depth > 0)
        return;
    for (int i = 0; i < kCount; ++i)
        sigaction(kHeld[i], &s.before[i], nullptr);
    for (int i = 0; i < kCount; ++i) {
        if (s.arrived[i])
            std::raise(kHeld[i]);
    }
}

} // namespace vb
