#include "longline.h"
#include "markup.h"

#include <algorithm>

namespace controls {

QString shownLines(const QString &text)
{
    QString out;
    out.reserve(std::min(text.size(), qsizetype(1) << 20));
    const QStringView all(text);
    for (qsizetype from = 0; from < all.size();) {
        const qsizetype lf = all.indexOf(u'\n', from);
        const qsizetype end = lf < 0 ? all.size() : lf + 1;
        qsizetype body = end;
        while (body > from && (all[body - 1] == u'\n' || all[body - 1] == u'\r'))
            --body;
        const QStringView line = all.mid(from, body - from);
        if (isLongLine(line))
            out += line.left(ShownOfLongLine) + longLineNote(line.size()) + all.mid(body, end - body);
        else
            out += all.mid(from, end - from);
        from = end;
    }
    return out;
}

QString cutStoredLine(QStringView stored, qsizetype length, bool keepLevels)
{
    // Markup takes no room: the cut counts the characters plainText keeps.
    qsizetype i = 0;
    for (qsizetype shown = 0; i < stored.size() && shown < ShownOfLongLine;) {
        const QStringView rest = stored.mid(i);
        if (rest.startsWith(markup::OpenBlock) || rest.startsWith(markup::CloseBlock)) {
            i += 3;
            continue;
        }
        const char16_t c = stored[i].unicode();
        if (c != markup::KeywordMark && c != markup::TreePrefix && c != markup::CommentContinued)
            ++shown;
        ++i;
    }
    QString out = stored.left(i).toString() + longLineNote(length);
    if (keepLevels) {
        const int missing = levelAfterMarkers(0, stored) - levelAfterMarkers(0, stored.left(i));
        const QStringView marker = missing > 0 ? markup::OpenBlock : markup::CloseBlock;
        for (int k = 0; k < std::abs(missing); ++k)
            out += marker;
    }
    return out;
}

} // namespace controls
