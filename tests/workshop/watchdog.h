#pragma once
// Ends a run that the stop under test failed to end, so that the test fails
// instead of hanging: after its time it sets the engine's stop flag from its
// own thread (a shortcut only a test may take) and says so.
#include <script/engine.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace workshoptest {

class Watchdog {
public:
    explicit Watchdog(script::Engine &engine, std::chrono::seconds after = std::chrono::seconds(20))
        : m_thread([this, &engine, after] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, after, [this] { return m_over; })) {
                  m_fired = true;
                  engine.StopMe();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_over = true;
        }
        m_done.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // True when the run had to be ended from here.
    bool fired()
    {
        std::lock_guard lock(m_mutex);
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    bool m_fired = false;
    std::thread m_thread; // last: starts once the rest is ready
};

} // namespace workshoptest
