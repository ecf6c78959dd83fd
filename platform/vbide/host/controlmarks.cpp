#include "controlmarks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace vbide {

bool isControlMark(QChar c)
{
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F;
}

namespace {

// The block state of a line whose layout holds the marks' room.
constexpr int kMarked = 0x4D4B;

qreal columnOf(const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(u'x');
}

// The room the character takes in a line as laid out (none for a NUL, which the font's
// metrics would give the width of a missing glyph).
qreal laidOutWidth(QChar c, const QFont &font)
{
    QTextLayout layout(QString(c), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.cursorToX(1) - line.cursorToX(0) : 0;
}

} // namespace

bool roomForControls(const QTextBlock &block, const QFont &font)
{
    // A block without marks, now and before, keeps its layout as it is (or unmade).
    const QString text = block.text();
    if (block.userState() != kMarked && std::none_of(text.begin(), text.end(), isControlMark))
        return false;
    QTextLayout *layout = block.layout();
    if (!layout)
        return false;
    const qreal columnWidth = columnOf(font);
    QList<QTextLayout::FormatRange> ranges;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isControlMark(text[i]))
            continue;
        // The font's own advance for the character (none for a NUL), made up to a column.
        const qreal own = laidOutWidth(text[i], font);
        QTextCharFormat room;
        room.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        room.setFontLetterSpacing(std::max<qreal>(0, columnWidth - own));
        ranges.append({int(i), 1, room});
    }
    layout->setFormats(ranges);
    QTextBlock(block).setUserState(ranges.isEmpty() ? -1 : kMarked);
    return true;
}

void paintControlMarks(QPainter &painter, const QTextBlock &block, const QPointF &origin, const QFont &font)
{
    const qreal columnWidth = columnOf(font);
    const QString text = block.text();
    QTextLayout *layout = block.layout();
    if (!layout)
        return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isControlMark(text[i]))
            continue;
        const QTextLine line = layout->lineForTextPosition(int(i));
        if (!line.isValid())
            continue;
        const qreal x = origin.x() + line.cursorToX(int(i));
        const QRectF cell(x + 1, origin.y() + line.y() + 2, std::max<qreal>(columnWidth - 2, 2), line.height() - 4);
        painter.fillRect(cell, QColor(192, 0, 0));
    }
}

} // namespace vbide
