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

namespace {

bool isMarkerChar(char16_t c)
{
    return c == markup::KeywordMark || c == markup::TreePrefix || c == markup::CommentContinued;
}

} // namespace

bool plainTextEquals(QStringView stored, QStringView given)
{
    // Without "/" or a marker character of its own in the given text, every
    // "/" stored belongs to a block marker: one pass skips them all.
    for (const QChar c : given) {
        if (c == u'/' || isMarkerChar(c.unicode()))
            return plainText(stored) == given;
    }
    qsizetype g = 0;
    for (qsizetype i = 0; i < stored.size();) {
        const char16_t c = stored[i].unicode();
        if (c == u'/' && (stored.mid(i, 3) == markup::OpenBlock || stored.mid(i, 3) == markup::CloseBlock)) {
            i += 3;
            continue;
        }
        if (isMarkerChar(c)) {
            ++i;
            continue;
        }
        if (g >= given.size() || given[g].unicode() != c)
            return false;
        ++g;
        ++i;
    }
    return g == given.size();
}

} // namespace controls
