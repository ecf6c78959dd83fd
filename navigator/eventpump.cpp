#include "eventpump.h"

#include <runtime/app.h>

namespace navigator {

namespace {
constexpr qint64 RoundEveryMs = 10;
}

void EventPump::run()
{
    if (!m_sinceRound.isValid() || m_sinceRound.elapsed() >= RoundEveryMs)
        runNow();
}

void EventPump::runNow()
{
    vb::DoEvents();
    m_sinceRound.start();
}

} // namespace navigator
