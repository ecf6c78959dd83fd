#pragma once
// The navigator's own small pictures, drawn in code: one 16 x 16 design per
// toolbar button tag and per image button of the window.
#include <QPixmap>
#include <QString>

namespace navigator {

// Picture for a name: a toolbar tag ("Previous", "Map", ...) or an image
// button name ("axForms", "cmGo", ...), drawn `size` pixels square. A null
// pixmap for an unknown name.
QPixmap iconFor(const QString &name, int size = 16);

} // namespace navigator
