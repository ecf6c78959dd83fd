#pragma once
// An edited item carried into a library file that another program has
// changed since the workshop read it.
#include <workshop/libraryfile.h>

#include <QString>
#include <optional>

namespace workshop {

// Where a span of a code part as it was read (`before`; the span 0-based)
// lies in the code part the file holds now. Found when the item that holds
// the span, from its key line up to the next line beginning "{", stands in
// `now` line for line as it stood, line ends included: the one at its old place among the items
// of its name, else the nearest such one (another program may have added an
// item of the same name); nothing when the item was changed, moved into
// another item or removed.
std::optional<SourceSpan> spanInChangedSource(const QString &before, const SourceSpan &span,
                                              const QString &now);

// The normalised key line ("{KEY}") of the item that holds the span.
std::optional<QString> keyOfItemHolding(const QString &before, const SourceSpan &span);

// Whether the item that holds the span in `before` still has an item of its
// name in `now` (changed or not).
bool itemIn(const QString &before, const SourceSpan &span, const QString &now);

// The code part the file holds now with the item that holds the span in
// `before` put in place of its own there (the item of its name that kept most
// of its lines, the nearest to its old place of those), the span replaced by `text`; an
// item no longer there is added at the end. The item's other lines take
// `lineEnd`, as `text` is expected to have. `span` is where `text` lies in
// `code`. Nothing when no key line stands above the span in `before`.
struct ReplacedItem {
    QString code;
    SourceSpan span;
};
std::optional<ReplacedItem> itemReplacedIn(const QString &before, const SourceSpan &span, const QString &text,
                                           const QString &now, const QString &lineEnd);

// The index lines the file holds now (`now`, each line with its end) with
// the entries of `key` that the index as read (`before`) had put back when
// `now` has none: each after the line that stood before it, when that line is
// still there, else at the index's end; new lines end in `lineEnd`. Every
// other character stays as it was.
QString indexWithEntry(const QString &before, const QString &now, const QString &key, const QString &lineEnd);

} // namespace workshop
