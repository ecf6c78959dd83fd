#pragma once
// Letters whose full case mapping has another length than the letter itself
// (ß -> SS, ŉ -> ʼN, ǰ -> J̌, ﬁ -> FI, İ -> i̇): upper- or lower-cased text must
// keep every position of the original.
#include <QString>
#include <QStringList>

inline const QStringList LongCapitalLetters = {
    QStringLiteral("ß"), QStringLiteral("ŉ"), QStringLiteral("ǰ"), QStringLiteral("ﬁ"), QStringLiteral("İ"),
};
