#pragma once
// The hits of one code search as procedure-list rows. Per module: its title,
// its position in its project's component collection and the project; per
// hit: its number within the module, its line and the line's text as the
// search found it. A row's text is the list entry makePlbEntry makes of them,
// made when it is asked for; the line's text is kept once, one byte a
// character where it can be. The list and the result stack share the hits.
#include <forms/listrows.h>

#include <QPointer>
#include <QString>

#include <vector>

namespace vbide {
class VBProject;
}

namespace navigator {

class SearchHits : public forms::ListRows {
public:
    // Later hits are of the module at this position of project.
    void beginModule(long position, vbide::VBProject *project);
    // A hit of the current module; title is the entry's title. False when no
    // more hits can be kept.
    bool add(const QString &title, long counter, int line, QStringView code);
    // Gives back the room kept for further hits.
    void finish();

    int count() const override { return int(m_hits.size()); }
    QString text(int row) const override;
    long itemData(int row) const override { return m_hits[size_t(row)].line; }
    int compare(int a, int b) const override;
    bool startsWith(int row, QStringView prefix) const override;
    std::vector<int> listOrder() const override;

    // The project of the row's module; null once it has been closed.
    vbide::VBProject *project(int row) const;
    // What that project is remembered by (vbide::projectKey) as the search found it.
    QString projectKey(int row) const;

private:
    struct Module {
        QString title;
        long position = 0;
        QPointer<vbide::VBProject> project;
        QString projectKey;
        quint32 firstHit = 0;
    };
    struct Hit {
        quint32 module = 0;
        quint32 counter = 0;
        qint32 line = 0;
        quint32 textAt = 0;   // block of m_texts (upper bits) and offset in it
        quint32 textSize = 0; // in characters; WideText: two bytes a character
    };
    // Hits in blocks that never move once filled, as the texts below.
    class HitBlocks {
    public:
        size_t size() const { return m_size; }
        const Hit &operator[](size_t i) const { return m_blocks[i >> Bits][i & (PerBlock - 1)]; }
        void push_back(const Hit &hit)
        {
            if (m_size % PerBlock == 0)
                m_blocks.emplace_back().reserve(PerBlock);
            m_blocks.back().push_back(hit);
            ++m_size;
        }
        void shrinkLast()
        {
            if (!m_blocks.empty())
                m_blocks.back().shrink_to_fit();
        }

    private:
        static constexpr int Bits = 16;
        static constexpr size_t PerBlock = size_t(1) << Bits;
        std::vector<std::vector<Hit>> m_blocks;
        size_t m_size = 0;
    };
    static constexpr quint32 WideText = 1u << 31;
    // Texts are kept in blocks that never move once filled: growing one array
    // would copy every text kept so far each time it doubled.
    static constexpr int BlockBits = 20;
    static constexpr size_t BlockSize = size_t(1) << BlockBits;
    static constexpr size_t MaxBlocks = size_t(1) << (32 - BlockBits);
    class Units;

    const Module &moduleOf(int row) const { return m_modules[m_hits[size_t(row)].module]; }
    bool storeText(QStringView code, Hit &hit);
    const char *textOf(const Hit &hit) const;
    int compareTexts(int a, int b) const;
    bool sortedModules(std::vector<int> &order) const;

    std::vector<Module> m_modules;
    HitBlocks m_hits;
    std::vector<std::vector<char>> m_texts;
    long m_position = 0;
    QPointer<vbide::VBProject> m_project;
    bool m_newModule = true;
};

} // namespace navigator
