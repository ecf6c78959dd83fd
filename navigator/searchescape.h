#pragma once
// An Escape meant for a search never reaches the navigator's window, where it
// would hide it. From the search's start until a moment after its end an
// Escape pressed there stops the search (while it runs) and does nothing
// more: keys typed as a short search ends come in after it. The repeats of
// an Escape held down meanwhile are kept too, up to the next fresh press.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace navigator {

class SearchEscape : public QObject {
public:
    // How long after a search's end an Escape is still the search's.
    static constexpr int AfterEndMs = 400;

    SearchEscape() = default;
    ~SearchEscape() override;
    SearchEscape(const SearchEscape &) = delete;
    SearchEscape &operator=(const SearchEscape &) = delete;

    // One search, from its start to its end; stop ends the search early.
    class Run {
    public:
        Run(SearchEscape &keeper, QWidget *window, std::function<void()> stop);
        ~Run();
        Run(const Run &) = delete;
        Run &operator=(const Run &) = delete;

    private:
        SearchEscape &m_keeper;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keeping() const;
    void install();
    void uninstall();

    QPointer<QWidget> m_window;
    std::function<void()> m_stop;
    int m_runs = 0;
    QElapsedTimer m_sinceEnd;
    bool m_installed = false;
};

} // namespace navigator
