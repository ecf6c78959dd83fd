#pragma once
// The modules whose lines the code view shows. A change to one of them made
// elsewhere (a code tool, a paste, a wizard, the IDE's own window, a save
// that wrote "?") asks the navigator to show the view again once the event
// loop runs; many changes in a row ask once, so a write of many lines costs
// one refresh.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vbide {
class CodeModule;
}

namespace navigator {

class CodeViewWatch {
public:
    explicit CodeViewWatch(std::function<void()> refresh);
    CodeViewWatch(const CodeViewWatch &) = delete;
    CodeViewWatch &operator=(const CodeViewWatch &) = delete;

    // The view now shows lines of these modules; generation tells the view's
    // text apart from any later one. Changes seen so far are forgotten.
    void watch(const std::vector<vbide::CodeModule *> &modules, quint64 generation);
    void forget();
    // The view is about to be drawn again from the modules as they are now:
    // the changes seen so far are dropped. A change made while it is drawn
    // (the redraw lets events run) is kept, and asks for another refresh
    // once redrawn() is called.
    void redrawing();
    // The redraw is over; the view now shows these modules.
    void redrawn(const std::vector<vbide::CodeModule *> &modules, quint64 generation);
    quint64 generation() const { return m_generation; }
    bool pending() const { return m_pending; }
    // The refresh could not run now: it is asked for again a little later.
    void retryLater();

    // Where a module changed since it was shown: its first changed line and
    // how many lines it gained (less than 0: lost).
    struct Change {
        int first = 0;
        int delta = 0;
    };
    std::optional<Change> changeOf(const vbide::CodeModule *module) const;
    // A change to a watched module, as its signal reports one.
    void noteChange(vbide::CodeModule *module, int first);

    // While it lives, changes the navigator makes itself (and shows itself)
    // are not reported.
    class OwnWrite {
    public:
        explicit OwnWrite(CodeViewWatch &watch) : m_watch(watch) { ++m_watch.m_own; }
        ~OwnWrite() { --m_watch.m_own; }
        OwnWrite(const OwnWrite &) = delete;
        OwnWrite &operator=(const OwnWrite &) = delete;

    private:
        CodeViewWatch &m_watch;
    };

private:
    struct Watched {
        QPointer<vbide::CodeModule> module;
        int countWhenShown = 0;
        int firstChanged = 0;   // 0: unchanged
    };
    std::function<void()> m_refresh;
    std::vector<Watched> m_watched;
    quint64 m_generation = 0;
    bool m_pending = false;
    bool m_redrawing = false;
    int m_own = 0;
    QTimer m_timer;
    // Receives the modules' signals; re-made to drop every connection at once.
    std::unique_ptr<QObject> m_receiver;
};

} // namespace navigator
