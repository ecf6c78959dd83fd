#include "maplayout.h"
#include "linetarget.h"

#include <addin/codetext.h>
#include <runtime/strings.h>

#include <QHash>

#include <cmath>
#include <utility>
#include <vector>

namespace map {

using vb::InStr;
using vb::Mid;

namespace {

constexpr float BoxLeft = 200, BoxWidth = 4500, BoxRight = 4700;
constexpr float RowHeight = 240;
constexpr float LaneStart = 5000, LaneEnd = 11200;
constexpr float RowLeft = 250, RowRight = 4600; // rows stand 50 and 100 inside the outline
constexpr double MaxRowWidth = 4410;
// A row set against the right end starts no further left than a row set
// against the left end: wider, it would begin on the outline, whose thick
// line covers its first characters.
constexpr double MaxRightAlignedWidth = RowRight - RowLeft;

// Rounds halves to the even number, as VB's rounding does.
double roundEven(double value)
{
    return std::nearbyint(value);
}

bool listed(const QString &filter, const QString &name)
{
    return filter.contains(name + u',');
}

// A filter that names none of the tree's components (the map of a standard
// module, which has no block of its own) keeps every block the tree shows.
bool namesABlock(const QStringList &lines, const QString &filter)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const QString name = headerName(lines[i]); !name.isEmpty() && listed(filter, name))
            return true;
    return false;
}

bool isPlacement(const QString &line)
{
    return line.startsWith(QStringLiteral("(0!)Used in "));
}

class Layout {
public:
    Layout(const QStringList &lines, const TextWidthFn &textWidth, int &iColor)
        : m_lines(lines), m_width(textWidth), m_color(iColor)
    {
    }

    MapDrawing run(const QString &filter, const QString &pName, double pictureHeight);

private:
    QString line(int i) const { return i >= 1 && i <= m_lines.size() ? m_lines[i - 1] : QString(); }
    int blockEnd(int h) const;
    void LayoutComponentBox(int h);
    void layoutRow(const QString &source, float top, bool header);
    void connectors();
    void referencesTo(int k);
    void usesOfMembers(int k);
    // Where the lines of every box name a key: "( key )" for references and
    // "( key " for uses, on the lines where the block's switch is on.
    using KeyIndex = QHash<QString, std::vector<std::pair<int, int>>>;
    KeyIndex indexKeys(bool refers) const;
    int connect(int k, int lk, const KeyIndex &index, const QString &key);
    void DrawConnector(int k, int lk, int j, int lj);
    void advanceLane();

    void record(float op, float a, float b) { m_d.DrawList.insert(m_d.DrawList.end(), {op, a, b}); }
    void MoveTo(float x, float y) { record(1, x, y); m_x = x; m_y = y; }
    void LineTo(float x, float y) { record(2, x, y); m_x = x; m_y = y; }
    void LineRel(float dx, float dy) { LineTo(m_x + dx, m_y + dy); }
    void SetLineWidth(float w) { record(10 * w, m_x, m_y); }
    void SetLineColor(float c) { record(3, c, 0); }
    void SetTextStyle(float s) { record(3, s, 1); }
    void DrawText(float x, float y, QString &text);
    void addText(float x, float y, const QString &text)
    {
        m_d.TextList << text;
        record(-float(m_d.TextList.size()), x, y);
    }

    const QStringList &m_lines;
    const TextWidthFn &m_width;
    int &m_color;
    MapDrawing m_d;
    float m_x = 0, m_y = 0;
    float m_yPos = 800;
    float m_xLane = LaneStart, m_step = 300, m_half = 150;
    KeyIndex m_refers, m_uses;
};

MapDrawing Layout::run(const QString &filter, const QString &pName, double pictureHeight)
{
    SetTextStyle(1);
    QString title = QStringLiteral("Project: ") + pName;
    DrawText(200, 200, title);
    SetTextStyle(0);
    const int n = int(m_lines.size());
    const bool filtering = filter.size() > 1 && namesABlock(m_lines, filter);
    for (int i = 2; i <= n; ++i) {
        const QString name = headerName(line(i));
        if (name.isEmpty() || (filtering && !listed(filter, name)))
            continue;
        ++m_d.nBox;
        m_d.BoxY.push_back(m_yPos);
        m_d.BoxLine.push_back(i);
        LayoutComponentBox(i);
    }
    m_d.yTotal = m_yPos;
    m_d.BoxY.push_back(m_yPos);
    m_d.BoxLine.push_back(n + 1);
    if (m_d.nBox >= 2)
        connectors();
    m_d.nPages = scrollPages(m_d.yTotal, pictureHeight);
    return std::move(m_d);
}

int Layout::blockEnd(int h) const
{
    int last = h;
    while (last < m_lines.size() && headerName(line(last + 1)).isEmpty())
        ++last;
    return last;
}

void Layout::LayoutComponentBox(int h)
{
    const int rows = blockEnd(h) - h + 1;
    SetLineWidth(3);
    MoveTo(BoxLeft, m_yPos);
    LineRel(BoxWidth, 0);
    LineRel(0, rows * RowHeight + 40);
    LineRel(-BoxWidth, 0);
    LineTo(BoxLeft, m_yPos);
    for (int r = 0; r < rows; ++r)
        layoutRow(line(h + r), m_yPos + r * RowHeight + 20, r == 0);
    m_yPos += rows * RowHeight + 40 + 480;
}

void Layout::layoutRow(const QString &source, float top, bool header)
{
    QString text = source;
    addin::CollapseSpaces(text);
    int style = 0;
    float x = RowLeft;
    if (header) {
        MoveTo(BoxLeft, top + 200);
        LineRel(BoxWidth, 0);
        text = Mid(text, 5);
        style = 1;
        x = float((BoxWidth - roundEven(m_width(text))) / 2 + BoxLeft);
    }
    if (text.startsWith(u'(') && InStr(text, QStringLiteral(")")) >= 2)
        text = Mid(text, InStr(text, QStringLiteral(")")) + 1);
    if (text == QStringLiteral("Public members"))
        style = 2;
    if (text == QStringLiteral("Uses") || text == QStringLiteral("Refers")) {
        SetLineWidth(1);
        MoveTo(BoxLeft, top - 10);
        LineRel(BoxWidth, 0);
        style = 2;
    }
    if (Mid(text, 5, 1) == QStringLiteral("(")) {
        if (const int close = InStr(6, text, QStringLiteral(")")); close > 5)
            text = Mid(text, close + 1);
    }
    if (const int on = InStr(text, QStringLiteral("[ On ")); on > 0)
        text = QStringLiteral("[ ") + Mid(text, on + 5);
    const double maxWidth = style == 0 ? MaxRightAlignedWidth : MaxRowWidth;
    while (!text.isEmpty() && m_width(text) > maxWidth)
        text.chop(std::min<qsizetype>(3, text.size()));
    if (style == 0) {
        x = float(RowRight - m_width(text));
        DrawText(x, top, text);
        return;
    }
    SetTextStyle(float(style));
    DrawText(x, top, text);
    SetTextStyle(0);
}

void Layout::DrawText(float x, float y, QString &text)
{
    if (text.startsWith(QStringLiteral("[ "))) {
        if (const int p = InStr(text, QStringLiteral(" ]")); p >= 2) {
            SetTextStyle(6);
            const QString part = text.left(p + 1);
            addText(x, y, part);
            x += float(m_width(part));
            SetTextStyle(0);
            text = Mid(text, p + 2);
        }
    }
    addText(x, y, text);
}

void Layout::connectors()
{
    if (m_d.nBox < 9) {
        m_step = 600;
        m_half = 300;
    }
    SetLineColor(float(m_color));
    m_refers = indexKeys(true);
    m_uses = indexKeys(false);
    for (int k = 1; k <= m_d.nBox; ++k) {
        referencesTo(k);
        usesOfMembers(k);
    }
}

void Layout::referencesTo(int k)
{
    const int h = m_d.BoxLine[k - 1];
    if (connect(k, h, m_refers, Mid(line(h), 5)) > 0) {
        advanceLane();
        ++m_color;
        SetLineColor(float(m_color));
    }
}

void Layout::usesOfMembers(int k)
{
    const int h = m_d.BoxLine[k - 1];
    const int n = int(m_lines.size());
    if (h + 1 > n || h + 1 == n || !line(h + 1).contains(QStringLiteral("Public mem")))
        return;
    const QString name = Mid(line(h), 5);
    const int end = m_d.BoxLine[k] - 1;
    for (int m = h + 2; m <= end; ++m) {
        QString member = line(m);
        if (member == QStringLiteral("Uses") || member == QStringLiteral("Refers"))
            break;
        if (const int blank = InStr(member, QStringLiteral(" ")); blank > 0)
            member = member.left(blank - 1);
        member = Mid(member, InStr(member, QStringLiteral(")")) + 1);
        if (connect(k, m, m_uses, name + u'.' + member) > 0) {
            ++m_color;
            advanceLane();
            SetLineColor(float(m_color));
        }
    }
}

// A line holds "( " & key & " )" (references) or "( " & key & " " (uses)
// exactly when, after one of its "( ", the run of characters up to the next
// blank is the key (keys hold no blank), followed by " )" for a reference.
Layout::KeyIndex Layout::indexKeys(bool refers) const
{
    KeyIndex index;
    for (int j = 1; j <= m_d.nBox; ++j) {
        bool on = false;
        for (int l = m_d.BoxLine[j - 1]; l < m_d.BoxLine[j]; ++l) {
            QString text = line(l);
            if (text == QStringLiteral("Uses")) {
                on = !refers;
            } else if (text == QStringLiteral("Refers")) {
                on = refers || on;
            } else if (refers && isPlacement(text)) {
                const QString rest = Mid(text, 12);
                const int colon = InStr(rest, QStringLiteral(":"));
                text = u'(' + (colon > 0 ? rest.left(colon - 1) : rest) + u')';
                on = colon > 0;
            }
            if (!on)
                continue;
            for (qsizetype p = text.indexOf(QStringLiteral("( ")); p >= 0;
                 p = text.indexOf(QStringLiteral("( "), p + 1)) {
                const qsizetype end = text.indexOf(u' ', p + 2);
                if (end <= p + 2 || (refers && text.mid(end, 2) != QStringLiteral(" )")))
                    continue;
                auto &places = index[text.mid(p + 2, end - p - 2)];
                if (places.empty() || places.back() != std::make_pair(j, l))
                    places.emplace_back(j, l);
            }
        }
    }
    return index;
}

// Joins line lk of box k to every line of the other boxes that names the key;
// returns how many were joined.
int Layout::connect(int k, int lk, const KeyIndex &index, const QString &key)
{
    int joined = 0;
    const auto it = index.constFind(key);
    if (it == index.cend())
        return 0;
    for (const auto &[j, l] : *it) {
        if (j == k)
            continue;
        DrawConnector(k, lk, j, l);
        ++joined;
    }
    return joined;
}

void Layout::DrawConnector(int k, int lk, int j, int lj)
{
    const float y1 = m_d.BoxY[k - 1] + (lk - m_d.BoxLine[k - 1]) * RowHeight + 120;
    const float y2 = m_d.BoxY[j - 1] + (lj - m_d.BoxLine[j - 1]) * RowHeight + 120;
    SetLineWidth(1);
    MoveTo(BoxRight, y1);
    LineTo(m_xLane, y1);
    LineTo(m_xLane, y2);
    LineTo(BoxRight, y2);
    MoveTo(4830, y1 - 45);
    LineTo(BoxRight, y1);
    LineRel(130, 45);
    LineRel(0, -90);
}

void Layout::advanceLane()
{
    m_xLane += m_step;
    if (m_xLane > LaneEnd) {
        m_xLane = LaneStart + m_half;
        m_half /= 2;
    }
}

} // namespace

int scrollPages(double yTotal, double pictureHeight)
{
    if (pictureHeight <= 0)
        return 1;
    return std::max(1, int(std::min(1e6, roundEven(yTotal / pictureHeight))));
}

QStringList LoadTreeLines(const QStringList &treeLines, const QString &sFilter)
{
    const bool filtering = sFilter.size() >= 3 && namesABlock(treeLines, sFilter);
    bool keep = !filtering;
    QStringList kept;
    for (int i = 1; i <= treeLines.size(); ++i) {
        const QString &text = treeLines[i - 1];
        if (filtering && i >= 2) {
            if (const QString name = headerName(text); !name.isEmpty())
                keep = listed(sFilter, name);
        }
        if (!filtering || i < 2 || keep)
            kept << text;
    }
    return kept;
}

MapDrawing LayoutMap(const QStringList &lines, const QString &sFilter, const QString &pName,
                     const TextWidthFn &textWidth, double pictureHeight, int &iColor)
{
    return Layout(lines, textWidth, iColor).run(sFilter, pName, pictureHeight);
}

} // namespace map
