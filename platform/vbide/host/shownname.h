#pragma once
// Names and captions as the host window shows them: one far wider than any window is cut
// to its start and "…" (the object model keeps it whole). Laying out a name of megabytes
// would cost seconds and gigabytes each time the window measures or paints it.
#include <QString>

namespace vbide {

constexpr qsizetype kLongestShownName = 300;

inline bool isCutForShowing(const QString &text)
{
    return text.size() > kLongestShownName;
}

inline QString shownName(const QString &text)
{
    return isCutForShowing(text) ? text.left(kLongestShownName) + u'\u2026' : text;
}

} // namespace vbide
