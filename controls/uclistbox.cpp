#include "uclistbox.h"
#include "codesurface.h"
#include "codeview.h"
#include "viewcolors.h"

#include <forms/form.h>
#include <forms/twips.h>
#include <runtime/conversions.h>

#include <QApplication>
#include <QWidget>

namespace controls {

namespace {
constexpr long defaultBackColor = viewcolor::ButtonFace;

// Colours keep their 32-bit VB form, also when a bag held them as negative Longs.
long asColor(const vb::Variant &value)
{
    return long(quint32(qint32(vb::CLng(value))));
}
} // namespace

ucListBox::ucListBox(forms::ControlHost *host, const QString &name) : UserControl(host, name) {}

// A form's window can outlive its controls while it is torn down (a runtime element
// goes first, and a handler of the view may still be running): the view keeps
// nothing of this control, neither its variables nor its events.
ucListBox::~ucListBox()
{
    if (!m_view)
        return;
    QObject::disconnect(m_view, nullptr, nullptr, nullptr);
    QObject::disconnect(qApp, nullptr, m_view, nullptr);
    m_view->setVariables(nullptr);
    m_view->setHostHider({});
}

CodeView *ucListBox::view()
{
    Control::ensureLoaded();
    // A hidden form's surface gets no resize event: follow its size here.
    if (m_view && widget() && m_view->size() != widget()->size())
        UserControl_Resize();
    return m_view;
}

void ucListBox::build()
{
    m_view = new CodeView(widget());
    m_view->setVariables(this);
    m_view->setHostHider([this] { form().Hide(); });   // UserControl.Parent.Hide
    m_view->setGeometry(widget()->rect());
    m_view->show();
    widget()->setFocusProxy(m_view->surface());   // SetFocus reaches the drawing surface
    connectEvents();
}

void ucListBox::connectEvents()
{
    CodeView *v = m_view;
    QObject::connect(v, &CodeView::MouseMove, v, [this](int b, int s, float x, float y) {
        raise(onMouseMove, b, s, double(x), double(y));
    });
    QObject::connect(v, &CodeView::ColorOnOff, v, [this](int n) { raise(onColorOnOff, n); });
    QObject::connect(v, &CodeView::GoProc, v, [this](const QString &w) { raise(onGoProc, w); });
    QObject::connect(v, &CodeView::QuickReminder, v, [this](int code) {
        int iCode = code;
        raise(onQuickReminder, iCode);
    });
    QObject::connect(v, &CodeView::Search, v, [this](const QString &w) { raise(onSearch, w); });
    QObject::connect(v, &CodeView::DBSearch, v, [this](const QString &w) { raise(onDBSearch, w); });
    QObject::connect(v, &CodeView::TextDone, v, [this] { raise(onTextDone); });
    QObject::connect(v, &CodeView::CtrlTab, v, [this] { raise(onCtrlTab); });
    QObject::connect(v, &CodeView::EscapeClicked, v, [this] { raise(onEscapeClicked); });
    QObject::connect(v, &CodeView::DblClick, v, [this] { raise(onDblClick); });
    QObject::connect(v, &CodeView::Click, v, [this] { raise(onClick); });
    QObject::connect(v, &CodeView::UcClick, v, [this] { raise(onUcClick); });
    QObject::connect(v, &CodeView::ClipBook, v, [this] { raise(onClipBook); });
    QObject::connect(v, &CodeView::UpdateString, v, [this](int n, const QString &line) {
        raise(onUpdateString, n, line);
    });
    QObject::connect(v, &CodeView::propertyChanged, v, [this](const QString &p) { PropertyChanged(p); });
    QObject::connect(v, &CodeView::CodeLostFocus, v, [this](int line) { relayFocusLoss(line); });
}

// Leaving for another control, the form raises the extender's Validate from
// QApplication::focusChanged, after the surface's focus-out. The event waits
// until then; a cancelled Validate keeps the focus and raises nothing.
void ucListBox::relayFocusLoss(int line)
{
    QWidget *to = QApplication::focusWidget();
    const bool leavesControl = to && widget() && !widget()->isAncestorOf(to);
    if (!leavesControl) {
        raise(onCodeLostFocus, line);
        return;
    }
    auto hostValidate = std::make_shared<std::function<void(int &)>>(onValidate);
    m_validateCancelled = false;
    onValidate = [this, hostValidate](int &Cancel) {
        if (*hostValidate)
            (*hostValidate)(Cancel);
        m_validateCancelled = Cancel != 0;
    };
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(qApp, &QApplication::focusChanged, m_view,
                             [this, hostValidate, once, line] {
                                 QObject::disconnect(*once);
                                 onValidate = *hostValidate;
                                 if (!m_validateCancelled)
                                     raise(onCodeLostFocus, line);
                             });
}

void ucListBox::PropertyChanged(const QString &name)
{
    if (!m_changed.contains(name))
        m_changed.append(name);
}

QStringList ucListBox::takeChangedProperties()
{
    return std::exchange(m_changed, {});
}

void ucListBox::UserControl_InitProperties()
{
    setBackColor(defaultBackColor);
    m_changed.clear();
}

void ucListBox::UserControl_ReadProperties(forms::PropertyBag &PropBag)
{
    setBackColor(asColor(PropBag.ReadProperty(QStringLiteral("BackColor"), int(defaultBackColor))));
    m_changed.clear();
}

void ucListBox::UserControl_WriteProperties(forms::PropertyBag &PropBag)
{
    PropBag.WriteProperty(QStringLiteral("BackColor"), int(qint32(m_backColor)),
                          int(qint32(defaultBackColor)));
}

// The view fills the surface; the control's height follows whole rows.
void ucListBox::UserControl_Resize()
{
    if (!m_view || m_resizing)
        return;
    m_resizing = true;
    m_view->setGeometry(widget()->rect());
    m_view->pageRows();   // lays the view out now, also on a hidden form
    const double rowsHeight = forms::toTwips(m_view->height());
    if (rowsHeight != Height())
        setHeight(rowsHeight);
    m_resizing = false;
}

void ucListBox::AddTreeItem(const QString &str, int icv, bool bHide)
{
    if (CodeView *v = view())
        v->AddTreeItem(str, icv, bHide);
}

void ucListBox::GoHome()
{
    if (CodeView *v = view())
        v->GoHome();
}

void ucListBox::showLine(int line)
{
    if (CodeView *v = view())
        v->showLine(line);
}

void ucListBox::showLineOnRow(int line, int row)
{
    if (CodeView *v = view())
        v->showLineOnRow(line, row);
}

int ucListBox::currentRow()
{
    CodeView *v = view();
    return v ? v->currentRow() : 0;
}

quint64 ucListBox::contentGeneration()
{
    CodeView *v = view();
    return v ? v->contentGeneration() : 0;
}

bool ucListBox::isLoading()
{
    CodeView *v = view();
    return v && v->isLoading();
}

bool ucListBox::isEditing()
{
    CodeView *v = view();
    return v && v->isEditing();
}

int ucListBox::SetStrPos(int numstr)
{
    CodeView *v = view();
    return v ? v->SetStrPos(numstr) : 0;
}

void ucListBox::ReplaceItem(int Num, const QString &str)
{
    if (CodeView *v = view())
        v->ReplaceItem(Num, str);
}

void ucListBox::AddStr(const QString &str)
{
    if (CodeView *v = view())
        v->AddStr(str);
}

void ucListBox::AddItem(const QString &str)
{
    if (CodeView *v = view())
        v->AddItem(str);
}

int ucListBox::AddIcon(const QString &str)
{
    CodeView *v = view();
    return v ? v->AddIcon(str) : 0;
}

void ucListBox::Clear()
{
    if (CodeView *v = view())
        v->Clear();
}

void ucListBox::commitEdit()
{
    if (CodeView *v = view())
        v->commitEdit();
}

bool ucListBox::reindenting()
{
    CodeView *v = view();
    return v && v->reindenting();
}

QString ucListBox::Text()
{
    CodeView *v = view();
    return v ? v->Text() : QString();
}

void ucListBox::setText(const QString &str)
{
    if (CodeView *v = view())
        v->setText(str);
}

int ucListBox::ListCount()
{
    CodeView *v = view();
    return v ? v->ListCount() : 0;
}

int ucListBox::ListIndex()
{
    CodeView *v = view();
    return v ? v->ListIndex() : 0;
}

QString ucListBox::List(int ListIndex)
{
    CodeView *v = view();
    return v ? v->List(ListIndex) : QString();
}

bool ucListBox::GetEndState()
{
    CodeView *v = view();
    return v && v->GetEndState();
}

QString ucListBox::getValue()
{
    CodeView *v = view();
    return v ? v->getValue() : QString();
}

void ucListBox::setMarked(int line, bool marked)
{
    if (CodeView *v = view())
        v->setMarked(line, marked);
}

void ucListBox::AllProcText(bool vNewValue)
{
    if (CodeView *v = view())
        v->AllProcText(vNewValue);
}

long ucListBox::BackColor() const
{
    Control::ensureLoaded();
    return m_backColor;
}

void ucListBox::HScroll(bool vNewValue)
{
    if (CodeView *v = view())
        v->HScroll(vNewValue);
}

void ucListBox::setBackColor(long vNewValue)
{
    Control::ensureLoaded();
    m_backColor = vNewValue;
    UserControl::setBackColor(vNewValue);
    if (m_view)
        m_view->setBackColor(vNewValue);
}

void ucListBox::sGrid(const QString &str)
{
    if (CodeView *v = view())
        v->sGrid(str);
}

} // namespace controls
