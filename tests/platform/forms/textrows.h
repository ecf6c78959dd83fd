#pragma once
// Rows made of a list of texts for list boxes to share; a row's ItemData is
// its number in the list plus a base.
#include <forms/listrows.h>

#include <QStringList>

class TextRows : public forms::ListRows {
public:
    explicit TextRows(QStringList texts, long base = 0) : m_texts(std::move(texts)), m_base(base) {}
    int count() const override { return int(m_texts.size()); }
    QString text(int row) const override { return m_texts[row]; }
    long itemData(int row) const override { return m_base + row; }

private:
    QStringList m_texts;
    long m_base;
};
