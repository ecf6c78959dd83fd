#pragma once
// Add-in hosting: the IDE connects each registered add-in to its VBE.
//
// Connect modes (ext_ConnectMode): 0 after the IDE started (Add-In Manager), 1 at start-up,
// 2 external start (command line). Disconnect modes (ext_DisconnectMode): 0 the IDE closes,
// 1 the user unloads it (Add-In Manager).
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vbide {

class VBE;

enum ConnectMode { ConnectAfterStartup = 0, ConnectStartup = 1, ConnectExternal = 2 };
enum DisconnectMode { DisconnectHostShutdown = 0, DisconnectUserClosed = 1 };

class AddIn {
public:
    virtual ~AddIn() = default;
    virtual void OnConnection(VBE &vbe, int connectMode) = 0;
    virtual void OnDisconnection(int removeMode) = 0;
    virtual void OnStartupComplete() {}
};

using AddInFactory = std::function<std::unique_ptr<AddIn>()>;

// One add-in the IDE knows: its name and factory, and the instance while connected.
class AddInHost {
public:
    explicit AddInHost(VBE &vbe) : m_vbe(vbe) {}
    ~AddInHost();

    void registerAddIn(const QString &progId, const QString &description, AddInFactory factory);
    struct Entry {
        QString progId;
        QString description;
        AddInFactory factory;
        std::unique_ptr<AddIn> instance;
    };
    const std::vector<Entry> &addIns() const { return m_entries; }
    bool isConnected(const QString &progId) const;
    // Connects (creates and calls OnConnection; OnStartupComplete for mode 1 follows when
    // startupComplete() is called). Errors from the add-in reach the caller.
    void connect(const QString &progId, int connectMode);
    void disconnect(const QString &progId, int removeMode);
    void connectAll(int connectMode);
    void startupComplete();
    void disconnectAll(int removeMode);

private:
    Entry *entry(const QString &progId);

    VBE &m_vbe;
    std::vector<Entry> m_entries;
};

} // namespace vbide
