#pragma once
// Where a main window first stands: the size it is made for, made smaller where
// the screen's available area (less the window's frame) is smaller, and placed
// inside that area.
#include <QMargins>
#include <QRect>
#include <QSize>

namespace vbide {

// The window's geometry without its frame (what QWidget::setGeometry takes):
// at most `wanted`, with the frame inside `available`; centred in it.
QRect fittedWindowGeometry(const QSize &wanted, const QRect &available, const QMargins &frame);

// The frame a window manager is taken to put around a window before the real
// one is known: a title bar and thin borders.
inline constexpr QMargins AssumedWindowFrame{4, 30, 4, 4};

} // namespace vbide
