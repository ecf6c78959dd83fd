#pragma once
// One script engine's state (the fields the workshop window held), passed
// explicitly to every part of the engine. Names follow the given fields.

#include "arrays.h"
#include "translator.h"
#include "variables.h"

#include <runtime/variant.h>

#include <QList>
#include <QString>

#include <array>

namespace script {

inline constexpr int kMaxSelectors = 20;  // sSelectors(0..20)
inline constexpr int kMaxNesting = 200;   // native re-entry of RunCode and VAR(, Sub calls
inline constexpr int kMaxBracketDepth = 200; // brackets within one expression
inline constexpr qsizetype kMaxTextLength = qsizetype(1) << 24; // characters of one value or output
inline constexpr int kMaxReductionRounds = 100000; // an expression that would not shrink

// Appends to a text a run builds (its output, the PRINT buffer); beyond
// kMaxTextLength raises VB's "Out of string space" (14) instead of taking all
// memory.
void appendText(QString &to, QStringView text);

struct EngineState {
    // Flags
    bool bStop = false;       // tested before every record
    bool bStepMode = false;   // debugger prompt before each record
    bool bStopAfterRecord = false; // the debugger's Abort: this record still runs
    bool bShowPlan = false;   // records go to the output instead of running
    bool bRun = false;        // RUN: the runner runs vResult's text next
    bool bNoShow = false;
    bool bExit = false;       // EXIT ran or a library item runs: no step mode
    bool bQuietLookup = false;
    bool bEvent = false;      // a dialog event is being handled
    bool bFocus = false;
    bool bNot = false;        // the evaluator's NOT flag
    bool bLastCond = true;

    vb::Variant vResult;      // result register

    VariableStore vars;       // sVarIndex, nVarCount, vValues
    ScriptArrays arrays;      // nArrays, vArr(1..20)

    int iDepth = 0;           // Sub call depth
    QList<qsizetype> nFrameLen{0};
    QList<int> nFrameSlots{0};
    QString sSubTable;        // Chr(2) NAME "(" position ")" per definition
    QString sSubBodies;       // "SUB NAME(A,B)" CR LF records ... "0000008END SUB:"
    QString sCallStack;       // body positions, innermost first, each + Chr(2)

    std::array<QString, kMaxSelectors + 1> sSelectors;

    int iJumpState = 0;       // 0 none, 1 forward search pending, 2 back, 3 GOTO
    QString sJumpLabel;
    QString sRestart;

    TranslatorState translator; // iIfDepth, iSelectDepth, iLoopDepth, nLoopNumber

    QString sWatch;
    int nSkip = 0;
    double nDebugLeft = 2600;
    double nDebugTop = 2600;

    QString sWhere;           // current-statement text for the error box
    QString sOutput;          // the run's output
    QString sPrint;           // PRINT buffer
    QString sParams;          // the running wizard's parameters

    // Dialog values (filled by the dialog bridge)
    QString sHistory;
    QString sEventValues;
    long listIndex = 0;       // list index register
    QString listItem;         // list item register

    QString sObjIndex;        // object registry (Chr(1) NAME "(" index Chr(1))
    QList<vb::Variant> objects; // the registry's objects, number n at n - 1 (cleared with it)
    vb::Variant oMarlet;      // DBTASK('s object: lives as long as the engine
    QString scriptName;       // $SCRIPTNAME

    // The error that ended the run whatever the box's answer (a nesting
    // bound, a block left open): the run counts as failed.
    QString sErrorEnd;

    int nestDepth = 0;        // native nesting of RunCode / VAR(
    bool running = false;     // a run is on the stack: new runs are refused
};

} // namespace script
