#pragma once
// Lets pending events run inside a long inner loop at most every few
// milliseconds: a round of the event loop costs more than a step of the loop,
// and a click is still seen at once by the user.
#include <QElapsedTimer>

namespace navigator {

class EventPump {
public:
    void run();
    // A round now, whatever the time since the last one.
    void runNow();

private:
    QElapsedTimer m_sinceRound;
};

} // namespace navigator
