#include "rowpainter.h"
#include "codedocument.h"
#include "markup.h"
#include "textruns.h"

#include <QFontMetricsF>
#include <QPainter>

namespace controls {

namespace {

constexpr qreal twips(qreal t) { return t / 15.0; }

// The keyword mark takes no room; the SQL comment mark shows as a blank
// wherever a run draws it (the comment branch blanks it too).
QString withoutKeywordMarks(QString text)
{
    text.remove(QChar(markup::KeywordMark));
    text.replace(QChar(markup::CommentContinued), u' ');
    return text;
}

// The pen of the drawing surface: position, colour and emphasis.
class Pen {
public:
    Pen(QPainter &painter, const RowStyle &style) : m_p(painter), m_style(style) {}

    qreal x = 0;
    qreal y = 0;
    QColor color;
    QColor commentColor = qbColor(7);
    bool emphasis = false;   // bold and underlined

    QFont font() const
    {
        QFont f = m_style.metrics->font;
        if (emphasis) {
            f.setBold(true);
            f.setUnderline(true);
        }
        return f;
    }
    qreal width(const QString &text) const { return textWidth(font(), text); }
    void print(const QString &text, qreal atX)
    {
        const QString shown = withoutKeywordMarks(text);
        if (shown.isEmpty())
            return;
        const QFont f = font();
        m_p.setFont(f);
        m_p.setPen(color);
        m_p.drawText(QPointF(atX, y + QFontMetricsF(f).ascent()), shown);
    }
    void print(const QString &text) { print(text, x); }
    QPainter &painter() { return m_p; }
    const RowStyle &style() const { return m_style; }

private:
    QPainter &m_p;
    const RowStyle &m_style;
};

void paintImage(QPainter &p, const QPixmap &pixmap, QRectF target)
{
    if (!pixmap.isNull())
        p.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
}

// The run-mark bitmap of a library list entry (bTitle 1); the pen is at the
// start of the run.
void drawRunMark(Pen &pen, const QString &txt)
{
    if (pen.style().titleKind != 1 || !txt.contains(QString(14, u' ') + u'{'))
        return;
    const qsizetype q = txt.indexOf(QString(100, u' '));
    if (q < 0)
        return;
    const ViewMetrics &m = *pen.style().metrics;
    const bool ended = txt.lastIndexOf(QLatin1String("}!")) > q;
    // Measured from where the run starts (its indent and the gutter before
    // it), so that the mark stands two blanks after the caption.
    const qreal x = pen.x + pen.width(txt.left(q + 2)) + twips(10);
    paintImage(pen.painter(), ended ? pen.style().images->runMarkEnd : pen.style().images->runMark,
               QRectF(x, pen.y + twips(10), m.gutterWidth, m.rowHeight - twips(40)));
}

enum class Split { Keyword, Comment };

QString drawSplit(Pen &pen, const QString &txt, qsizetype at, Split kind)
{
    const QString head = txt.left(at);
    pen.print(head);
    const qreal x = pen.x + pen.width(head);
    const QString tail = txt.mid(at);
    drawRunMark(pen, txt);
    if (kind == Split::Keyword) {
        pen.print(tail, x - 1);   // double-struck, one pixel apart
        pen.print(tail, x);
    } else {
        pen.color = pen.commentColor;
        pen.print(tail, x);
    }
    return head + tail;
}

QString drawEmphasised(Pen &pen, const QString &txt, const QColor &color)
{
    pen.color = color;
    pen.emphasis = true;
    pen.print(txt);
    return txt;
}

QString drawIconPrefix(Pen &pen, const QString &txt, const IconPrefix &icon)
{
    const ViewImages &images = *pen.style().images;
    const ViewMetrics &m = *pen.style().metrics;
    const qreal xi = pen.x + twips(60);
    const QPixmap *picture = nullptr;
    if (icon.number == QLatin1String("*"))
        picture = &images.runMarkEnd;
    else {
        bool ok = false;
        const int n = icon.number.toInt(&ok);
        if (ok && n >= 1 && n <= images.icons.size())
            picture = &images.icons[n - 1];
    }
    if (picture)
        paintImage(pen.painter(), *picture,
                   QRectF(xi, pen.y + twips(10), m.gutterWidth, m.rowHeight - twips(40)));
    const QString shown = u' ' + txt.mid(icon.textStart);
    pen.x = xi + twips(180);
    pen.print(shown);
    return shown;
}

// DrawTextRun: one run at the pen; returns the text as drawn.
QString drawTextRun(Pen &pen, QString txt)
{
    const RunKind kind = classifyRun(txt, pen.style().document->mode());
    switch (kind.type) {
    case RunType::Heading:
        return drawEmphasised(pen, headingText(txt), qbColor(1));
    case RunType::Link:
        return drawEmphasised(pen, txt.mid(kind.at), qbColor(5));
    case RunType::Keyword:
        return drawSplit(pen, txt, kind.at, Split::Keyword);
    case RunType::Comment:
        return drawSplit(pen, commentText(txt, kind), kind.at, Split::Comment);
    case RunType::Icon:
        return drawIconPrefix(pen, txt, kind.icon);
    case RunType::Plain:
        break;
    }
    pen.print(txt);
    return txt;
}

void drawBackground(QPainter &p, const RowStyle &style, int y, int line, Highlight highlight)
{
    const ViewMetrics &m = *style.metrics;
    const LineStore &lines = style.document->lines();
    QColor background = highlight == Highlight::Current ? fromVbColor(viewcolor::Selection)
                                                        : style.background;
    if (lines.isMarked(line))
        background = qbColor(highlight == Highlight::Current ? 8 : 7);
    p.fillRect(QRect(0, y, m.rowWidth, m.rowHeight), background);
    p.fillRect(QRect(0, y, m.gutterWidth, m.rowHeight), style.gutter);
    p.fillRect(QRect(m.gutterWidth, y, 1, m.rowHeight), Qt::black);
}

void drawRunHead(QPainter &p, const RowStyle &style, int y)
{
    const ViewMetrics &m = *style.metrics;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(qbColor(14));
    p.setPen(fromVbColor(0xFF));
    const qreal r = twips(40);
    p.drawEllipse(QPointF(m.gutterWidth / 2.0, y + m.rowHeight / 2.0), r, r);
    p.restore();
}

void drawCurrentMarks(QPainter &p, const RowStyle &style, int y)
{
    const ViewMetrics &m = *style.metrics;
    if (!style.focused) {
        p.fillRect(QRect(0, y, m.rowWidth, m.rowHeight), fromVbColor(viewcolor::Unfocused));
        p.setPen(fromVbColor(viewcolor::UnfocusedFrame));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(0, y, m.rowWidth - 1, m.rowHeight - 1));
        p.fillRect(QRect(0, y, m.gutterWidth, m.rowHeight), style.gutter);
        p.fillRect(QRect(m.gutterWidth, y, 1, m.rowHeight), Qt::black);
    }
    paintImage(p, style.images->current,
               QRectF(twips(10), y + twips(10), m.gutterWidth - twips(20), m.rowHeight - twips(20)));
}

void drawNodeBox(Pen &pen, qreal xText, int indent, bool collapsed)
{
    const ViewMetrics &m = *pen.style().metrics;
    QPainter &p = pen.painter();
    const qreal x0 = std::round(xText + pen.width(QString(std::max(indent - 5, 0), u' ')) + twips(2));
    const QRectF box(x0, pen.y + std::round(twips(40)), std::round(twips(150)),
                     m.rowHeight - 2 * std::round(twips(40)));
    p.setPen(pen.color);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    const qreal mid = std::round(box.center().y());
    const qreal left = collapsed ? x0 + std::round(twips(35)) : x0 + std::round(twips(38));
    p.drawLine(QPointF(left, mid), QPointF(box.right() - (left - x0), mid));
    if (collapsed) {
        const qreal cx = std::round(box.center().x());
        p.drawLine(QPointF(cx, box.top() + 2), QPointF(cx, box.bottom() - 2));
    }
}

void drawTreeItem(Pen &pen, const QString &t, int line, int level, int skip)
{
    const LineStore &lines = pen.style().document->lines();
    const TreeItemText item = treeItemText(t, lines.text(line), level);
    const QString shown = item.text.mid(skip - 1);
    const qreal xText = pen.x;
    drawTextRun(pen, shown);
    if (item.nodeIndent >= 1 && skip < 2)
        drawNodeBox(pen, xText, item.nodeIndent, lines.contains(line + 1) && lines.isHidden(line + 1));
}

void drawGridLine(Pen &pen, const QString &t, qreal xText)
{
    const RowStyle &style = pen.style();
    const QList<GridCell> cells = gridCells(t, style.document->viewMode().layout);
    const qreal shift = twips(style.hOffset * 50);
    qreal xCell = xText - shift;
    for (const GridCell &cell : cells) {
        if (cell.columnTwips >= 0) {
            const qreal xLine = twips(cell.columnTwips) - shift;
            pen.painter().fillRect(QRect(int(std::round(xLine)), int(pen.y), 1,
                                         style.metrics->rowHeight),
                                   Qt::black);
            xCell = xLine + twips(100);
        }
        pen.print(cell.text, xCell);
    }
}

} // namespace

qreal textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(withoutKeywordMarks(text));
}

void clearView(QPainter &painter, const RowStyle &style, int pageRows)
{
    const ViewMetrics &m = *style.metrics;
    const int height = std::max(pageRows, 1) * m.rowHeight;
    painter.fillRect(QRect(0, 0, m.rowWidth, height), style.background);
    painter.fillRect(QRect(0, 0, m.gutterWidth, height), style.gutter);
    painter.fillRect(QRect(m.gutterWidth, 0, 1, height), Qt::black);
}

namespace {

void drawLineBody(QPainter &painter, const RowStyle &style, int y, int line, Highlight highlight);

// The focused view's current line wears a dotted frame after the gutter: the
// light fill alone hardly differs from the unfocused look.
void drawFocusMark(QPainter &p, const RowStyle &style, int y)
{
    const ViewMetrics &m = *style.metrics;
    p.save();
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(m.gutterWidth + 1, y, m.rowWidth - m.gutterWidth - 2, m.rowHeight - 1));
    p.restore();
}

} // namespace

void drawLine(QPainter &painter, const RowStyle &style, int y, int line, Highlight highlight)
{
    if (!style.document->lines().contains(line))
        return;
    drawLineBody(painter, style, y, line, highlight);
    if (highlight == Highlight::Current && style.focused)
        drawFocusMark(painter, style, y);
}

namespace {

void drawLineBody(QPainter &painter, const RowStyle &style, int y, int line, Highlight highlight)
{
    const LineStore &lines = style.document->lines();
    drawBackground(painter, style, y, line, highlight);
    const int attribute = lines.attribute(line);
    if (attribute & attr::RunHead)
        drawRunHead(painter, style, y);
    if (highlight == Highlight::Current)
        drawCurrentMarks(painter, style, y);
    if (isHiddenAttr(attribute))
        return;

    Pen pen(painter, style);
    pen.y = y;
    // Comments are grey, as a marked row is: there they are drawn darker.
    if (lines.isMarked(line) && highlight != Highlight::Current)
        pen.commentColor = qbColor(8);
    qreal xText = style.metrics->gutterWidth;
    const QString t = u' ' + lines.text(line);
    if (style.document->mode() == DisplayMode::Grid) {
        pen.color = style.levels->forLevel(levelOf(attribute));
        drawGridLine(pen, t, xText);
        return;
    }
    const LevelRuns runs = splitLevelRuns(t, levelOf(attribute), style.hOffset + 1);
    for (const LevelRun &run : runs.runs) {
        pen.x = xText;
        pen.emphasis = false;
        pen.color = style.levels->forLevel(run.level);
        xText += pen.width(drawTextRun(pen, run.text));
    }
    pen.x = xText;
    pen.emphasis = false;
    pen.color = style.levels->forLevel(runs.finalLevel);
    if (style.document->isTree())
        drawTreeItem(pen, runs.rest, line, runs.finalLevel, runs.restSkip);
    else
        drawTextRun(pen, runs.rest.mid(runs.restSkip - 1));
}

} // namespace

} // namespace controls
