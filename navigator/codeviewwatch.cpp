#include "codeviewwatch.h"

#include <vbide/codemodule.h>

#include <algorithm>

namespace navigator {

namespace {
constexpr int RetryMs = 250;
}

CodeViewWatch::CodeViewWatch(std::function<void()> refresh) : m_refresh(std::move(refresh))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_timer.setInterval(0);
        if (m_pending && m_refresh)
            m_refresh();
    });
}

void CodeViewWatch::watch(const std::vector<vbide::CodeModule *> &modules, quint64 generation)
{
    forget();
    m_generation = generation;
    m_receiver = std::make_unique<QObject>();
    for (vbide::CodeModule *module : modules) {
        if (!module)
            continue;
        m_watched.push_back({module, module->CountOfLines(), 0});
        QObject::connect(module, &vbide::CodeModule::linesChanged, m_receiver.get(),
                         [this, module](int first) {
                             if (m_own == 0)
                                 noteChange(module, first);
                         });
    }
}

void CodeViewWatch::forget()
{
    m_receiver.reset();
    m_watched.clear();
    m_pending = false;
    m_redrawing = false;
    m_timer.stop();
}

void CodeViewWatch::redrawing()
{
    for (Watched &w : m_watched) {
        w.countWhenShown = w.module ? w.module->CountOfLines() : 0;
        w.firstChanged = 0;
    }
    m_pending = false;
    m_redrawing = true;
    m_timer.stop();
}

void CodeViewWatch::redrawn(const std::vector<vbide::CodeModule *> &modules, quint64 generation)
{
    const bool same = std::equal(modules.begin(), modules.end(), m_watched.begin(), m_watched.end(),
                                 [](const vbide::CodeModule *m, const Watched &w) { return w.module == m; });
    if (same) {
        m_generation = generation;
    } else {
        std::vector<std::pair<vbide::CodeModule *, int>> late;
        for (const Watched &w : m_watched)
            if (w.module && w.firstChanged > 0)
                late.emplace_back(w.module.data(), w.firstChanged);
        watch(modules, generation);
        for (const auto &[module, first] : late)
            noteChange(module, first);
    }
    m_redrawing = false;
    if (m_pending) {
        m_timer.setInterval(0);
        m_timer.start();
    }
}

void CodeViewWatch::retryLater()
{
    m_timer.setInterval(RetryMs);
    m_timer.start();
}

void CodeViewWatch::noteChange(vbide::CodeModule *module, int first)
{
    for (Watched &w : m_watched) {
        if (w.module != module)
            continue;
        w.firstChanged = w.firstChanged == 0 ? first : std::min(w.firstChanged, first);
        m_pending = true;
        // A redraw running now asks again when it is over.
        if (!m_redrawing && !m_timer.isActive())
            m_timer.start();
        return;
    }
}

std::optional<CodeViewWatch::Change> CodeViewWatch::changeOf(const vbide::CodeModule *module) const
{
    for (const Watched &w : m_watched)
        if (w.module == module && w.firstChanged > 0)
            return Change{w.firstChanged, w.module->CountOfLines() - w.countWhenShown};
    return std::nullopt;
}

} // namespace navigator
