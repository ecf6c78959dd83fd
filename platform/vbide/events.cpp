#include "events.h"

namespace vbide {

Events::Events() = default;

Events::~Events() = default;

CommandBarEvents *Events::CommandBarEvents(CommandBarControl *control)
{
    auto &source = m_sources[control];
    if (!source)
        source = std::make_unique<vbide::CommandBarEvents>();
    return source.get();
}

bool Events::raiseClick(CommandBarControl *control)
{
    auto it = m_sources.find(control);
    if (it == m_sources.end())
        return false;
    bool handled = false;
    bool cancelDefault = false;
    Q_EMIT it->second->Click(control, handled, cancelDefault);
    return cancelDefault;
}

void Events::forget(CommandBarControl *control)
{
    auto it = m_sources.find(control);
    if (it == m_sources.end())
        return;
    // A handler of this source may be running: delete it from the event loop.
    it->second.release()->deleteLater();
    m_sources.erase(it);
}

} // namespace vbide
