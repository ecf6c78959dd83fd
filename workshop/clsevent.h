#pragma once
// ClsEvent: the relay between a dialog page and the workshop. Setting
// MakeEvent to a name raises FormEvent with it; the handler runs to its end
// (the script's event Sub included) before setMakeEvent returns.
#include <QString>

#include <functional>

namespace workshop {

class ClsEvent {
public:
    void setMakeEvent(const QString &name)
    {
        if (name.isEmpty() || !FormEvent)
            return;
        auto handler = FormEvent; // the handler may replace the relay
        handler(name);
    }

    std::function<void(const QString &sBtnName)> FormEvent;
};

} // namespace workshop
