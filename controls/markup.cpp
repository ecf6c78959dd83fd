#include "markup.h"

namespace controls {

int normalizeLevel(int level)
{
    return level < 0 ? 200 - level : level;
}

int levelAfterMarkers(int level, QStringView stored)
{
    const qsizetype n = stored.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (stored[i] != u'/' || stored[i + 2] != u'\\')
            continue;
        const QChar middle = stored[i + 1];
        if (middle == u'+') {
            ++level;
            i += 2;
        } else if (middle == u'-') {
            --level;
            i += 2;
        }
    }
    return level;
}

QString plainText(QStringView stored)
{
    // Removed one kind after the other, as the hosts' readers always did.
    QString out = stored.toString();
    out.remove(QLatin1String("/+\\"));
    out.remove(QLatin1String("/-\\"));
    out.remove(QChar(markup::KeywordMark));
    out.remove(QChar(markup::TreePrefix));
    out.remove(QChar(markup::CommentContinued));
    return out;
}

} // namespace controls
