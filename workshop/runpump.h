#pragma once
// Keeps the windows alive while a wizard script runs on the user-interface
// thread, and stops the run when the user says so. The engine calls round()
// every 151 records and the runner every 64 script lines; a round lets the
// event loop run at most every few milliseconds.
//
// During a round the windows repaint, but user input does not reach them:
// their handlers (and the code that started the run) may be on the stack.
// Instead Escape stops the run; a click on a stop control (the workshop's
// Close, a page's Cancel) stops it and then reaches the control; closing a
// window stops the run, and the window is closed once the run has returned.
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

namespace workshop {

class RunPump {
public:
    RunPump();
    ~RunPump();
    RunPump(const RunPump &) = delete;
    RunPump &operator=(const RunPump &) = delete;

    // One run on the stack (a runner's RunScript). `stop` ends it (the engine's
    // stop flag, a shown page cancelled); `stopControl` tells the widgets whose
    // clicks get through. The outermost session clears an earlier request and,
    // when it ends, closes the windows the user closed meanwhile.
    class Session {
    public:
        Session(RunPump &pump, std::function<void()> stop,
                std::function<bool(const QWidget *)> stopControl = {});
        ~Session();
        Session(const Session &) = delete;
        Session &operator=(const Session &) = delete;

    private:
        friend class RunPump;
        RunPump &m_pump;
        std::function<void()> m_stop;
        std::function<bool(const QWidget *)> m_stopControl;
    };

    // Lets pending events run (see above), unless one ran a moment ago.
    void round();
    // A round now, whenever the last one ran: at a run's end, input that came
    // since the last round (an Escape pressed while the run finished its
    // work) is kept from the windows as during the run.
    void lastRound();
    // Runs `step` with user input kept from the windows as during a round:
    // input that events let run inside it deliver (a view being filled)
    // belongs to the run.
    void keepingInput(const std::function<void()> &step);
    // The user's stop: every run on the stack stops.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }
    bool running() const { return !m_sessions.empty(); }
    // A stop from outside the windows (Ctrl+C): asked at every round, and
    // every 100 ms while a run is on, for a page that waits in its own loop.
    void setStopSource(std::function<bool()> source) { m_stopSource = std::move(source); }

private:
    class InputGate;
    friend class InputGate;

    bool isStopControl(const QWidget *w) const;
    void pollStopSource();
    void closeLater(QWidget *window);
    void closeWindowsAfterRun();

    std::vector<Session *> m_sessions; // innermost last
    std::function<bool()> m_stopSource;
    std::unique_ptr<QTimer> m_sourcePoll; // while a run is on
    bool m_stopRequested = false;
    bool m_inRound = false;
    QElapsedTimer m_sinceRound;
    QList<QPointer<QWidget>> m_toClose;
    // Presses kept from the windows: their releases are kept too. A release
    // whose press came before the run reaches its widget.
    Qt::MouseButtons m_keptButtons;
    QList<int> m_keptKeys;
    int m_loopLevel = 0; // the event loop's level when the outermost run began
};

} // namespace workshop
