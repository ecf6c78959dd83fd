#include "blockcheck.h"

#include "scripttext.h"
#include "translator.h"

namespace script {

namespace {

// Whether a piece holds a word that opens or closes a block; one that holds
// none leaves the counters as they are and is not translated.
bool mayTouchBlocks(const QString &piece)
{
    for (const char *word : {"IF", "ELSE", "SELECT", "CASE", "NEXT", "WEND", "LOOP", "WHILE", "FOR"}) {
        if (piece.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

std::optional<BlockProblem> findBlockProblem(const QStringList &pieces)
{
    TranslatorState state;
    std::optional<BlockProblem> found;
    TranslatorHooks hooks;
    hooks.error = [](const QString &, const std::optional<QString> &) {}; // said when the piece runs
    hooks.stopped = [&found] { return found.has_value(); };
    hooks.blockError = [&found](const QString &message, const QString &where) {
        if (!found)
            found = BlockProblem{message, where};
    };
    for (const QString &piece : pieces) {
        if (!mayTouchBlocks(piece))
            continue;
        QString code = piece;
        QString text = normalizeScriptText(code).text;
        if (text.size() < 3)
            continue;
        Translator(state, hooks).translate(text);
        if (found)
            return found;
    }
    if (!state.openBlocks.isEmpty())
        return BlockProblem{openBlockMessage(state.openBlocks.last()), {}};
    if (!state.openSelects.isEmpty())
        return BlockProblem{openSelectMessage(state.openSelects.last()), {}};
    return std::nullopt;
}

} // namespace script
