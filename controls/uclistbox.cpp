#include "uclistbox.h"
#include "uclistbox_p.h"
#include "viewimages.h"

#include <runtime/paths.h>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace controls {

namespace {

int roundHalfEven(double v)
{
    return int(std::nearbyint(v));   // the default rounding mode rounds halves to even
}

QFont surfaceFont()
{
    // Arial 9.75 pt maps to Liberation Sans at the same size.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    return font;
}

QFont editorFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

ucListBox::Impl::Impl(ucListBox *owner) : q(owner)
{
    metrics.font = surfaceFont();
    images = defaultViewImages();
    measure();
}

void ucListBox::Impl::measure()
{
    const QFontMetricsF fm(metrics.font);
    metrics.rowHeight = std::max(1, int(std::ceil(fm.height())));
    metrics.gutterWidth = roundHalfEven(fm.horizontalAdvance(QStringLiteral("    ")));
}

void ucListBox::Impl::ensureLayout()
{
    if (q->size() != laidOutSize)
        layoutChildren();
}

void ucListBox::Impl::buildChildren()
{
    pic = new CodeSurface(q);
    pic->setFont(metrics.font);
    pic->setInput(this);
    vs = new QScrollBar(Qt::Vertical, q);
    vs->setObjectName(QStringLiteral("vs"));
    hs = new QScrollBar(Qt::Horizontal, q);
    hs->setObjectName(QStringLiteral("hs"));
    hs->setMaximum(10);
    lbx = new QListWidget(q);
    lbx->setObjectName(QStringLiteral("lbx"));
    lbx->hide();
    txtEdit = new QLineEdit(q);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFont(editorFont());
    txtEdit->hide();
    tmr = new QTimer(q);
    tmr->setObjectName(QStringLiteral("tmr"));
    tmr->setInterval(50);

    QObject::connect(vs, &QScrollBar::valueChanged, q, [this](int value) {
        if (vs->isSliderDown()) {   // vs_Scroll: no Click while the thumb is dragged
            FlagGuard guard(noClick);
            verticalChanged(value);
        } else {
            verticalChanged(value);
        }
    });
    QObject::connect(hs, &QScrollBar::valueChanged, q, [this] { repaintPage(true); });
}

// UserControl_Resize: whole rows, scroll bars along the right and bottom edges.
void ucListBox::Impl::layoutChildren()
{
    if (resizing)
        return;
    FlagGuard guard(resizing);
    measure();
    page = std::max(1, roundHalfEven(double(q->height()) / metrics.rowHeight));
    if (!q->testAttribute(Qt::WA_LaidOut) && q->height() != page * metrics.rowHeight)
        q->resize(q->width(), page * metrics.rowHeight);

    const int hsHeight = hs->isVisibleTo(q) ? std::max(metrics.rowHeight - 3, 1) : 0;
    const int vsWidth = metrics.rowHeight;
    const int w = q->width();
    const int h = q->height();
    vs->setGeometry(w - vsWidth, 0, vsWidth, h - hsHeight);
    hs->setGeometry(0, h - hsHeight, w - vsWidth, hsHeight);
    pic->setGeometry(0, 0, std::max(w - vsWidth, 1), std::max(h - hsHeight, 1));
    metrics.rowWidth = pic->width();
    pic->resizeCanvas(QSize(pic->width(), page * metrics.rowHeight), Qt::white);
    vs->setPageStep(page + 1);
    laidOutSize = q->size();

    if (doc.lines().count() > 1) {
        positionAt(pos.current);
    } else {
        clearView();
        drawPage(true);
    }
}

ucListBox::ucListBox(QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>(this))
{
    setObjectName(QStringLiteral("ucListBox"));
    d->buildChildren();
    setBackColor(viewcolor::ButtonFace);
    resize(200, 10 * d->metrics.rowHeight);
    d->layoutChildren();
}

ucListBox::~ucListBox() = default;

void ucListBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layoutChildren();
}

void ucListBox::AddTreeItem(const QString &str, int icv, bool bHide)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addTreeItem(str, icv, bHide);
    d->lineAppended(wasEmpty);
}

void ucListBox::GoHome()
{
    d->ensureLayout();
    if (d->pos.current > 1)
        d->previous = d->pos.current;
    SetStrPos(1);
    d->setBarValue(d->vs, 0);
}

int ucListBox::SetStrPos(int numstr)
{
    d->ensureLayout();
    return d->positionAt(numstr);
}

void ucListBox::ReplaceItem(int Num, const QString &str)
{
    d->ensureLayout();
    if (!d->doc.lines().contains(Num))
        return;
    LevelShift shift;
    {
        FlagGuard guard(d->replacing);
        shift = d->doc.replaceItem(Num, str, d->switches());
    }
    // The current line is repainted with the page; so is a page whose
    // following levels moved.
    if (Num == d->pos.current || shift.delta != 0) {
        FlagGuard guard(d->replacing);
        d->repaintPage(false);
    }
}

void ucListBox::AddStr(const QString &str)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addStr(str, d->switches());
    d->lineAppended(wasEmpty);
}

void ucListBox::AddItem(const QString &str)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addItem(str, d->switches());
    d->lineAppended(wasEmpty);
}

int ucListBox::AddIcon(const QString &str)
{
    QPixmap picture;
    if (str.isEmpty() || !picture.load(vb::resolvePath(str)))
        return 0;
    d->images.icons.append(picture);
    return int(d->images.icons.size());
}

void ucListBox::Clear()
{
    d->ensureLayout();
    d->clear();
}

QString ucListBox::Text() const
{
    return d->doc.text();
}

void ucListBox::setText(const QString &str)
{
    d->ensureLayout();
    d->setText(str);
}

int ucListBox::ListCount() const
{
    return d->doc.lines().count();
}

int ucListBox::ListIndex() const
{
    return d->pos.current;
}

QString ucListBox::List(int ListIndex) const
{
    return d->doc.lines().plainText(ListIndex);
}

bool ucListBox::GetEndState() const
{
    return d->doc.endedProcedure();
}

QString ucListBox::getValue() const
{
    return d->doc.value(d->pos.current);
}

void ucListBox::AllProcText(bool vNewValue)
{
    d->allProc = vNewValue;
}

long ucListBox::BackColor() const
{
    return d->backColor;
}

void ucListBox::HScroll(bool vNewValue)
{
    d->hs->setVisible(vNewValue);
    d->layoutChildren();
    Q_EMIT propertyChanged(QStringLiteral("HScroll"));
}

void ucListBox::setBackColor(long vNewValue)
{
    d->backColor = vNewValue;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromVbColor(vNewValue));
    setPalette(pal);
    setAutoFillBackground(true);
    Q_EMIT propertyChanged(QStringLiteral("BackColor"));
}

void ucListBox::sGrid(const QString &str)
{
    d->doc.setGrid(str);
    yesColor = false;
}

CodeSurface *ucListBox::surface() const { return d->pic; }
QScrollBar *ucListBox::verticalBar() const { return d->vs; }
QScrollBar *ucListBox::horizontalBar() const { return d->hs; }
int ucListBox::pageRows() const { d->ensureLayout(); return d->page; }
int ucListBox::rowHeight() const { return d->metrics.rowHeight; }
int ucListBox::gutterWidth() const { return d->metrics.gutterWidth; }
int ucListBox::currentRow() const { return d->pos.row; }
int ucListBox::topLine() const { return d->pos.top; }
bool ucListBox::isLoading() const { return d->loading; }

} // namespace controls
