#include <forms/controls.h>

#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "listmodel_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <optional>

namespace forms {

namespace {

// While the list has the focus, its current item wears a dotted frame, as VB's
// list box shows where the keys act (the style draws one only after a Tab).
class FocusMarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (!(option.state & QStyle::State_HasFocus))
            return;
        const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                              : QPalette::Text;
        painter->save();
        painter->setPen(QPen(option.palette.color(role), 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// A list of one selection keeps its highlight on the current item. The view
// selects after it moved the current item, and a Click handler that lets events
// run may have moved it again meanwhile (a key typed fast): the view would then
// select the item it had moved to, and leave the current one unselected.
class SingleSelectView : public QListView {
public:
    using QListView::QListView;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QListView::keyPressEvent(event);
        selectCurrent();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        QListView::mousePressEvent(event);
        selectCurrent();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QListView::mouseMoveEvent(event);
        selectCurrent();
    }

private:
    void selectCurrent()
    {
        QItemSelectionModel *selection = selectionModel();
        const QModelIndex current = currentIndex();
        if (selectionMode() == SingleSelection && selection && current.isValid()
            && !selection->isSelected(current))
            selection->select(current, QItemSelectionModel::ClearAndSelect);
    }
};

} // namespace

class ListBox::Impl {
public:
    QListView *view = nullptr;
    ListModel *model = nullptr;
    int multiSelect = 0;
    int style = 0;
    bool settingIndex = false;
    // Scrolling lays out every item; repeated selections during a fill scroll once.
    QPersistentModelIndex pendingScroll;
    bool scrollQueued = false;
    // Owns the queued scroll: it goes with this state, also when the form object
    // goes before its widgets' deferred deletion.
    QObject scrollContext;

    void scrollLater(const QModelIndex &item)
    {
        pendingScroll = item;
        if (scrollQueued)
            return;
        scrollQueued = true;
        QTimer::singleShot(0, &scrollContext, [this] { flushScroll(); });
    }
    void flushScroll()
    {
        release();
        scrollQueued = false;
        if (view && pendingScroll.isValid())
            view->scrollTo(pendingScroll);
        pendingScroll = QPersistentModelIndex();
    }

    // A fill holds the view back from its first added item until a member needs
    // the view or the fill ends. Meanwhile the rows of the current item, the
    // selected items and the item to scroll to move along with insertions, as
    // the view's own would.
    struct HeldView {
        int current = -1;
        std::vector<int> selected;
        int scroll = -1;
    };
    int fillDepth = 0;
    std::optional<HeldView> held;

    void hold()
    {
        if (held || fillDepth == 0 || !view || !model)
            return;
        HeldView h;
        h.current = view->currentIndex().row();
        for (const QModelIndex &item : view->selectionModel()->selectedIndexes())
            h.selected.push_back(item.row());
        h.scroll = pendingScroll.isValid() ? pendingScroll.row() : -1;
        held = std::move(h);
        model->beginQuiet();
    }
    void inserted(int row)
    {
        if (!held)
            return;
        for (int *r : {&held->current, &held->scroll})
            if (*r >= row)
                ++*r;
        for (int &r : held->selected)
            if (r >= row)
                ++r;
    }
    void release()
    {
        if (!held)
            return;
        const HeldView h = std::move(*held);
        held.reset();
        FlagGuard guard(settingIndex);
        model->endQuiet();
        // The reset cleared the current item and the selection; the items come
        // back without scrolling a shown list to them, as they were never lost.
        QItemSelectionModel *selection = view->selectionModel();
        const bool autoScroll = view->hasAutoScroll();
        if (view->isVisible())
            view->setAutoScroll(false);
        if (h.current >= 0)
            selection->setCurrentIndex(model->index(h.current), QItemSelectionModel::NoUpdate);
        for (int row : h.selected)
            selection->select(model->index(row), QItemSelectionModel::Select);
        view->setAutoScroll(autoScroll);
        if (h.scroll >= 0)
            pendingScroll = model->index(h.scroll);
    }
};

ListBox::ListBox(ControlHost *host, const QString &name)
    : ListControl(host, name), d(std::make_unique<Impl>())
{
}

ListBox::~ListBox() = default;

QWidget *ListBox::createWidget(QWidget *parent)
{
    d = std::make_unique<Impl>();
    d->view = new SingleSelectView(parent);
    attachList(new ListModel(d->view));
    d->model = m_model;
    m_model->hidesTails = true;
    d->view->setModel(m_model);
    d->view->setUniformItemSizes(true);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Items may carry hidden tails after long runs of blanks: no sideways scrolling unless
    // asked for (the model hides the tails).
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setTextElideMode(Qt::ElideNone);
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    d->view->setItemDelegate(new FocusMarkDelegate(d->view));
    QObject::connect(d->view->selectionModel(), &QItemSelectionModel::currentChanged, d->view,
                     [this](const QModelIndex &current) {
                         if (!d->settingIndex && current.isValid())
                             runGuarded([this] { raise(onClick); });
                     });
    return d->view;
}

void ListBox::widgetCreated()
{
    relayEvents(d->view->viewport());
}

void ListBox::widgetDestroying()
{
    d->held.reset();
    d->view = nullptr;
    d->model = nullptr;
    m_model = nullptr;
}

double ListBox::ContentWidth() const
{
    if (!d->view)
        return 0;
    d->release();
    const int items = std::max(0, d->view->sizeHintForColumn(0));
    const int bar = d->view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, d->view);
    return toTwips(items + 2 * d->view->frameWidth() + bar + 2);
}

void ListBox::beginFill()
{
    ++d->fillDepth;
}

void ListBox::endFill()
{
    if (d->fillDepth > 0 && --d->fillDepth == 0)
        d->release();
}

void ListBox::AddItem(const QString &item, int index)
{
    ensureLoaded();
    if (index > m_model->count())
        vb::raiseError(5);
    FlagGuard guard(d->settingIndex);
    d->hold();
    m_newIndex = m_model->insert(item, index, m_sorted);
    d->inserted(m_newIndex);
}

void ListBox::AddRows(std::shared_ptr<const ListRows> rows)
{
    ensureLoaded();
    d->release();
    FlagGuard guard(d->settingIndex);
    m_model->insertRows(std::move(rows), m_sorted);
    m_newIndex = -1;
}

void ListBox::AddItemsFrom(const ListBox &source, int first, int count)
{
    ensureLoaded();
    source.ensureLoaded();
    if (count < 0 || first < 0 || first + count > source.m_model->count())
        vb::raiseError(5);
    d->release();
    FlagGuard guard(d->settingIndex);
    m_model->insertFrom(*source.m_model, first, count, m_sorted);
    m_newIndex = -1;
}

void ListBox::RemoveItems(int first, int count)
{
    ensureLoaded();
    d->release();
    if (count < 0 || first < 0 || first + count > m_model->count())
        vb::raiseError(5);
    FlagGuard guard(d->settingIndex);
    const int current = d->view->currentIndex().row();
    m_model->removeRows(first, count);
    if (current >= first && current < first + count)
        d->view->setCurrentIndex({});
    m_newIndex = -1;
}

int ListBox::FindPrefixed(QStringView prefix, int from) const
{
    ensureLoaded();
    for (int i = std::max(0, from); i < m_model->count(); ++i)
        if (m_model->startsWith(i, prefix))
            return i;
    return -1;
}

const ListRows *ListBox::SharedRows(int index, int *row) const
{
    ensureLoaded();
    checkRow(index);
    return m_model->sharedRows(index, row);
}

void ListBox::RemoveItem(int index)
{
    RemoveItems(index, 1);
}

void ListBox::Clear()
{
    ensureLoaded();
    d->release();
    FlagGuard guard(d->settingIndex);
    m_model->clear();
    m_newIndex = -1;
}

void ListBox::setList(int index, const QString &value)
{
    ensureLoaded();
    if (index == m_model->count()) {
        AddItem(value); // VB appends when List(ListCount) is set
        return;
    }
    checkRow(index);
    d->release();
    m_model->setText(index, value);
}

int ListBox::ListIndex() const
{
    ensureLoaded();
    d->release();
    return d->view ? d->view->currentIndex().row() : -1;
}

void ListBox::setListIndex(int index)
{
    ensureLoaded();
    if (index < -1 || index >= m_model->count())
        vb::raiseError(380); // "Invalid property value"
    d->release();
    {
        FlagGuard guard(d->settingIndex);
        if (index == -1) {
            d->view->selectionModel()->clear();
            return;
        }
        const QModelIndex item = m_model->index(index);
        const auto flags = d->multiSelect == 0 ? QItemSelectionModel::ClearAndSelect
                                               : QItemSelectionModel::Current;
        d->view->selectionModel()->setCurrentIndex(item, flags);
        d->scrollLater(item);
    }
    // Every assignment of an item raises Click, also of the current one.
    raise(onClick);
}

int ListBox::TopIndex() const
{
    ensureLoaded();
    if (!d->view || m_model->count() == 0)
        return 0;
    d->flushScroll();
    const QModelIndex top = d->view->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ListBox::setTopIndex(int index)
{
    ensureLoaded();
    if (index < 0 || index >= m_model->count())
        vb::raiseError(380);
    d->release();
    d->pendingScroll = QPersistentModelIndex();
    d->view->scrollTo(m_model->index(index), QAbstractItemView::PositionAtTop);
}

QString ListBox::Text() const
{
    const int index = ListIndex();
    return index >= 0 ? List(index) : QString();
}

int ListBox::MultiSelect() const
{
    ensureLoaded();
    return d->multiSelect;
}

void ListBox::setMultiSelect(int value)
{
    ensureLoaded();
    d->release();
    d->multiSelect = value;
    d->view->setSelectionMode(value == 1   ? QAbstractItemView::MultiSelection
                              : value == 2 ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
}

bool ListBox::Selected(int index) const
{
    ensureLoaded();
    checkRow(index);
    d->release();
    if (d->style == 1)
        return m_model->checked(index);
    return d->view->selectionModel()->isSelected(m_model->index(index));
}

void ListBox::setSelected(int index, bool value)
{
    ensureLoaded();
    checkRow(index);
    d->release();
    if (d->style == 1) {
        if (m_model->checked(index) != value) {
            m_model->setChecked(index, value);
            raise(onItemCheck, index);
        }
        return;
    }
    if (d->multiSelect == 0) {
        if (value)
            setListIndex(index);
        else if (ListIndex() == index)
            setListIndex(-1);
        return;
    }
    FlagGuard guard(d->settingIndex);
    d->view->selectionModel()->select(m_model->index(index),
                                      value ? QItemSelectionModel::Select
                                            : QItemSelectionModel::Deselect);
}

int ListBox::Style() const
{
    ensureLoaded();
    return d->style;
}

void ListBox::setStyle(int value)
{
    ensureLoaded();
    d->style = value == 1 ? 1 : 0;
    m_model->checkable = d->style == 1;
    m_model->checkToggled = [this](int row) { runGuarded([this, row] { raise(onItemCheck, row); }); };
}

bool ListBox::ScrollsSideways() const
{
    ensureLoaded();
    return d->view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

// The scroll range is the widest item's, so every item is measured, not the first alone.
void ListBox::setScrollsSideways(bool value)
{
    ensureLoaded();
    d->view->setUniformItemSizes(!value);
    d->view->setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int ListBox::SelCount() const
{
    ensureLoaded();
    d->release();
    if (d->style == 1) {
        int n = 0;
        for (int i = 0; i < m_model->count(); ++i)
            n += m_model->checked(i) ? 1 : 0;
        return n;
    }
    return d->view ? int(d->view->selectionModel()->selectedIndexes().size()) : 0;
}

int ListBox::ItemAt(double x, double y) const
{
    ensureLoaded();
    d->release();
    if (!d->view)
        return -1;
    d->flushScroll();
    const QPoint p = d->view->viewport()->mapFrom(d->view, QPoint(toPixels(x), toPixels(y)));
    const QModelIndex index = d->view->indexAt(p);
    return index.isValid() ? index.row() : -1;
}

std::optional<vb::Variant> ListBox::callMember(const QString &member,
                                               const QList<vb::Variant> &args)
{
    if (vb::sameMember(member, QStringLiteral("Selected")) && !args.isEmpty())
        return vb::Variant(Selected(vb::CLng(args[0])));
    return ListControl::callMember(member, args);
}

const PropertyTable &ListBox::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<ListBox>("ListIndex", [](ListBox &c) { return c.ListIndex(); },
                      [](ListBox &c, const Variant &v) { c.setListIndex(vb::CLng(v)); }),
        readOnly<ListBox>("ListCount", [](ListBox &c) { return c.ListCount(); }),
        readOnly<ListBox>("NewIndex", [](ListBox &c) { return c.NewIndex(); }),
        readOnly<ListBox>("SelCount", [](ListBox &c) { return c.SelCount(); }),
        readOnly<ListBox>("Text", [](ListBox &c) { return c.Text(); }),
        prop<ListBox>("TopIndex", [](ListBox &c) { return c.TopIndex(); },
                      [](ListBox &c, const Variant &v) { c.setTopIndex(vb::CLng(v)); }),
        prop<ListBox>("Sorted", [](ListBox &c) { return c.Sorted(); },
                      [](ListBox &c, const Variant &v) { c.setSorted(vb::CBool(v)); }),
        prop<ListBox>("Style", [](ListBox &c) { return c.Style(); },
                      [](ListBox &c, const Variant &v) { c.setStyle(vb::CLng(v)); }),
        prop<ListBox>("MultiSelect", [](ListBox &c) { return c.MultiSelect(); },
                      [](ListBox &c, const Variant &v) { c.setMultiSelect(vb::CLng(v)); }),
    }};
    return table;
}

} // namespace forms
