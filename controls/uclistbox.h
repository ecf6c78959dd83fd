#pragma once
// ucListBox: the code view user control on the forms container. It holds a
// CodeView (codeview.h) on its surface while its form is loaded; every
// public member loads the form first, as a VB control property would.
//
//   controls::ucListBox txtCode{this, QStringLiteral("txtCode")};   // a member of a form
//   txtCode.onTextDone = [this] { txtCode_TextDone(); };            // in build()
//
// Events are std::function members raised synchronously. Click, DblClick and
// MouseMove use the container's onClick, onDblClick and onMouseMove (X, Y in
// twips); the others are declared below in their VB order. The extender's
// onValidate runs before onCodeLostFocus when the focus leaves the control.
#include "listboxvariables.h"

#include <forms/usercontrol.h>

#include <QPointer>
#include <functional>

namespace controls {

class CodeView;

class ucListBox : public forms::UserControl, public ListBoxVariables {
public:
    ucListBox(forms::ControlHost *host, const QString &name);
    ~ucListBox() override;
    QString typeName() const override { return QStringLiteral("ucListBox"); }

    void AddTreeItem(const QString &str, int icv, bool bHide);
    void GoHome();
    int SetStrPos(int numstr);
    void showLine(int line); // see CodeView::showLine
    void showLineOnRow(int line, int row); // see CodeView::showLineOnRow
    int currentRow();                      // iCurRow; 0 when empty
    quint64 contentGeneration();           // see CodeView::contentGeneration
    bool isLoading();
    bool isEditing();                      // the inline line editor is open
    void ReplaceItem(int Num, const QString &str);
    void AddStr(const QString &str);
    void AddItem(const QString &str);
    int AddIcon(const QString &str);
    void Clear();
    void commitEdit();
    bool reindenting();
    QString Text();
    void setText(const QString &str);
    int ListCount();
    int ListIndex();
    QString List(int ListIndex);
    bool GetEndState();
    QString getValue();
    void setMarked(int line, bool marked);
    void AllProcText(bool vNewValue);
    long BackColor() const override;
    void HScroll(bool vNewValue);
    void setBackColor(long vNewValue) override;
    void sGrid(const QString &str);

    // Events (besides onClick, onDblClick and onMouseMove of the container).
    std::function<void(int NumLine)> onColorOnOff;
    std::function<void(const QString &wrd)> onGoProc;
    std::function<void(int &iCode)> onQuickReminder;
    std::function<void(const QString &wrd)> onSearch;
    std::function<void(const QString &wrd)> onDBSearch;
    std::function<void()> onTextDone;
    std::function<void()> onCtrlTab;
    std::function<void()> onEscapeClicked;
    std::function<void()> onUcClick;
    std::function<void()> onClipBook;
    std::function<void(int NumLine, const QString &NewLine)> onUpdateString;
    std::function<void(int NumLine)> onCodeLostFocus;

    // The widget while the form is loaded (loads it); null when loading failed.
    CodeView *view();
    // Names reported as changed since the host last asked ("BackColor", "HScroll").
    QStringList takeChangedProperties();

    // Late binding of the members above by name (any case); others go to the container.
    vb::Variant getProperty(const QString &name) override;
    void setProperty(const QString &name, const vb::Variant &value) override;

protected:
    void build() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(forms::PropertyBag &PropBag) override;
    void UserControl_WriteProperties(forms::PropertyBag &PropBag) override;
    void UserControl_Resize() override;
    std::optional<vb::Variant> callMember(const QString &member,
                                          const QList<vb::Variant> &args) override;

private:
    void connectEvents();
    void relayFocusLoss(int line);
    void PropertyChanged(const QString &name);

    QPointer<CodeView> m_view;
    long m_backColor = 0x8000000F;
    QStringList m_changed;
    bool m_resizing = false;
    bool m_validateCancelled = false;
};

} // namespace controls
