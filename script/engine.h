#pragma once
// The wizard script engine: one object per owner (the workshop window owns
// one; SCRIPTRUN makes another). It prepares, translates and runs script code
// and holds one EngineState. Statements and built-in functions of other
// modules plug in through name tables (registerStatement, registerBuiltin).
//
// Use: Engine e(&box); e.runPieces({code}) runs code pieces as a fresh run;
// a runner of whole scripts calls resetRun(), then RunCode(piece) per code
// piece, reading state().iJumpState / bStop / sOutput between the calls and
// holding a RunningGuard on state().running (new runs are refused while it is
// set; an owner that must close meanwhile calls StopMe() and closes after the
// run returns). Wizard parameters: state().sParams before the run; PUTPARAMS
// writes hooks().wizardParams (the add-in's sWizardParams).

#include "errorbox.h"
#include "state.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <runtime/strings.h>

namespace vbide {
class VBE;
}
namespace com {
class ClassRegistry;
}

namespace script {

class Engine;
class CodeCursor;
class ScriptEditor;
class RecordCache;
struct RecordInfo;
struct AssignParts;
struct JumpParts;

struct BuiltinEntry;

// One operand and the operator after it in a flat expression.
struct FlatToken {
    QString operand;
    QString op;
    bool andOr = false; // the operand is the word AND or OR
    bool last = false;  // nothing but blanks follows
    bool comparison = false; // op starts with "=", ">" or "<"
    QString opWord;          // op without blanks
    // How the operand is valued: in full, a text known from the operand alone,
    // or a variable's value (in full when there is no such variable).
    // Slot: a value written back by an earlier step of a reduction plan.
    enum class Kind : unsigned char { Full, Constant, Variable, Call, Slot };
    Kind kind = Kind::Full;
    QString known; // Constant: the value; Variable: the name upper-cased; Call: NAME(
    QString args;  // Call: the text after "("
    QString inner; // Call: args up to its last ")"
    std::optional<QString> innerConstant; // Call: the value of an inner text that is a literal
    QString innerName;                    // Call: the inner text as a variable's name, upper-cased
    mutable VarLookup innerLookup;        // Call: the last look-up of innerName
    int slot = 0;  // Slot: its number
    KnownNumber number;       // Constant: what its text reads as
    mutable VarLookup lookup; // Variable: the last look-up of the name
    // Call: the built-in of that name (none: a script's), while the table is as it was.
    mutable const BuiltinEntry *builtin = nullptr;
    mutable quint64 builtinsVersion = 0;
};

// An operand as read, its text left where it lies (a token's, a variable's
// kept text or its own) until the step that takes it is done.
struct FlatOperand {
    const QString *text = nullptr;
    QString own;
    KnownNumber number;
    int slot = 0;
    void setOwn(QString t)
    {
        own = std::move(t);
        text = &own;
    }
};

// How an expression text is evaluated, read once per text: flat at once (no
// brackets, one priority) by its split, or by reducing it step by step.
struct ReducePlan;
struct ExprPlan {
    bool flat = false;
    QList<FlatToken> tokens; // flat: the operands and operators
    std::shared_ptr<const ReducePlan> reduction; // else: the steps, when they could be read
    bool tooDeep = false; // more brackets within each other than kMaxBracketDepth
};

// How a built-in takes its arguments (see the operand evaluator).
enum class ArgForm { None, One, List, ArrayName };

// A built-in function. One/None forms get one value; the List form gets two or
// three. Nothing returned: no form for that many arguments ("Bad parameters").
using BuiltinFunction = std::function<std::optional<QString>(Engine &, const QStringList &args)>;

struct BuiltinEntry {
    ArgForm form;
    BuiltinFunction function;
};

struct StatementCall {
    QString name;      // upper-cased name before "("
    QString statement; // the record's statement, ending in ":"
    QString arguments; // the text after the first "(" with a final "):" dropped
    // The arguments evaluated, as text (several values joined by Chr(2)); ""
    // for Raw statements. REPLACE and CREATE: their two parts, each evaluated
    // on its own, joined by Chr(2).
    QString value;
};
enum class StatementArgs { Evaluated, Raw };
using StatementHandler = std::function<void(Engine &, const StatementCall &)>;

// What the engine needs of its owner. Every member may stay empty.
struct EngineHooks {
    std::function<void()> pumpEvents;                       // every 151 records
    std::function<void(Engine &, const QString &statement)> showDebugger; // step mode
    std::function<void(const QString &output, bool wide)> showResult;     // STOP / STOPEX
    std::function<QString(const QString &path)> readDesignerObject;      // A.B reads
    std::function<void(const QString &path)> setDesignerProperty;         // value in result()
    std::function<QString(int position, const QString &args)> callObjectFunction;
    std::function<QString()> projectName;                   // $APPNAME
    std::function<QString()> projectFileName;               // $APPPATH
    std::function<QString()> appPath;                       // $TVPATH, $PATH
    QString *wizardParams = nullptr;                        // the add-in's sWizardParams
    // The IDE object (VBInst) that the project statements and built-ins use.
    std::function<vbide::VBE *()> ide;
    // The classes CREATEOBJECT( and DBTASK( create objects of; none: creation fails.
    const com::ClassRegistry *automation = nullptr;
    // The workshop editor (txtEdit): GETCODE(, GETSELSTART(, PUTCODE, SETSELSTART, SCRIPTFILE.
    ScriptEditor *editor = nullptr;
    // SHOW(: shows a FORM{ text or a stored form's name as one page; the page result.
    std::function<QString(const QString &page)> showPage;
    // SCRIPTRUN: runs a wizard file of the WorkShop folder on an engine of its own.
    std::function<void(Engine &caller, const QString &file)> runWizardFile;
};

class Engine {
public:
    // Without an error box the run-time's prompt service shows the box.
    explicit Engine(ErrorBox *errorBox = nullptr, EngineHooks hooks = {});
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void setErrorBox(ErrorBox *box) { m_errorBox = box; }
    void setHooks(EngineHooks hooks) { m_hooks = std::move(hooks); }
    EngineHooks &hooks() { return m_hooks; }

    EngineState &state() { return m_st; }
    const EngineState &state() const { return m_st; }

    // --- Runs ---------------------------------------------------------------
    // The reset at the start of a normal run (bExit and sParams are kept).
    void resetRun();
    // A {COMMON} constant: "<(_$NAME=value", now and after every reset.
    void addCommonConstant(const QString &name, const QString &value);
    void clearCommonConstants() { m_common.clear(); }
    // Runs the code pieces of one script with the runner's label protocol
    // (resetting first). False, doing nothing, while a run is on the stack.
    bool runPieces(const QStringList &pieces);
    // RunCode: prepares, translates and runs one code piece in the current state.
    void RunCode(const QString &code);
    bool isRunning() const { return m_st.running; }
    // Reductions follow plans read once per expression text (on by default);
    // off, every expression is reduced anew (to check that both agree).
    void setExpressionPlans(bool on) { m_plansOn = on; }

    // StopMe: the run ends before its next record.
    void StopMe() { m_st.bStop = true; }

    // At the end of a script: reports a jump whose label was never found
    // (naming the If or loop left open when the label is the translator's
    // own), else a block the script left open. For the runners.
    void reportUnfinishedBlocks();
    // Before a run's code runs: a block left open or a closer without its
    // block (over all its pieces, in order) ends the run as an error. False
    // when it did.
    bool checkBlocks(const QStringList &pieces);

    // --- Services for statements and built-ins ------------------------------
    bool EvaluateExpression(const QString &text);
    QString EvaluateOperand(QString &text);
    void ShowScriptError(const QString &message);
    // An error after which the run cannot go on: the box (OK only) says so,
    // the run stops and state().sErrorEnd keeps the message.
    void endRunOnError(const QString &message);
    vb::Variant &result() { return m_st.vResult; }
    QString resultText() const;
    QString TranslateScript(QString &code);
    void ExecuteDim(const QString &text);
    void StoreIntoScriptArray(long arrayNo, long index);
    void ExecuteGetParams(const QString &names);
    QString AccessScriptArray(long arrayNo, const QString &request);
    static QString ExtractQuotedArgument(QString &list);
    // The value of a variable as the evaluator sees it (local before global).
    std::optional<vb::Variant> variable(const QString &name) const;
    // The code the innermost RunCode is running (for statements such as UNLOAD).
    CodeCursor *currentCode() { return m_code; }

    // --- Plug-ins ------------------------------------------------------------
    void registerStatement(const QString &name, StatementHandler handler,
                           StatementArgs args = StatementArgs::Evaluated);
    void registerBuiltin(const QString &name, ArgForm form, BuiltinFunction function);
    bool hasStatement(const QString &name) const { return m_statements.contains(vb::UCase(name)); }
    bool hasBuiltin(const QString &name) const;
    // The names in the tables: built-ins as "NAME(", statements as "NAME".
    QStringList builtinNames() const { return m_builtins.keys(); }
    QStringList statementNames() const { return m_statements.keys(); }

private:
    struct Run;
    struct Record;
    using Builtin = BuiltinEntry;
    struct Statement {
        StatementHandler handler;
        StatementArgs args;
    };

    // interpreter.cpp
    void runCodeText(const QString &codeText);
    void runChunk(Run &run);
    void endRunOutOfMemory();
    bool pass(Run &run);
    RecordInfo *readRecord(const CodeCursor &code);
    void setWhere(const QString &where);
    void labelMarker(Run &run, const RecordInfo *marker);
    void dispatch(Run &run, const Record &r);
    void beginSub(Run &run, const Record &r);
    void storeDefinition(Run &run, const Record &r);
    void callSub(Run &run, const QString &statement);
    bool bindParameters(const QString &formal, QString values);
    void returnFromSub();
    bool jumpRecord(Run &run, const Record &r);
    void goTo(Run &run, const QString &label);
    void forwardSearch(Run &run);
    void backwardJump(Run &run, int topState);
    void spliceBody(Run &run, int position);
    void ifRecord(Run &run, const Record &r);
    void caseRecord(const QString &statement);
    void reportRunError(const QString &description);
    // statements.cpp
    void outputRecord(const QString &statement);
    bool arrayAssignment(const Record &r);
    void statementWithArgs(Run &run, const Record &r);
    void namedStatement(const QString &name, const QString &statement);
    void twoPartStatement(const QString &name, const QString &statement);
    bool keywordRecord(const QString &upper);
    void assignment(const Record &r);
    void assignVariable(const Record &r, const AssignParts &parts);
    bool addStep(AssignParts &parts, int slot);
    bool copyVariable(AssignParts &parts, int slot);
    bool appendInPlace(AssignParts &parts, int slot);
    bool backToKnownLabel(Run &run, JumpParts &j);
    void keepLabelPlace(Run &run, JumpParts &j);
    bool assignedValue(const QString &statement, const QString &valueText,
                       std::shared_ptr<const ExprPlan> *plan = nullptr);
    void otherRecord(Run &run, const QString &statement);
    void registerCoreStatements();
    // evaluator.cpp
    QString extractSubExpression(QString &text);
    static std::optional<std::pair<QString, QString>> extractOnce(const QString &text, bool *shortPiece = nullptr);
    struct Reduction;
    class PlanReader;
    bool continueReduction(Reduction &r, bool inInner);
    bool reducePiece(Reduction &r, QString &sub);
    bool badExpression(Reduction &r);
    static std::shared_ptr<const ReducePlan> readReducePlan(const QString &text);
    bool followReducePlan(const ReducePlan &plan);
    static QString writtenValue(const QString &value, bool stringMode, bool &booleanResult);
    bool evaluateFlat(const QString &text);
    static QList<FlatToken> flatTokens(const QString &text);
    bool evaluateTokens(const QList<FlatToken> &tokens, std::span<const QString> slotValues = {});
    QString joinedOperands(const QList<FlatToken> &tokens, qsizetype from);
    bool reduceExpression(const QString &text);
    std::shared_ptr<const ExprPlan> planFor(const QString &text);
    bool evaluatePlanned(const ExprPlan &plan, const QString &text);
    // EvaluateExpression with the text's plan kept in `plan` (filled on first use).
    bool evaluateWithPlan(std::shared_ptr<const ExprPlan> &plan, const QString &text);
    void writeBack(QString &text, bool stringMode, bool &booleanResult);
    static bool isNumberText(const QString &text);
    struct FlatState;
    void comparisonStep(FlatState &f, FlatOperand &value, const QString &op);
    int orderOfValues(FlatOperand &l, FlatOperand &r) const;
    void operationStep(FlatState &f, FlatOperand &value, const QString &opWord);
    void applyOperation(FlatState &f, FlatOperand &value);
    void arithmetic(FlatState &f, FlatOperand &value);
    void applyNot(FlatState &f);
    void takeLeft(FlatState &f, FlatOperand &value);
    void leftAndResult(FlatState &f, QString text, KnownNumber number = {});
    void writeResult(FlatState &f);
    void settle(FlatState &f);
    std::optional<double> numberOf(const QString &text, KnownNumber &number, int slot) const;
    std::optional<double> numberOf(FlatOperand &v) const { return numberOf(*v.text, v.number, v.slot); }
    std::optional<bool> truthOf(const QString &text, KnownNumber &number, int slot) const;
    // operand.cpp
    QString evaluateOperandText(QString text);
    void operandValue(const FlatToken &token, std::span<const QString> slotValues, FlatOperand &out);
    static void classifyOperand(FlatToken &token);
    std::optional<QString> simpleOperand(const QString &text);
    std::optional<QString> argumentValue(const QString &text);
    const Builtin *builtinOf(const FlatToken &token);
    std::optional<QString> namedValue(const QString &name, const QString &text);
    std::optional<QString> dialogValue(const QString &name);
    QString callOperand(const QString &name, const QString &args, bool negate);
    QString builtinOperand(const Builtin &b, const QString &name, const QString &args,
                           const QString *inner = nullptr, const QString *innerValue = nullptr);
    QString listFormOperand(const Builtin &b, const QString &args);
    std::optional<int> arraySlot(const QString &arrayName) const;
    void registerCoreBuiltins();
    // variables (engine side)
    std::optional<VarEntry> findVariable(const QString &name, QString *key = nullptr) const;
    std::optional<VarEntry> findTarget(const QString &name) const;
    // The look-up kept in `lookup` while the store and the depth stay as they were.
    template <class Find>
    const std::optional<VarEntry> &lookUp(VarLookup &lookup, Find find) const
    {
        if (lookup.version != m_st.vars.version() || lookup.depth != m_st.iDepth) {
            lookup.entry = find();
            lookup.version = m_st.vars.version();
            lookup.depth = m_st.iDepth;
        }
        return lookup.entry;
    }
    bool enterNesting();

    EngineState m_st;
    ErrorBox *m_errorBox;
    EngineHooks m_hooks;
    QString m_ownWizardParams;
    QList<std::pair<QString, QString>> m_common; // {COMMON} constants
    QHash<QString, Builtin> m_builtins;
    quint64 m_builtinsVersion = 1; // changes with every built-in registered
    QHash<QString, Statement> m_statements;
    QHash<QString, int> m_subPositions; // NAME -> first body position
    QHash<int, QString> m_bodies;       // body position -> the body's records
    QHash<QString, QList<FlatToken>> m_flatCache; // flat text -> its split
    struct Extraction {
        QString piece; // the part taken out
        QString rest;  // the text left, "{}" in its place
    };
    QHash<QString, Extraction> m_extractCache; // text -> its next reduction
    QHash<QString, std::shared_ptr<const ExprPlan>> m_plans; // expression -> how it is evaluated
    std::unique_ptr<RecordCache> m_records;         // records read once
    int m_passDepth = 0; // records being run (the outer ones of nested runs)
    CodeCursor *m_code = nullptr;
    bool m_plansOn = true;
    std::deque<QStringList> m_argLists; // built-in arguments, by nesting level
    KnownNumber resultNumber() const;
    int m_argDepth = 0;
};

// Marks a run as being on the stack for as long as it lasts (a runner outside
// runPieces uses it the same way: refuse when isRunning(), then hold one).
class RunningGuard {
public:
    explicit RunningGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningGuard() { m_flag = false; }
    RunningGuard(const RunningGuard &) = delete;
    RunningGuard &operator=(const RunningGuard &) = delete;

private:
    bool &m_flag;
};

// Leaves the nesting count as it was on every exit.
class NestingGuard {
public:
    explicit NestingGuard(int &depth) : m_depth(depth) { ++m_depth; }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;

private:
    int &m_depth;
};

} // namespace script
