#pragma once
// Draws code view rows: gutter, level-coloured runs, keywords double-struck,
// comments, headings, links, icons, run marks, tree indentation with node
// boxes and grid cells. Geometry given in twips by the control's rules is
// converted here (15 twips per pixel); rows are drawn in pixels.
#include "viewcolors.h"

#include <QFont>
#include <QList>
#include <QPixmap>

class QPainter;

namespace controls {

class CodeDocument;

struct ViewMetrics {
    QFont font;            // the drawing surface's font
    int rowHeight = 16;    // nRowHeight in pixels
    int gutterWidth = 16;  // nGutterWidth in pixels
    int rowWidth = 0;      // nRowWidth in pixels
};

struct ViewImages {
    QPixmap current;      // img: drawn in the gutter of the current line
    QPixmap runMark;      // img1
    QPixmap runMarkEnd;   // img2, also the "*" icon
    QList<QPixmap> icons; // imgList, numbered from 1 by AddIcon
};

struct RowStyle {
    const CodeDocument *document = nullptr;
    const ViewMetrics *metrics = nullptr;
    const ViewImages *images = nullptr;
    const LevelColors *levels = nullptr;
    QColor gutter;
    QColor background = Qt::white;
    int hOffset = 0;       // characters hidden at the left (hs value)
    bool focused = false;
    int titleKind = 0;     // bTitle
};

enum class Highlight { None, Current };

// Fills the page with the background and the gutter band (ClearView).
void clearView(QPainter &painter, const RowStyle &style, int pageRows);

// DrawLine: line `line` with its top at pixel row y.
void drawLine(QPainter &painter, const RowStyle &style, int y, int line, Highlight highlight);

// Width of a text as drawn: the keyword mark has no width, Chr(6) is a blank.
qreal textWidth(const QFont &font, const QString &text);

} // namespace controls
