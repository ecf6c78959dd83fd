#pragma once
// The translator: one prepared code text into a chunk of intermediate records
// and label markers (see records.h), with If/Select/loops/Functions rewritten
// into plain records, jump records and internal labels.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace script {

// Translator counters; they live for a run and are reset by the runner.
struct TranslatorState {
    int ifDepth = 0;     // d
    int selectDepth = 0; // s, negative while a Case is open
    int loopDepth = 0;   // w
    int loopNumber = 0;  // k of the last loop begun (every loop gets its own)
    QList<int> loopStack; // k of each open loop, innermost last
    // The statement that opened each block of ifDepth (an If, or the loop
    // whose test is one), innermost last, and what closes it.
    struct OpenBlock {
        QString statement;
        QString closer; // "End If", "Next", "Wend"
    };
    QList<OpenBlock> openBlocks;
    OpenBlock pendingLoop; // the loop whose test is the next block If
    QStringList openSelects; // the Select Case statement of each open Select, innermost last
    // Every open block by kind, innermost last: a closer closes only its own
    // kind (Next, Wend and Loop close any loop).
    enum class BlockKind : char { If, Loop, Select };
    QList<BlockKind> nesting;

    void reset() { *this = TranslatorState{}; }
};

// The message for a block left open: "Block If without End If: If x>1 Then".
QString openBlockMessage(const TranslatorState::OpenBlock &block);
// The same for a Select: "Select Case without End Select: Select Case x".
QString openSelectMessage(const QString &statement);

inline constexpr int kMaxSelectDepth = 20;

struct TranslatorHooks {
    // Reports a script error; `where` replaces the current-statement text to
    // list (nothing: leave it as it is).
    std::function<void(const QString &message, const std::optional<QString> &where)> error;
    std::function<bool()> stopped;
    // A block closed that is not open (End If, Next, Wend, Else, Case, End
    // Select on their own); `where` lists the statement and what follows.
    // Nothing: it goes to `error`.
    std::function<void(const QString &message, const QString &where)> blockError;
};

class Translator {
public:
    Translator(TranslatorState &state, TranslatorHooks hooks);

    // TranslateScript: consumes `code`; the chunk ends with "::" unless the
    // user cancelled a translation error.
    QString translate(QString &code);

private:
    struct Scan;
    struct Call;
    bool scanStatement(Call &call, QString &statement, Scan &scan);
    qsizetype scanComment(QString &code, Call &call, qsizetype i);
    qsizetype scanOrdinary(QString &code, Scan &scan, qsizetype i);
    void classify(Call &call, QString statement, Scan &scan);
    bool classifyBlocks(Call &call, QString &statement, Scan &scan);
    bool classifySelect(Call &call, QString &statement, Scan &scan);
    bool classifyLoops(Call &call, QString &statement, const QString &u);
    bool classifyFunctions(Call &call, QString &statement, const QString &u);
    bool classifyIf(Call &call, QString &statement, Scan &scan, const QString &u);
    void classifyPlain(Call &call, const QString &statement, const Scan &scan);
    bool classifyFor(Call &call, const QString &statement);
    QString nested(const QString &text);
    void scanError(Call &call, const QString &message, const QString &ownRecord);
    void scanError(Call &call, const QString &message, const QString &ownRecord, const QString &rest);
    void plainError(const QString &message);
    void strayCloser(Call &call, const QString &message, const QString &statement);
    bool crossesInnerBlock(Call &call, TranslatorState::BlockKind kind, const QString &statement);
    void closeIfBlock(Call &call, const QString &statement);
    int openLoop();
    QString loopLabel(int depthOffset, bool test = false) const;

    TranslatorState &m_state;
    TranslatorHooks m_hooks;
};

} // namespace script
