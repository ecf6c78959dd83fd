#pragma once
// The host window: a small IDE over a VBE. Project explorer, code windows (editing through
// the code module), designer windows, the Immediate window (an output pane), the
// "Standard" command bar and the menu bar (File, View, Run, Add-Ins, Window), run mode,
// and the File commands; the status bar says what a command did.
#include <QMainWindow>
#include <memory>

class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QTreeWidget;

namespace vbide {

class AddInHost;
class VBE;

class IdeWindow : public QMainWindow {
    Q_OBJECT
public:
    IdeWindow(VBE &vbe, AddInHost &addIns, QWidget *parent = nullptr);
    ~IdeWindow() override;

    // Closes what is open, then opens a project or group; the Immediate window is cleared
    // and shows the load problems. False when nothing could be opened; a file that does not open
    // leaves the projects that were open as they are.
    bool openProject(const QString &path);
    // File > Open after its dialog: a file that does not open is refused with the reason in
    // a message box and nothing else; otherwise unsaved changes are offered for saving
    // first (Cancel keeps everything) and the file is opened.
    bool openProjectAsked(const QString &path);
    // Saves every changed file of every project; lines with characters the files' code page
    // cannot hold are named first and Cancel saves nothing. False when nothing was saved
    // or a write failed (after telling the user); the status bar names the files written.
    bool saveAll();
    // Opens the windows a loaded project starts with: the first form's designer and the
    // first module's code window.
    void showStartWindows();
    // After openProject refused a file: the reason in a message box, as File > Open says it.
    void sayNotOpened(const QString &path);
    // Makes the window no larger than `available` (a screen's available area) with its
    // frame, and places it inside; a window that fits keeps its size.
    void fitInto(const QRect &available);

    void printImmediate(const QString &text);
    void clearImmediate();

    QTreeWidget *projectExplorer() const;
    QMdiArea *workspace() const;
    QPlainTextEdit *immediateWindow() const;
    QToolBar *standardBar() const;
    QMenu *addInsMenu() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vbide
