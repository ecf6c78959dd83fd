#include "searchhits.h"

#include "plbentry.h"

#include <forms/controls.h>
#include <vbide/projectnames.h>
#include <vbide/vbproject.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace navigator {

namespace {

// The counter as an entry shows it: at least three digits.
int counterDigits(quint32 counter, char *out, size_t size)
{
    return std::snprintf(out, size, "%03u", counter);
}

// The digits "%03u" gives the counter.
int counterWidth(quint32 counter)
{
    int width = 3;
    for (quint64 limit = 1000; counter >= limit; limit *= 10)
        ++width;
    return width;
}

// The order of two counters' texts in entries of one title: digit by digit,
// and a shorter number first where it begins the longer one (a blank follows
// it). The shorter is scaled to the longer's width and the numbers compared,
// which gives that order without making the texts.
int compareCounters(quint32 a, quint32 b)
{
    if (a < 1000 && b < 1000)
        return a < b ? -1 : a > b ? 1 : 0;
    const int widthA = counterWidth(a);
    const int widthB = counterWidth(b);
    quint64 x = a, y = b;
    for (int w = widthA; w < widthB; ++w)
        x *= 10;
    for (int w = widthB; w < widthA; ++w)
        y *= 10;
    if (x != y)
        return x < y ? -1 : 1;
    return widthA < widthB ? -1 : widthA > widthB ? 1 : 0;
}

} // namespace

// The UTF-16 units of a row's entry, as makePlbEntry joins them, without the
// blanks it trims from the front; read one by one without making the text.
class SearchHits::Units {
public:
    Units(const SearchHits &hits, int row)
    {
        static const QByteArray blanks(PlbTailBlanks, ' ');
        const Hit &hit = hits.m_hits[size_t(row)];
        const Module &module = hits.m_modules[hit.module];
        if (module.title.size() > 1) {
            addWide(reinterpret_cast<const char16_t *>(module.title.utf16()), module.title.size());
            addLatin(":    ", 5);
            addLatin(m_counter, counterDigits(hit.counter, m_counter, sizeof m_counter));
            addLatin("   ", 3);
        }
        const char *text = hits.textOf(hit);
        const qsizetype size = hit.textSize & ~WideText;
        if (hit.textSize & WideText)
            addWide(reinterpret_cast<const char16_t *>(text), size);
        else
            addLatin(text, size);
        if (module.position > 0) {
            addLatin(blanks.constData(), PlbTailBlanks);
            addWide(reinterpret_cast<const char16_t *>(PlbTailMarker.utf16()), PlbTailMarker.size());
            addLatin(m_number, std::snprintf(m_number, sizeof m_number, "%ld", module.position));
        }
        char16_t unit = 0;
        while (peek(unit) && unit == u' ')
            ++m_at;
    }
    Units(const Units &) = delete;
    Units &operator=(const Units &) = delete;

    bool next(char16_t &unit)
    {
        if (!peek(unit))
            return false;
        ++m_at;
        return true;
    }

    // The units not read yet, as a text.
    QString rest() const
    {
        qsizetype size = -m_at;
        for (int p = m_piece; p < m_count; ++p)
            size += m_pieces[p].size;
        QString text(std::max<qsizetype>(size, 0), Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(text.data());
        for (int p = m_piece, from = int(m_at); p < m_count; ++p, from = 0) {
            const Piece &piece = m_pieces[p];
            if (piece.wide)
                out = std::copy(piece.wide + from, piece.wide + piece.size, out);
            else
                out = std::transform(piece.latin + from, piece.latin + piece.size, out,
                                     [](char c) { return char16_t(uchar(c)); });
        }
        return text;
    }

private:
    struct Piece {
        const char *latin = nullptr;
        const char16_t *wide = nullptr;
        qsizetype size = 0;
    };

    void addLatin(const char *text, qsizetype size) { m_pieces[m_count++] = {text, nullptr, size}; }
    void addWide(const char16_t *text, qsizetype size) { m_pieces[m_count++] = {nullptr, text, size}; }
    bool peek(char16_t &unit)
    {
        while (m_piece < m_count && m_at >= m_pieces[m_piece].size) {
            ++m_piece;
            m_at = 0;
        }
        if (m_piece == m_count)
            return false;
        const Piece &p = m_pieces[m_piece];
        unit = p.wide ? p.wide[m_at] : char16_t(uchar(p.latin[m_at]));
        return true;
    }

    std::array<Piece, 8> m_pieces;
    int m_count = 0;
    int m_piece = 0;
    qsizetype m_at = 0;
    char m_counter[16];
    char m_number[24];
};

void SearchHits::beginModule(long position, vbide::VBProject *project)
{
    m_position = position;
    m_project = project;
    m_newModule = true;
}

bool SearchHits::add(const QString &title, long counter, int line, QStringView code)
{
    Hit hit;
    hit.counter = quint32(counter);
    hit.line = line;
    if (!storeText(code, hit))
        return false;
    if (m_newModule || m_modules.back().title != title) {
        m_modules.push_back({title, m_position, m_project, m_project ? vbide::projectKey(*m_project) : QString(),
                             quint32(m_hits.size())});
        m_newModule = false;
    }
    hit.module = quint32(m_modules.size() - 1);
    m_hits.push_back(hit);
    return true;
}

// The line without its leading blanks, one byte a character unless a character
// needs two; false when the texts would outgrow their 32-bit places.
bool SearchHits::storeText(QStringView code, Hit &hit)
{
    qsizetype start = 0;
    while (start < code.size() && code[start] == u' ')
        ++start;
    const QStringView text = code.mid(start);
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    const size_t bytes = size_t(text.size()) * (wide ? 2 : 1);
    if (text.size() >= qsizetype(WideText))
        return false;
    size_t at = m_texts.empty() ? 0 : m_texts.back().size();
    at += wide ? at % 2 : 0;
    if (m_texts.empty() || at + bytes >= BlockSize) {
        // A text longer than a block has one of its own.
        if (m_texts.size() == MaxBlocks)
            return false;
        m_texts.emplace_back().reserve(std::max(bytes, BlockSize));
        at = 0;
    }
    std::vector<char> &block = m_texts.back();
    block.resize(at + bytes);
    char *out = block.data() + at;
    if (wide) {
        std::memcpy(out, text.utf16(), bytes);
    } else {
        for (QChar c : text)
            *out++ = char(c.unicode());
    }
    hit.textAt = quint32(((m_texts.size() - 1) << BlockBits) | at);
    hit.textSize = quint32(text.size()) | (wide ? WideText : 0);
    return true;
}

const char *SearchHits::textOf(const Hit &hit) const
{
    return m_texts[hit.textAt >> BlockBits].data() + (hit.textAt & (BlockSize - 1));
}

void SearchHits::finish()
{
    m_hits.shrinkLast();
    if (!m_texts.empty())
        m_texts.back().shrink_to_fit();
}

QString SearchHits::text(int row) const
{
    return Units(*this, row).rest();
}

// Hits of one module differ in their counters, which the entries show first.
int SearchHits::compare(int a, int b) const
{
    const Hit &x = m_hits[size_t(a)];
    const Hit &y = m_hits[size_t(b)];
    if (x.module == y.module && x.counter != y.counter && m_modules[x.module].title.size() > 1)
        return compareCounters(x.counter, y.counter);
    return compareTexts(a, b);
}

int SearchHits::compareTexts(int a, int b) const
{
    Units x(*this, a);
    Units y(*this, b);
    for (;;) {
        char16_t ux = 0, uy = 0;
        const bool hasX = x.next(ux);
        const bool hasY = y.next(uy);
        if (!hasX || !hasY)
            return hasX == hasY ? 0 : hasX ? 1 : -1;
        if (ux == uy)
            continue;
        const quint32 wx = forms::listSortWeight(ux);
        const quint32 wy = forms::listSortWeight(uy);
        if (wx != wy)
            return wx < wy ? -1 : 1;
    }
}

bool SearchHits::startsWith(int row, QStringView prefix) const
{
    Units units(*this, row);
    for (QChar c : prefix) {
        char16_t unit = 0;
        if (!units.next(unit) || unit != c.unicode())
            return false;
    }
    return true;
}

std::vector<int> SearchHits::listOrder() const
{
    std::vector<int> order(m_hits.size());
    std::iota(order.begin(), order.end(), 0);
    if (sortedModules(order))
        return order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return compare(a, b) < 0; });
    return order;
}

// Sorts each module's hits, then puts the modules in the order of their first
// hits; true when that is the order of all hits (no module's entries fall
// between two of another's, and equal entries keep the order they came in).
bool SearchHits::sortedModules(std::vector<int> &order) const
{
    const auto before = [this](int a, int b) { return compare(a, b) < 0; };
    struct Run {
        int first, end;
    };
    std::vector<Run> runs;
    runs.reserve(m_modules.size());
    for (size_t m = 0; m < m_modules.size(); ++m) {
        const int first = int(m_modules[m].firstHit);
        const int end = m + 1 < m_modules.size() ? int(m_modules[m + 1].firstHit) : count();
        if (!std::is_sorted(order.begin() + first, order.begin() + end, before))
            std::stable_sort(order.begin() + first, order.begin() + end, before);
        runs.push_back({first, end});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [&](const Run &x, const Run &y) { return before(order[size_t(x.first)], order[size_t(y.first)]); });
    std::vector<int> joined;
    joined.reserve(order.size());
    for (const Run &run : runs) {
        if (!joined.empty()) {
            const int last = joined.back();
            const int next = order[size_t(run.first)];
            const int c = compare(last, next);
            if (c > 0 || (c == 0 && last > next))
                return false;
        }
        joined.insert(joined.end(), order.begin() + run.first, order.begin() + run.end);
    }
    order = std::move(joined);
    return true;
}

vbide::VBProject *SearchHits::project(int row) const
{
    return moduleOf(row).project.data();
}

QString SearchHits::projectKey(int row) const
{
    return moduleOf(row).projectKey;
}

} // namespace navigator
