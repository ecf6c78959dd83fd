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

} // namespace workshop
