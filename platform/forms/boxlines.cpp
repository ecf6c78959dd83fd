#include <forms/boxlines.h>

#include <vector>

namespace forms {

namespace {

// The characters at which the editor's text document starts a new block.
bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case u'\n':
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
    case 0xFDD0: // the document's frame marks
    case 0xFDD1:
        return true;
    default:
        return false;
    }
}

bool sameLines(const GivenLines &given, const QList<EditorBlock> &blocks)
{
    if (given.lines.size() != blocks.size())
        return false;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (blocks[i].text != given.lines[i])
            return false;
    return true;
}

} // namespace

GivenLines givenLines(const QString &text)
{
    GivenLines given{text, {}, {}};
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksLine(text[i]))
            continue;
        const qsizetype endLength = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        given.lines.append(text.mid(start, i - start));
        given.ends.append(text.mid(i, endLength));
        i += endLength - 1;
        start = i + 1;
    }
    given.lines.append(text.mid(start));
    return given;
}

QStringList blockEnds(const GivenLines &given, const QList<EditorBlock> &blocks)
{
    if (blocks.isEmpty())
        return {};
    if (sameLines(given, blocks))
        return given.ends;
    QStringList ends;
    ends.reserve(blocks.size() - 1);
    std::vector<bool> taken(size_t(given.ends.size()), false);
    for (qsizetype i = 0; i + 1 < blocks.size(); ++i) {
        const int tag = blocks[i].tag;
        if (tag >= 0 && tag < given.ends.size() && !taken[size_t(tag)]) {
            taken[size_t(tag)] = true;
            ends.append(given.ends[tag]);
        } else {
            ends.append(QStringLiteral("\r\n"));
        }
    }
    return ends;
}

QString vbBlockText(const QString &blockText)
{
    QString text = blockText;
    return text.replace(QChar(0x2028), QLatin1String("\r\n"));
}

} // namespace forms
