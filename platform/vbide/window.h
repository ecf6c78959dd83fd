#pragma once
// IDE windows (code windows, designers, the Immediate window, the project explorer) as the
// object model sees them. The host window shows them; without a host they only keep state.
#include <QObject>
#include <QString>
#include <vector>

namespace vbide {

class VBE;

// The IDE's vbext_WindowType numbers (the ones the stand-in has).
enum class WindowType { CodeWindow = 0, Designer = 1, Immediate = 5, ProjectWindow = 6,
                        PropertyWindow = 7, Toolbox = 11, LinkedWindowFrame = 12, MainWindow = 13 };

class Window : public QObject {
    Q_OBJECT
public:
    Window(VBE *vbe, WindowType type, QString caption, QObject *subject = nullptr);
    ~Window() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    WindowType Type() const { return m_type; }
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Shows the window and makes it the active one.
    void SetFocus();
    // Hides it; code and designer windows are removed from Windows.
    void Close();
    // Empties a text window (the Immediate window) without using the focus.
    void Clear() { Q_EMIT clearRequested(); }
    // The code module or component the window shows (nullptr for tool windows).
    QObject *subject() const { return m_subject; }

Q_SIGNALS:
    void visibleChanged(bool visible);
    void captionChanged(const QString &caption);
    void focusRequested();
    void closed();
    void clearRequested();

private:
    VBE *m_vbe;
    WindowType m_type;
    QString m_caption;
    QObject *m_subject;
    bool m_visible = false;
};

class Windows {
public:
    explicit Windows(VBE *vbe) : m_vbe(vbe) {}
    int Count() const { return int(m_items.size()); }
    Window *Item(int position) const;        // 1-based; raises 9
    Window *Item(const QString &caption) const; // any case; raises 9
    Window *find(const QString &caption) const;
    void add(Window *window);
    void remove(Window *window);
    const std::vector<Window *> &all() const { return m_items; }

private:
    VBE *m_vbe;
    std::vector<Window *> m_items;
};

} // namespace vbide
