#pragma once
// Stands in for the navigator's Connect class until it lands: a "Tolvan" button on the
// "Standard" bar and a "Tolvan" item in the "Add-Ins" menu.
#include <vbide/addin.h>

#include <functional>

namespace vbide {
class CommandBarControl;
}

class PlaceholderAddIn : public vbide::AddIn {
public:
    // report receives a line for the Immediate window.
    explicit PlaceholderAddIn(std::function<void(const QString &)> report);
    void OnConnection(vbide::VBE &vbe, int connectMode) override;
    void OnDisconnection(int removeMode) override;
    void OnStartupComplete() override;

private:
    std::function<void(const QString &)> m_report;
    vbide::CommandBarControl *m_button = nullptr;
    vbide::CommandBarControl *m_menuItem = nullptr;
};
