#pragma once
// Control characters in a code window's lines (a NUL, a bell, ...), which the font draws
// as nothing or as a blank: each takes one column and shows as a mark, so that a character
// a save refuses can be seen. Only the drawing changes: the text keeps its characters.
#include <QTextBlock>

class QFont;
class QPainter;
class QPointF;

namespace vbide {

// Characters below a blank, tab aside, and DEL.
bool isControlMark(QChar c);

// Gives each control character of the block the room of one column of the font (the
// layout's additional formats: neither the text nor the undo history changes). True when
// the block's formats changed.
bool roomForControls(const QTextBlock &block, const QFont &font);

// Draws the marks of the block's control characters, its layout's origin at `origin`.
void paintControlMarks(QPainter &painter, const QTextBlock &block, const QPointF &origin, const QFont &font);

} // namespace vbide
