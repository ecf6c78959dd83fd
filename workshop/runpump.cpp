#include "runpump.h"

#include <runtime/flagguard.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace workshop {

namespace {

constexpr qint64 RoundEveryMs = 10;
constexpr int PollSourceEveryMs = 100;
constexpr int RetryCloseMs = 50;

int loopLevel() { return QThread::currentThread()->loopLevel(); }

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
           || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// A window the user can close (not a menu, tooltip or splash).
bool isClosableWindow(const QWidget &w)
{
    const Qt::WindowType type = w.windowType();
    return w.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Closes a window once the event loop is back where the run began; a window
// no longer shown stays as it is.
void closeWhenBack(const QPointer<QWidget> &window, int level, int delayMs)
{
    if (!window)
        return;
    QTimer::singleShot(delayMs, window.data(), [window, level] {
        if (!window)
            return;
        if (loopLevel() > level)
            closeWhenBack(window, level, RetryCloseMs);
        else if (window->isVisible())
            window->close();
    });
}

} // namespace

// Filters the events of one round (see the header).
class RunPump::InputGate : public QObject {
public:
    explicit InputGate(RunPump &pump) : m_pump(pump), m_level(loopLevel())
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputGate() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window's events reach its widgets; those are the ones judged. A
        // modal window opened meanwhile has its own loop and its own rules.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || loopLevel() != m_level)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Close)
            return closeAsked(*widget, *event);
        if (!isUserInput(type))
            return false;
        if (isMouseEvent(type) && m_pump.isStopControl(widget)) {
            if (type == QEvent::MouseButtonPress)
                m_pump.requestStop();
            return false;
        }
        if (type == QEvent::MouseButtonRelease)
            return keptRelease(m_pump.m_keptButtons, static_cast<QMouseEvent *>(event)->button());
        if (type == QEvent::KeyRelease)
            return m_pump.m_keptKeys.removeOne(static_cast<QKeyEvent *>(event)->key());
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            m_pump.m_keptButtons |= static_cast<QMouseEvent *>(event)->button();
        if (type == QEvent::ShortcutOverride)
            event->accept(); // the key goes to the widget (and is dropped there), not to a shortcut
        if (type == QEvent::KeyPress)
            keyKept(*static_cast<QKeyEvent *>(event));
        return true;
    }

private:
    static bool keptRelease(Qt::MouseButtons &kept, Qt::MouseButton button)
    {
        const bool ownPress = kept.testFlag(button);
        kept.setFlag(button, false);
        return ownPress;
    }

    void keyKept(const QKeyEvent &key)
    {
        if (!key.isAutoRepeat())
            m_pump.m_keptKeys.append(key.key());
        if (key.key() == Qt::Key_Escape)
            m_pump.requestStop();
    }

    bool closeAsked(QWidget &widget, QEvent &event)
    {
        if (!m_pump.running() || !isClosableWindow(widget))
            return false; // no run to stop: nothing would close the window later
        m_pump.requestStop();
        m_pump.closeLater(&widget);
        event.ignore();
        return true;
    }

    RunPump &m_pump;
    int m_level;
};

RunPump::RunPump() = default;
RunPump::~RunPump() = default;

RunPump::Session::Session(RunPump &pump, std::function<void()> stop,
                          std::function<bool(const QWidget *)> stopControl)
    : m_pump(pump), m_stop(std::move(stop)), m_stopControl(std::move(stopControl))
{
    if (m_pump.m_sessions.empty()) {
        m_pump.m_stopRequested = false;
        m_pump.m_toClose.clear();
        m_pump.m_keptButtons = {};
        m_pump.m_keptKeys.clear();
        m_pump.m_loopLevel = loopLevel();
        if (m_pump.m_stopSource && QCoreApplication::instance()) {
            m_pump.m_sourcePoll = std::make_unique<QTimer>();
            QObject::connect(m_pump.m_sourcePoll.get(), &QTimer::timeout, [p = &m_pump] { p->pollStopSource(); });
            m_pump.m_sourcePoll->start(PollSourceEveryMs);
        }
    }
    m_pump.m_sessions.push_back(this);
}

RunPump::Session::~Session()
{
    auto &sessions = m_pump.m_sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
    if (sessions.empty()) {
        m_pump.m_sourcePoll.reset();
        m_pump.closeWindowsAfterRun();
    }
}

void RunPump::pollStopSource()
{
    if (!m_stopRequested && m_stopSource && m_stopSource())
        requestStop();
}

void RunPump::round()
{
    pollStopSource();
    if (m_inRound || !QCoreApplication::instance())
        return;
    if (m_sinceRound.isValid() && m_sinceRound.elapsed() < RoundEveryMs)
        return;
    vb::FlagGuard inRound(m_inRound);
    {
        InputGate gate(*this);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    m_sinceRound.start();
}

void RunPump::lastRound()
{
    m_sinceRound.invalidate();
    round();
}

void RunPump::keepingInput(const std::function<void()> &step)
{
    if (!QCoreApplication::instance())
        return step();
    InputGate gate(*this);
    step();
}

void RunPump::requestStop()
{
    m_stopRequested = true;
    const std::vector<Session *> sessions = m_sessions; // a stop may end a session
    for (Session *s : sessions)
        if (s->m_stop)
            s->m_stop();
}

bool RunPump::isStopControl(const QWidget *w) const
{
    for (const Session *s : m_sessions)
        if (s->m_stopControl && s->m_stopControl(w))
            return true;
    return false;
}

void RunPump::closeLater(QWidget *window)
{
    if (!m_toClose.contains(window))
        m_toClose.append(window);
}

void RunPump::closeWindowsAfterRun()
{
    for (const QPointer<QWidget> &window : std::exchange(m_toClose, {}))
        closeWhenBack(window, m_loopLevel, 0);
}

} // namespace workshop
