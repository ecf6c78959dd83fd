#pragma once
// frmLib: the "Ruzuzi Didaze Workshop" window. In browse mode the title tree
// ucTit shows the wizard library's index and the code view ucCode what the
// user opens (an item's body, a file, a run's output); in edit mode the
// editor txtEdit lies over both and Close decides whether and where the
// text is saved: back into the library item it came from, into its file, or
// into a file the user names. The window owns the script engine that runs
// its scripts (Display's window) or one wizard (Execute).
#include <controls/tvbutton.h>
#include <controls/uclistbox.h>
#include <forms/controls.h>
#include <forms/form.h>
#include <workshop/frmmwopt.h>

#include <functional>
#include <memory>
#include <optional>

namespace vbide {
class VBE;
}

namespace script {
class Engine;
class ScriptEditor;
}

namespace workshop {

class RunPump;
class WizardLibrary;
struct LibraryFileText;
struct ItemCommand;
class WizardRunner;
struct TreeFolds;
struct TitleEntry;

class frmLib : public forms::Form {
public:
    frmLib();
    ~frmLib() override;

    // Shows the window modeless, loading the library at the first showing.
    QString Display(vbide::VBE *vbi1);
    // Runs one library item ("{KEY}") or Chr(1) & a wizard file's path without
    // showing the window; "Good thing", a "MENU{" definition or "".
    QString Execute(const QString &st0, vbide::VBE *vbi1);
    // Stops a running script at its next statement.
    void StopMe();
    // A script of this window is running (its handlers wait meanwhile).
    bool isRunning() const;

    // Opens the editor on a text with its save target: a library item
    // (start, length in the code part), a file (length -1) or none (start 0).
    void openEditor(const QString &text, int start, int length, const QString &filePath);
    bool inEditMode() const;

    // 1 from the first Display until the window unloads; the navigator starts
    // no wizard meanwhile.
    long iBone = 0;
    bool bEvent = false;
    bool bFocus = false;
    QString sLock;

    // The navigator's colour palette viewer (the tree's first entry).
    std::function<void()> showPaletteViewer;
    // Opens a link target (the desktop's default handler).
    std::function<void(const QString &target)> openLink;

    WizardLibrary &library() { return *m_library; }
    script::Engine &engine() { return *m_engine; }
    QString editTarget() const { return sFilePath; }
    int editStart() const { return nEditStart; }
    int editLength() const { return nEditLen; }
    bool isModified() const { return bModified; }
    // SCRIPTFILE: the editor's file becomes `path`, shown whole from its start.
    void setScriptFile(const QString &path);

    controls::ucListBox ucTit{this, QStringLiteral("ucTit")};
    controls::ucListBox ucCode{this, QStringLiteral("ucCode")};
    forms::TextBox txtEdit{this, QStringLiteral("txtEdit")};
    forms::TextBox txtSearch{this, QStringLiteral("txtSearch")};
    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::ListBox lstFind{this, QStringLiteral("lstFind")};
    forms::ListBox lstSort{this, QStringLiteral("lstSort")};
    controls::TvButton cmdTitle{this, QStringLiteral("cmdTitle")};
    controls::TvButton cmdCancel{this, QStringLiteral("cmdCancel")};
    forms::CommandButton cmdgRun{this, QStringLiteral("cmdgRun")};
    forms::CommandButton cmdgSave{this, QStringLiteral("cmdgSave")};
    forms::CommandButton cmdHelp{this, QStringLiteral("cmdHelp")};
    forms::CommandButton cmdView{this, QStringLiteral("cmdView")};
    forms::CommandButton cmdFont{this, QStringLiteral("cmdFont")};
    forms::CommandButton cmdFunc{this, QStringLiteral("cmdFunc")};
    forms::Image Image1{this, QStringLiteral("Image1")};

    // The item options dialog of "Add New Item...".
    frmMWOpt mwOpt;

    // Library menu of the title tree (codes 0 to 6).
    void ucTit_QuickReminder(int iCode);
    // Shows a text file of the WorkShop folder in the code view at the pending
    // help topic.
    void ShowHelpFile(const QString &name);
    QString sHelpTopicPending() const { return sHelpTopic; }
    // F1 in the editor; the splitter band under the upper pane.
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_MouseMove(int Button, int Shift, double X, double Y) override;

protected:
    void build() override;
    void Form_Load() override;
    void Form_QueryUnload(int &Cancel, int UnloadMode) override;
    void Form_Resize() override;
    // The lower code view's height from `top` down to the window's bottom margin.
    double codeViewHeightBelow(double top);

private:
    void buildControls();
    void connectEvents();
    // Fills the tree from the library; with `folds`, as they had it.
    void loadTree(const TreeFolds *folds = nullptr);
    QList<TitleEntry> shownTree();
    // A full reload after the library changed: the tree keeps its open
    // entries and its current entry.
    void reloadKeepingFolds();
    void reloadIfChangedOnDisk();
    void runScript(const QString &text);
    void afterRun();
    void showOutput(const QString &output, bool focus);
    void editFromRunner(const QString &path, const QString &text);

    // browse
    void ucTit_DblClick();
    void showItem(const QString &key, bool executable);
    void ucCode_DblClick();

    // edit
    void enterEditMode();
    void leaveEditMode();
    void shrinkEditor();
    void cmdTitle_Click();
    void cmdgSave_Click();
    void cmdView_Click();
    void cmdFont_Click();
    void cmdFunc_Click();
    void cmdCancel_Click();
    bool saveEdits();
    bool saveLibraryItem();
    bool writeEditorFile();
    void askFileName();
    void showEditor();

    // search, help, splitter
    void txtSearch_KeyPress(int &KeyAscii);
    void searchLibrary();
    void searchEditorText();
    void chooseEditorHit();
    void lstFind_KeyPress(int &KeyAscii);
    void cmdHelp_Click();
    void dragStep(forms::Control &pane, double Y, bool editing);

    // library commands
    void clearEditorTarget();
    void editItemText(bool raw);
    void editWholeLibrary();
    void developNewScript();
    void openEditorFile(const QString &name);
    QString chosenEntry();
    int currentIndexLine(const QStringList &lines);
    int changedIndexLine(const QStringList &lines, const QString &command);
    void addLibraryItem();
    void deleteLibraryItem();
    void renameLibraryItem();
    void writeLibrary(const std::optional<QString> &text, const LibraryFileText &asRead);
    void writeItemCommand(const ItemCommand &command, const LibraryFileText &asRead, const QString &word);

    std::unique_ptr<RunPump> m_pump; // first: the engine and the runner use it
    std::unique_ptr<WizardLibrary> m_library;
    std::unique_ptr<script::Engine> m_engine;
    std::unique_ptr<WizardRunner> m_runner;
    std::unique_ptr<script::ScriptEditor> m_scriptEditor; // txtEdit as scripts reach it
    vbide::VBE *m_vbInst = nullptr;

    // The edited library item: its 1-based start and length in the code part
    // as the file holds it (WizardLibrary::codeSource); length -1 for a file.
    int nEditStart = 0;
    int nEditLen = 0;
    QString sFilePath;
    bool bModified = false;
    bool bModalEdit = false;
    bool m_editAfterRun = false;
    bool m_closeAfterRun = false; // Close was asked for while a script ran
    QString sHelpTopic;
    double m_dragStart = 0;
};

} // namespace workshop
