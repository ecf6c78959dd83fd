#pragma once
// Names in code lines: where a name stands as a whole word, which is where
// the map counts it as a call or a use.
#include <QString>

namespace map {

// Letters, digits and "_": the characters of a VB name.
bool isNameChar(QChar c);

// 1-based position of the first occurrence of `word` in `text`, at or after
// position `from`, that is not part of a longer name: no name character just
// before it (when `word` begins with one) or just after it (when it ends with
// one). 0 when there is none.
int wordPosition(const QString &text, const QString &word, int from = 1,
                 Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The same, leaving out occurrences that follow "." or "!": those name a
// member of some object, not the name itself.
int ownWordPosition(const QString &text, const QString &word, int from = 1,
                    Qt::CaseSensitivity cs = Qt::CaseSensitive);

// A qualifier without the index or arguments after its name: "moForms(i)"
// gives "moForms".
QString withoutArguments(const QString &qualifier);

// Whether `code` declares `name` as `type` (any case): name, an optional
// bounds list ("()", "(1 To 5)"), then " As " or " As New " and the type.
bool declaresAs(const QString &code, const QString &name, const QString &type);

// 1-based position just after the word that makes a declaration public:
// the first "Public " of `code`, or in a standard module a "Global " that
// begins it; 0 when there is none.
int publicWordEnd(const QString &code, bool stdModule);

} // namespace map
