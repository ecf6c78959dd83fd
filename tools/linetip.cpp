#include "linetip.h"

#include <forms/controls.h>

namespace tools {

namespace {

constexpr qsizetype TipLineLength = 100;  // characters of one line of the tip
constexpr qsizetype TipLength = 2000;     // characters a tip shows at most

} // namespace

QString lineTip(const QString &line)
{
    const QString shown = line.left(TipLength);
    QString tip;
    qsizetype start = 0;
    while (shown.size() - start > TipLineLength) {
        // Break after the last blank of the next piece; inside a word when there is none.
        const qsizetype blank = shown.lastIndexOf(u' ', start + TipLineLength);
        const qsizetype end = blank > start ? blank + 1 : start + TipLineLength;
        tip += shown.mid(start, end - start) + u'\n';
        start = end;
    }
    tip += shown.mid(start);
    if (line.size() > TipLength)
        tip += QStringLiteral("\n... (%1 characters in all)").arg(line.size());
    return tip;
}

void tipLineAt(forms::ListBox &list, double x, double y)
{
    const int item = list.ItemAt(x, y);
    const QString tip = item < 0 ? QString() : lineTip(list.List(item));
    if (list.ToolTipText() != tip)
        list.setToolTipText(tip);
}

} // namespace tools
