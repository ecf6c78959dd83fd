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
// `now` line for line as it stood (its key line the same one of its name);
// nothing when the item was changed, moved into another item or removed.
std::optional<SourceSpan> spanInChangedSource(const QString &before, const SourceSpan &span,
                                              const QString &now);

// The code part the file holds now with the item that holds the span in
// `before` put in place of its own there, the span replaced by `text`; an
// item no longer there is added at the end. The item's other lines take
// `lineEnd`, as `text` is expected to have. `span` is where `text` lies in
// `code`. Nothing when no key line stands above the span in `before`.
struct ReplacedItem {
    QString code;
    SourceSpan span;
};
std::optional<ReplacedItem> itemReplacedIn(const QString &before, const SourceSpan &span, const QString &text,
                                           const QString &now, const QString &lineEnd);

} // namespace workshop
