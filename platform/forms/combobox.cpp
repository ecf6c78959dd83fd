#include <forms/controls.h>

#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "listmodel_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QComboBox>
#include <QLineEdit>

namespace forms {

namespace {

// Raises DropDown before the list opens.
class VbComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    bool locked = false;

    // Typing keeps what was typed: Qt's inline completion would put an earlier
    // item in its place, and Enter would then take that item. The drop-down
    // still offers every item.
    void setTyped(bool typed)
    {
        setEditable(typed);
        if (typed)
            setCompleter(nullptr);
    }

    void showPopup() override
    {
        if (locked)
            return;
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!locked)
            QComboBox::keyPressEvent(event);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (!locked)
            QComboBox::wheelEvent(event);
    }
};

} // namespace

class ComboBox::Impl {
public:
    VbComboBox *box = nullptr;
    int style = 0;
    bool quiet = false;

};

ComboBox::ComboBox(ControlHost *host, const QString &name)
    : ListControl(host, name), d(std::make_unique<Impl>())
{
}

ComboBox::~ComboBox() = default;

QWidget *ComboBox::createWidget(QWidget *parent)
{
    *d = Impl();
    d->box = new VbComboBox(parent);
    attachList(new ListModel(d->box));
    d->box->setModel(m_model);
    d->box->setTyped(true);
    d->box->setInsertPolicy(QComboBox::NoInsert);
    d->box->setCurrentIndex(-1);
    d->box->beforePopup = [this] { runGuarded([this] { raise(onDropDown); }); };
    QObject::connect(d->box, &QComboBox::activated, d->box,
                     [this] { runGuarded([this] { raise(onClick); }); });
    QObject::connect(d->box, &QComboBox::editTextChanged, d->box, [this] {
        if (!d->quiet && d->style != 2)
            runGuarded([this] { raise(onChange); });
    });
    return d->box;
}

void ComboBox::widgetCreated()
{
    if (d->box->lineEdit())
        relayEvents(d->box->lineEdit());
}

void ComboBox::widgetDestroying()
{
    d->box = nullptr;
    m_model = nullptr;
}

void ComboBox::AddItem(const QString &item, int index)
{
    ensureLoaded();
    if (index > m_model->count())
        vb::raiseError(5);
    FlagGuard guard(d->quiet);
    const int current = d->box->currentIndex();
    const QString text = d->box->currentText();
    m_newIndex = m_model->insert(item, index, m_sorted);
    // The box selects the first item that arrives; VB's keeps no selection.
    if (current == -1 && d->box->currentIndex() != -1) {
        d->box->setCurrentIndex(-1);
        if (d->box->isEditable())
            d->box->setEditText(text);
    }
}

void ComboBox::RemoveItem(int index)
{
    ensureLoaded();
    if (!m_model->valid(index))
        vb::raiseError(5);
    FlagGuard guard(d->quiet);
    m_model->remove(index);
    m_newIndex = -1;
}

void ComboBox::Clear()
{
    ensureLoaded();
    FlagGuard guard(d->quiet);
    m_model->clear();
    d->box->setCurrentIndex(-1);
    if (d->box->isEditable())
        d->box->setEditText(QString());
    m_newIndex = -1;
}

void ComboBox::setList(int index, const QString &value)
{
    ensureLoaded();
    checkRow(index);
    m_model->setText(index, value);
}

int ComboBox::ListIndex() const
{
    ensureLoaded();
    if (!d->box)
        return -1;
    const int index = d->box->currentIndex();
    // An edited text that is no longer the chosen item leaves no item chosen.
    if (index >= 0 && d->style != 2 && d->box->currentText() != m_model->text(index))
        return -1;
    return index;
}

void ComboBox::setListIndex(int index)
{
    ensureLoaded();
    if (index < -1 || index >= m_model->count())
        vb::raiseError(380);
    const QString before = Text();
    {
        FlagGuard guard(d->quiet);
        d->box->setCurrentIndex(index);
        if (index == -1 && d->box->isEditable())
            d->box->setEditText(QString());
    }
    if (index == -1)
        return;
    if (d->style != 2 && Text() != before)
        raise(onChange);
    raise(onClick);
}

QString ComboBox::Text() const
{
    ensureLoaded();
    return d->box ? d->box->currentText() : QString();
}

void ComboBox::setText(const QString &value)
{
    ensureLoaded();
    if (d->style == 2) {
        // A drop-down list takes only the text of one of its items.
        for (int i = 0; i < m_model->count(); ++i)
            if (m_model->text(i).compare(value, Qt::CaseInsensitive) == 0) {
                setListIndex(i);
                return;
            }
        vb::raiseError(383); // "'Text' property is read-only"
    }
    if (value == Text())
        return;
    {
        FlagGuard guard(d->quiet);
        d->box->setEditText(value);
    }
    raise(onChange);
}

int ComboBox::Style() const
{
    ensureLoaded();
    return d->style;
}

void ComboBox::setStyle(int value)
{
    ensureLoaded();
    d->style = value;
    FlagGuard guard(d->quiet);
    d->box->setTyped(value != 2);
    if (d->box->lineEdit())
        relayEvents(d->box->lineEdit());
}

bool ComboBox::Locked() const
{
    ensureLoaded();
    return d->box->locked;
}

void ComboBox::setLocked(bool value)
{
    ensureLoaded();
    d->box->locked = value;
    if (QLineEdit *edit = d->box->lineEdit())
        edit->setReadOnly(value);
}

int ComboBox::SelStart() const
{
    ensureLoaded();
    QLineEdit *edit = d->box ? d->box->lineEdit() : nullptr;
    if (!edit)
        return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void ComboBox::setSelStart(int value)
{
    ensureLoaded();
    if (QLineEdit *edit = d->box->lineEdit())
        edit->setCursorPosition(value);
}

int ComboBox::SelLength() const
{
    ensureLoaded();
    QLineEdit *edit = d->box ? d->box->lineEdit() : nullptr;
    return edit ? int(edit->selectedText().size()) : 0;
}

void ComboBox::setSelLength(int value)
{
    ensureLoaded();
    if (QLineEdit *edit = d->box->lineEdit())
        edit->setSelection(SelStart(), value);
}

const PropertyTable &ComboBox::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<ComboBox>("ListIndex", [](ComboBox &c) { return c.ListIndex(); },
                       [](ComboBox &c, const Variant &v) { c.setListIndex(vb::CLng(v)); }),
        readOnly<ComboBox>("ListCount", [](ComboBox &c) { return c.ListCount(); }),
        readOnly<ComboBox>("NewIndex", [](ComboBox &c) { return c.NewIndex(); }),
        prop<ComboBox>("Text", [](ComboBox &c) { return c.Text(); },
                       [](ComboBox &c, const Variant &v) { c.setText(vb::CStr(v)); }),
        prop<ComboBox>("Sorted", [](ComboBox &c) { return c.Sorted(); },
                       [](ComboBox &c, const Variant &v) { c.setSorted(vb::CBool(v)); }),
        prop<ComboBox>("Style", [](ComboBox &c) { return c.Style(); },
                       [](ComboBox &c, const Variant &v) { c.setStyle(vb::CLng(v)); }),
        prop<ComboBox>("Locked", [](ComboBox &c) { return c.Locked(); },
                       [](ComboBox &c, const Variant &v) { c.setLocked(vb::CBool(v)); }),
        prop<ComboBox>("SelStart", [](ComboBox &c) { return c.SelStart(); },
                       [](ComboBox &c, const Variant &v) { c.setSelStart(vb::CLng(v)); }),
        prop<ComboBox>("SelLength", [](ComboBox &c) { return c.SelLength(); },
                       [](ComboBox &c, const Variant &v) { c.setSelLength(vb::CLng(v)); }),
    }};
    return table;
}

} // namespace forms
