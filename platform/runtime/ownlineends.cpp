#include <runtime/ownlineends.h>

#include <runtime/textfile.h>

#include <QHash>
#include <QList>

namespace vb {

namespace {

struct Line {
    QString text;
    QString end; // "" for a last line without one
};

QList<Line> linesWithEnds(const QString &text)
{
    QList<Line> lines;
    for (const LineSpan &span : lineSpans(text))
        lines.append({text.mid(span.start, span.end - span.start), text.mid(span.end, span.next - span.end)});
    return lines;
}

} // namespace

QString withOwnLineEnds(const QString &original, const QString &edited, const QString &usual)
{
    const QList<Line> was = linesWithEnds(original);
    const QList<Line> is = linesWithEnds(edited);
    // matched[j]: the line of `was` that line j of `is` stands for; -1 for none.
    QList<qsizetype> matched(is.size(), -1);
    qsizetype head = 0;
    while (head < was.size() && head < is.size() && was[head].text == is[head].text) {
        matched[head] = head;
        ++head;
    }
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < is.size() - head
           && was[was.size() - 1 - tail].text == is[is.size() - 1 - tail].text) {
        matched[is.size() - 1 - tail] = was.size() - 1 - tail;
        ++tail;
    }
    // Between them each line takes the next line of its text after the last
    // one taken; every text's list of places is walked once.
    QHash<QString, QList<qsizetype>> places;
    for (qsizetype i = head; i < was.size() - tail; ++i)
        places[was[i].text].append(i);
    QHash<QString, qsizetype> next;
    qsizetype last = head - 1;
    for (qsizetype j = head; j < is.size() - tail; ++j) {
        const auto found = places.constFind(is[j].text);
        if (found == places.cend())
            continue;
        qsizetype &k = next[is[j].text];
        while (k < found->size() && found->at(k) <= last)
            ++k;
        if (k == found->size())
            continue;
        matched[j] = found->at(k);
        last = matched[j];
    }
    QString out;
    out.reserve(edited.size());
    for (qsizetype j = 0; j < is.size(); ++j) {
        out += is[j].text;
        if (is[j].end.isEmpty())
            continue; // the last line, without a line end
        const qsizetype i = matched[j];
        out += i >= 0 && !was[i].end.isEmpty() ? was[i].end : usual;
    }
    return out;
}

} // namespace vb
