#pragma once
// VB colour Longs as QColors: red in the lowest byte; &H800000xx are system colours
// taken from the application palette.

#include <QColor>

namespace forms {

QColor vbColor(long color);

} // namespace forms
