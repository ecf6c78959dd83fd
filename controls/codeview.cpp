#include "codeview.h"
#include "codeview_p.h"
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

CodeView::Impl::Impl(CodeView *owner) : q(owner), vars(owner)
{
    metrics.font = surfaceFont();
    images = defaultViewImages();
    measure();
}

void CodeView::Impl::measure()
{
    const QFontMetricsF fm(metrics.font);
    metrics.rowHeight = std::max(1, int(std::ceil(fm.height())));
    metrics.gutterWidth = roundHalfEven(fm.horizontalAdvance(QStringLiteral("    ")));
}

void CodeView::Impl::ensureLayout()
{
    if (q->size() != laidOutSize)
        layoutChildren();
}

void CodeView::Impl::buildChildren()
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
    QObject::connect(tmr, &QTimer::timeout, q, [this] { autoScrollTick(); });
    buildMenus();
    buildQuickWidgets();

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
void CodeView::Impl::layoutChildren()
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
    if (lbx->isVisible())
        placeQuickList();

    if (doc.lines().count() > 1) {
        positionAt(pos.current);
    } else {
        clearView();
        drawPage(true);
    }
}

CodeView::CodeView(QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>(this))
{
    setObjectName(QStringLiteral("CodeView"));
    d->buildChildren();
    setBackColor(viewcolor::ButtonFace);
    resize(200, 10 * d->metrics.rowHeight);
    d->layoutChildren();
}

// The children outlive the view's state while QWidget tears them down: no
// input, event or signal reaches it from then on.
CodeView::~CodeView()
{
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    d->tmr->stop();
    d->pic->setInput(nullptr);
    delete d->quickHook;
}

void CodeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    d->layoutChildren();
}

void CodeView::AddTreeItem(const QString &str, int icv, bool bHide)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addTreeItem(str, icv, bHide);
    d->lineAppended(wasEmpty);
}

void CodeView::GoHome()
{
    d->ensureLayout();
    if (d->pos.current > 1)
        d->previous = d->pos.current;
    SetStrPos(1);
    d->setBarValue(d->vs, 0);
}

int CodeView::SetStrPos(int numstr)
{
    d->ensureLayout();
    return d->positionAt(numstr);
}

void CodeView::showLine(int line)
{
    d->ensureLayout();
    d->positionAt(line, true);
}

void CodeView::showLineOnRow(int line, int row)
{
    d->ensureLayout();
    if (!d->loading && d->doc.lines().contains(line))
        d->applyPosition(layout::positionOnRow(d->doc.lines(), d->pos, d->page, line, row), true);
}

void CodeView::ReplaceItem(int Num, const QString &str)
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

void CodeView::AddStr(const QString &str)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addStr(str, d->switches());
    d->lineAppended(wasEmpty);
}

void CodeView::AddItem(const QString &str)
{
    d->ensureLayout();
    const bool wasEmpty = d->doc.lines().isEmpty();
    d->doc.addItem(str, d->switches());
    d->lineAppended(wasEmpty);
}

int CodeView::AddIcon(const QString &str)
{
    QPixmap picture;
    if (str.isEmpty() || !picture.load(vb::resolvePath(str)))
        return 0;
    d->images.icons.append(picture);
    return int(d->images.icons.size());
}

void CodeView::Clear()
{
    d->ensureLayout();
    d->commitEdit();
    d->clear();
}

void CodeView::commitEdit()
{
    d->commitEdit();
}

bool CodeView::reindenting() const
{
    return d->doc.formatting && d->pending == PendingAction::None;
}

QString CodeView::Text() const
{
    return d->doc.text();
}

void CodeView::setText(const QString &str)
{
    d->ensureLayout();
    d->commitEdit();
    d->setText(str);
}

int CodeView::ListCount() const
{
    return d->doc.lines().count();
}

int CodeView::ListIndex() const
{
    return d->pos.current;
}

QString CodeView::List(int ListIndex) const
{
    return d->doc.lines().plainText(ListIndex);
}

bool CodeView::GetEndState() const
{
    return d->doc.endedProcedure();
}

QString CodeView::getValue() const
{
    return d->doc.value(d->pos.current);
}

void CodeView::setMarked(int line, bool marked)
{
    LineStore &lines = d->doc.lines();
    if (!lines.contains(line) || lines.isMarked(line) == marked)
        return;
    lines.setAttribute(line, lines.attribute(line) ^ attr::Marked);
    d->drawPage(true);
}

void CodeView::AllProcText(bool vNewValue)
{
    d->allProc = vNewValue;
}

long CodeView::BackColor() const
{
    return d->backColor;
}

void CodeView::HScroll(bool vNewValue)
{
    d->hs->setVisible(vNewValue);
    d->layoutChildren();
    Q_EMIT propertyChanged(QStringLiteral("HScroll"));
}

void CodeView::setBackColor(long vNewValue)
{
    d->backColor = vNewValue;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromVbColor(vNewValue));
    setPalette(pal);
    setAutoFillBackground(true);
    Q_EMIT propertyChanged(QStringLiteral("BackColor"));
}

void CodeView::sGrid(const QString &str)
{
    d->doc.setGrid(str);
    d->vars->yesColor = false;
}

void CodeView::setVariables(ListBoxVariables *variables)
{
    d->vars = variables ? variables : this;
}

void CodeView::setPrintFile(const QString &path)
{
    d->printFile = path;
}

void CodeView::setHostHider(std::function<void()> hide)
{
    d->hideHost = std::move(hide);
}

CodeSurface *CodeView::surface() const { return d->pic; }
QScrollBar *CodeView::verticalBar() const { return d->vs; }
QScrollBar *CodeView::horizontalBar() const { return d->hs; }
int CodeView::pageRows() const { d->ensureLayout(); return d->page; }
int CodeView::rowHeight() const { return d->metrics.rowHeight; }
int CodeView::gutterWidth() const { return d->metrics.gutterWidth; }
int CodeView::currentRow() const { return d->pos.row; }
int CodeView::topLine() const { return d->pos.top; }
bool CodeView::isLoading() const { return d->loading; }
quint64 CodeView::contentGeneration() const { return d->generation; }
bool CodeView::isEditing() const { return d->editLine != 0; }
int CodeView::lineAttribute(int line) const { return d->doc.lines().attribute(line); }

} // namespace controls
