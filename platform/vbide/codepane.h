#pragma once
// The code window of a code module. Its selection is the editor's when a host shows it.
#include <QObject>
#include <QString>
#include <vector>

namespace vbide {

class CodeModule;
class Window;

struct CodeSelection {
    int startLine = 1, startColumn = 1, endLine = 1, endColumn = 1;
    friend bool operator==(const CodeSelection &, const CodeSelection &) = default;
};

class CodePane : public QObject {
    Q_OBJECT
public:
    explicit CodePane(vbide::CodeModule *module);
    ~CodePane() override;

    vbide::CodeModule *CodeModule() const { return m_module; }
    vbide::Window *Window();
    vbide::Window *existingWindow() const { return m_window; }
    // "Project - Module (Code)".
    QString caption() const;
    void GetSelection(int &startLine, int &startColumn, int &endLine, int &endColumn) const;
    // Lines are clipped to the module, columns to at least 1; the end column is exclusive.
    void SetSelection(int startLine, int startColumn, int endLine, int endColumn);
    CodeSelection selection() const { return m_selection; }
    int TopLine() const { return m_topLine; }
    void setTopLine(int line);
    int CountOfVisibleLines() const { return m_visibleLines; }
    void setCountOfVisibleLines(int count) { m_visibleLines = count; }
    // Opens the window and makes this the active code pane.
    void Show();

    // Called by the editor showing the pane (raises no signal back).
    void setSelectionFromEditor(const CodeSelection &selection) { m_selection = selection; }

Q_SIGNALS:
    void selectionChanged();
    void topLineChanged(int line);

private:
    vbide::CodeModule *m_module;
    vbide::Window *m_window = nullptr;
    CodeSelection m_selection;
    int m_topLine = 1;
    int m_visibleLines = 30;
};

class CodePanes {
public:
    int Count() const { return int(m_items.size()); }
    CodePane *Item(int position) const; // 1-based; raises 9
    void add(CodePane *pane);
    void remove(CodePane *pane);
    CodePane *Current() const { return m_current; }
    void setCurrent(CodePane *pane) { m_current = pane; }

private:
    std::vector<CodePane *> m_items;
    CodePane *m_current = nullptr;
};

} // namespace vbide
