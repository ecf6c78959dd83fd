// RunCode: the record loop, label markers, jumps, Sub definitions, calls and
// call frames.

#include "engine.h"

#include "recordcache.h"
#include "records.h"
#include "run.h"
#include "scripttext.h"

#include <runtime/vberror.h>

#include <utility>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Restores the engine's pointer to the running code on every exit.
class CodeScope {
public:
    CodeScope(CodeCursor *&slot, CodeCursor *code) : m_slot(slot), m_old(slot) { m_slot = code; }
    ~CodeScope() { m_slot = m_old; }
    CodeScope(const CodeScope &) = delete;
    CodeScope &operator=(const CodeScope &) = delete;

private:
    CodeCursor *&m_slot;
    CodeCursor *m_old;
};

} // namespace

void Engine::RunCode(const QString &codeText)
{
    if (!enterNesting())
        return;
    NestingGuard nesting(m_st.nestDepth);
    try {
        runCodeText(codeText);
    } catch (const std::bad_alloc &) {
        endRunOutOfMemory();
    }
}

void Engine::runCodeText(const QString &codeText)
{
    m_st.bQuietLookup = false;
    QString code = codeText;
    const NormalizeResult prepared = normalizeScriptText(code);
    if (prepared.unclosedBlock)
        ShowScriptError(QStringLiteral("There are not ']]' symbols."));
    if (prepared.text.size() < 3)
        return;
    QString text = prepared.text;
    const QString chunk = TranslateScript(text);
    Run run;
    run.code.reset(chunk);
    run.restart = chunk;
    CodeScope scope(m_code, &run.code);
    if (m_st.iJumpState > 0) {
        if (!run.code.skipPast(m_st.sJumpLabel))
            return;
        m_st.sJumpLabel.clear();
        m_st.iJumpState = 0;
    }
    runChunk(run);
}

void Engine::runChunk(Run &run)
{
    try {
        while (pass(run)) {
        }
    } catch (const std::bad_alloc &) {
        endRunOutOfMemory();
    } catch (const vb::VbError &e) {
        reportRunError(e.description());
    } catch (const std::exception &e) {
        reportRunError(QString::fromUtf8(e.what()));
    }
}

// Memory ran out: the run ends, and the Sub frames' variables go first so
// that the error box can be shown.
void Engine::endRunOutOfMemory()
{
    m_st.bStop = true;
    while (m_st.iDepth > 0)
        returnFromSub();
    try {
        endRunOnError(QStringLiteral("Out of memory"));
    } catch (const std::bad_alloc &) {
    }
    m_st.bStop = true;
}

// A run-time error ends the call; the box shows it with the statement listing.
void Engine::reportRunError(const QString &description)
{
    ShowScriptError(description.isEmpty() ? QStringLiteral("Script Error") : description);
}

bool Engine::pass(Run &run)
{
    if (m_st.bStop || run.done)
        return false;
    if (run.passes > 150) {
        if (m_hooks.pumpEvents)
            m_hooks.pumpEvents();
        run.passes = 0;
        if (m_st.bStop)
            return false; // a stop asked for meanwhile: the next record must not run half-evaluated
    }
    ++run.passes;
    run.code.skipSeparators();
    if (!run.code.hasAtLeast(2)) {
        if (run.defining)
            ShowScriptError(QStringLiteral("End Sub not found."));
        return false;
    }
    if (m_passDepth == 0)
        m_records->releaseRetired();
    RecordInfo *const info = readRecord(run.code); // alive while a pass is on the stack
    if (!info || info->label) {
        labelMarker(run, info);
        return !m_st.bStop;
    }
    NestingGuard passing(m_passDepth);
    // In step mode the listing is longer and starts, as always, at this record.
    QString stepWhere;
    if (m_st.bStepMode && !m_st.bShowPlan)
        stepWhere = run.code.peek(160);
    run.code.advance(qMin<qsizetype>(info->span, run.code.front().size()));
    Record r{info->ee, info->pp, info->statement, info};
    if (m_st.bShowPlan) {
        m_st.sOutput += r.statement + kCrLf;
        return true;
    }
    if (m_st.bStepMode) {
        // The debugger shows the statement, then what follows it.
        m_st.sWhere = run.code.peek(160);
        if (m_hooks.showDebugger)
            m_hooks.showDebugger(*this, r.statement);
        m_st.sWhere = std::move(stepWhere);
    }
    dispatch(run, r);
    if (std::exchange(m_st.bStopAfterRecord, false))
        m_st.bStop = true;
    return !run.done;
}

// The record (or label marker) in front of the code, read once per place in
// the code; sWhere gets the listing text from it on. Nothing for a marker
// without its ":".
inline RecordInfo *Engine::readRecord(const CodeCursor &code)
{
    constexpr qsizetype kWhereLength = 60;
    const QString &text = code.frontText();
    const qsizetype pos = code.frontPos();
    // Only the front text shows in the listing: the listing is the record's own.
    const bool ownWhere = text.size() - pos >= kWhereLength || code.segmentCount() == 1;
    RecordInfo *info = m_records->find(text, pos);
    if (!info) {
        code.peekInto(m_st.sWhere, kWhereLength);
        std::shared_ptr<RecordInfo> read = readRecordText(code.front());
        if (!read)
            return nullptr;
        read->where = text.mid(pos, kWhereLength);
        info = read.get();
        m_records->insert(text, pos, std::move(read));
        return info;
    }
    if (ownWhere)
        setWhere(info->where);
    else
        code.peekInto(m_st.sWhere, kWhereLength);
    return info;
}

// Copied into sWhere's own buffer: sharing the record's text would cost two
// atomic counts on every record.
inline void Engine::setWhere(const QString &where)
{
    QString &to = m_st.sWhere;
    const qsizetype n = where.size();
    if (!to.isDetached() || to.capacity() < n) {
        QString own;
        own.reserve(qMax<qsizetype>(n, 64));
        to = std::move(own);
    }
    if (to.size() != n)
        to.resize(n);
    std::copy_n(where.constData(), n, to.data());
}

void Engine::labelMarker(Run &run, const RecordInfo *marker)
{
    if (!marker) {
        endRunOnError(QStringLiteral("Syntax Error"));
        return;
    }
    const QStringView front = run.code.front();
    const QStringView text = front.left(marker->span);
    if (m_st.bShowPlan) {
        m_st.sOutput += text;
        m_st.sOutput += QStringLiteral("  ");
    }
    if (run.defining)
        m_st.sSubBodies += text;
    run.code.advance(marker->span); // the marker's view ends here
}

void Engine::dispatch(Run &run, const Record &r)
{
    const QString &st = r.statement;
    RecordInfo &info = *r.info;
    if (run.defining)
        return storeDefinition(run, r);
    if (info.sub)
        return beginSub(run, r);
    if (info.endSub && m_st.iDepth >= 1)
        return returnFromSub();
    if (run.skipping) {
        if (vb::UCase(st) == m_st.sJumpLabel)
            run.skipping = false;
        return;
    }
    if (jumpRecord(run, r))
        return;
    if (info.exitSub && m_st.iDepth >= 1) {
        run.code.moveTo(kEndSubRecord);
        return;
    }
    if (r.ee == 1)
        return outputRecord(st);
    if (info.dim)
        return ExecuteDim(QStringLiteral("DIMM") + st.mid(4));
    if (info.call)
        return callSub(run, st);
    if (r.pp > 0)
        return statementWithArgs(run, r);
    if (r.ee >= 2)
        return assignment(r); // no keyword record holds "="
    if (info.plain == PlainKind::Unknown)
        info.plain = plainKind(info.upper);
    switch (info.plain) {
    case PlainKind::Keyword:
        keywordRecord(info.upper);
        if (m_st.bStop)
            run.done = true;
        return;
    case PlainKind::Passed:
        return;
    case PlainKind::If:
        return ifRecord(run, r);
    default:
        return otherRecord(run, st);
    }
}

// --- Sub definitions, calls and returns ------------------------------------

void Engine::beginSub(Run &run, const Record &r)
{
    if (m_st.iDepth >= 1)
        return;
    QString upper = vb::UCase(r.statement);
    const qsizetype bracket = upper.indexOf(u'(');
    if (bracket < 1) {
        ShowScriptError(QStringLiteral("Sub Declaration error."));
    } else {
        const QString namePart = upper.mid(4, bracket - 3); // through the "("
        const int position = int(m_st.sSubBodies.size()) + 1;
        m_st.sSubTable += kValueSep + namePart + QString::number(position) + u')';
        const QString name = trimBlanks(QStringView(namePart).chopped(1));
        if (!m_subPositions.contains(name))
            m_subPositions.insert(name, position);
    }
    if (upper.endsWith(u':'))
        upper.chop(1);
    m_st.sSubBodies += upper + kCrLf;
    run.defining = true;
}

void Engine::storeDefinition(Run &run, const Record &r)
{
    const QString upper = vb::UCase(r.statement);
    if (upper.startsWith(QLatin1String("SUB ")))
        ShowScriptError(QStringLiteral("Sub Declaration without previous End Sub."));
    m_st.sSubBodies += makeRecord(r.ee, r.pp, r.statement);
    // Only the END SUB record ends it: a statement merely holding the words
    // (a string that writes code) stays part of the body.
    if (upper != QLatin1String("END SUB:"))
        return;
    run.defining = false;
    if (m_st.translator.ifDepth != 0) {
        // Named once here, not again at the end of the script.
        QList<TranslatorState::OpenBlock> &open = m_st.translator.openBlocks;
        ShowScriptError(open.isEmpty() ? QStringLiteral("End If operator is not found.")
                                       : QStringLiteral("End If operator is not found. ") + openBlockMessage(open.last()));
        open.clear();
        m_st.translator.nesting.removeIf([](TranslatorState::BlockKind kind) {
            return kind != TranslatorState::BlockKind::Select;
        });
    }
    if (m_st.translator.loopDepth != 0)
        ShowScriptError(QStringLiteral("Next or Wend operators are not found."));
    run.restartMark = run.code.mark(); // the text is built at the first jump back
}

void Engine::callSub(Run &run, const QString &statement)
{
    if (m_st.iDepth >= kMaxNesting) {
        endRunOnError(QStringLiteral("Too many nested calls"));
        return;
    }
    const QString rest = statement.mid(5);
    const qsizetype indexLength = m_st.vars.indexText().size();
    const qsizetype open = rest.indexOf(u'(');
    const int position = open < 0 ? 0 : m_subPositions.value(vb::UCase(trimBlanks(QStringView(rest).left(open))), 0);
    const qsizetype headerEnd = position > 0 ? m_st.sSubBodies.indexOf(kCrLf, position - 1) : -1;
    if (headerEnd < 0) {
        ShowScriptError(QStringLiteral("Calling Sub Error."));
        return;
    }
    const QString header = m_st.sSubBodies.mid(position - 1, headerEnd - position + 1);
    const qsizetype fOpen = header.indexOf(u'('), fClose = header.indexOf(u')', fOpen);
    const QString formal = (fOpen < 0 || fClose < 0 ? QString() : header.mid(fOpen + 1, fClose - fOpen - 1)) + u',';
    QString values;
    if (formal != QLatin1String(",")) {
        const qsizetype aClose = rest.lastIndexOf(u')');
        const QString actual = (aClose > open ? rest.mid(open + 1, aClose - open - 1) : QString()) + u',';
        EvaluateExpression(actual);
        values = resultText() + kValueSep;
    }
    const int slotCountBefore = m_st.vars.slotCount();
    ++m_st.iDepth;
    m_st.nFrameLen.resize(m_st.iDepth + 1);
    m_st.nFrameSlots.resize(m_st.iDepth + 1);
    m_st.nFrameLen[m_st.iDepth] = indexLength;
    m_st.nFrameSlots[m_st.iDepth] = slotCountBefore;
    if (!bindParameters(formal, values)) {
        returnFromSub(); // the frame goes again: the caller's depth stays right
        return;
    }
    m_st.sCallStack.prepend(QString::number(position) + kValueSep);
    spliceBody(run, position);
}

// Declares each formal parameter as a local and gives it its value as text.
bool Engine::bindParameters(const QString &formal, QString values)
{
    for (const QString &raw : formal.split(u',')) {
        const QString name = vb::UCase(trimBlanks(raw));
        if (name.isEmpty())
            break;
        ExecuteDim(QStringLiteral("DIMM") + name);
        const qsizetype sep = values.indexOf(kValueSep);
        if (sep < 0) {
            ShowScriptError(QStringLiteral("Calling Sub Error."));
            return false;
        }
        const QString value = values.left(sep);
        values.remove(0, sep + 1);
        const auto e = m_st.vars.findDeclared(name + QStringLiteral("__") + QString::number(m_st.iDepth));
        if (!e)
            continue;
        if (e->slot < 1)
            ShowScriptError(value + QStringLiteral(" Error operation"));
        else
            m_st.vars.setValue(e->slot, vb::Variant(value));
    }
    return true;
}

void Engine::spliceBody(Run &run, int position)
{
    const qsizetype headerEnd = m_st.sSubBodies.indexOf(kCrLf, position - 1);
    if (position < 1 || headerEnd < 0) {
        ShowScriptError(QStringLiteral("Unknown Sub"));
        return;
    }
    const qsizetype start = headerEnd + 2;
    const qsizetype end = m_st.sSubBodies.indexOf(kEndSubRecord, start);
    if (end < 0) {
        ShowScriptError(QStringLiteral("Sub definition Error"));
        return;
    }
    // The same body text on every call: its records are read once.
    const QStringView body = QStringView(m_st.sSubBodies).mid(start, end + kEndSubRecord.size() - start);
    QString &kept = m_bodies[position];
    if (kept != body)
        kept = body.toString();
    run.code.prepend(kept);
}

void Engine::returnFromSub()
{
    if (m_st.iDepth < 1)
        return;
    m_st.vars.truncate(m_st.nFrameLen.value(m_st.iDepth), m_st.nFrameSlots.value(m_st.iDepth));
    --m_st.iDepth;
    if (m_st.nSkip < 0)
        m_st.nSkip = 0;
    const qsizetype sep = m_st.sCallStack.indexOf(kValueSep);
    m_st.sCallStack.remove(0, sep < 0 ? m_st.sCallStack.size() : sep + 1);
}

// --- Jumps ---------------------------------------------------------------------

bool Engine::jumpRecord(Run &run, const Record &r)
{
    if (!r.info->jump)
        r.info->jump = readJump(r.statement);
    JumpParts &j = *r.info->jump; // set once: a nested run leaves it as it is
    const auto setUp = [&](const QString &label) {
        m_st.sJumpLabel = label;
        run.skipping = true;
        if (m_st.iDepth < 1)
            m_st.iJumpState = 1;
        forwardSearch(run);
    };
    switch (j.kind) {
    case JumpKind::None:
        return false;
    case JumpKind::Forward:
    case JumpKind::ForwardEndIf:
        setUp(j.label);
        break;
    case JumpKind::Case:
        caseRecord(r.statement);
        break;
    case JumpKind::Back:
        if (backToKnownLabel(run, j))
            break;
        m_st.sJumpLabel = j.label;
        run.skipping = true;
        backwardJump(run, 2);
        keepLabelPlace(run, j);
        break;
    case JumpKind::Conditional:
        if (m_st.bLastCond)
            return true;
        m_st.iJumpState = 0;
        setUp(j.label);
        break;
    case JumpKind::GoTo:
        goTo(run, j.label);
        break;
    }
    return true;
}

// A loop's jump back at the top level goes where it went last time while the
// restart text is the same: the label's first place in it is where it was.
bool Engine::backToKnownLabel(Run &run, JumpParts &j)
{
    if (m_st.iDepth >= 1 || run.restartMark.isSet() || j.foundAfter < 0
        || j.foundIn.constData() != run.restart.constData() || j.foundIn.size() != run.restart.size())
        return false;
    run.code.resetTo(run.restart, j.foundAfter);
    m_st.sJumpLabel.clear();
    run.skipping = false;
    m_st.iJumpState = 0;
    return true;
}

// After a jump back at the top level that found its label in the restart text.
void Engine::keepLabelPlace(Run &run, JumpParts &j)
{
    if (m_st.iDepth >= 1 || run.skipping || m_st.iJumpState != 0 || run.code.segmentCount() != 1
        || run.code.frontText().constData() != run.restart.constData()
        || run.code.frontText().size() != run.restart.size())
        return;
    j.foundIn = run.restart;
    j.foundAfter = run.code.frontPos();
}

void Engine::goTo(Run &run, const QString &label)
{
    if (label.size() < 3) {
        ShowScriptError(QStringLiteral("GoTo Operator Error"));
        return;
    }
    m_st.sJumpLabel = vb::UCase(label);
    run.skipping = true;
    const bool here = m_st.iDepth < 1 ? run.code.contains(m_st.sJumpLabel)
                                      : run.code.occursBefore(m_st.sJumpLabel, kEndSubRecord);
    if (here)
        forwardSearch(run);
    else
        backwardJump(run, 3);
}

void Engine::forwardSearch(Run &run)
{
    if (run.code.skipPast(m_st.sJumpLabel)) {
        m_st.sJumpLabel.clear();
        run.skipping = false;
        m_st.iJumpState = 0;
        return;
    }
    if (m_st.iJumpState > 0) {
        run.done = true; // the runner looks on in the next pieces
        return;
    }
    ShowScriptError(QStringLiteral("There is not exists End if or Next operator"));
}

void Engine::backwardJump(Run &run, int topState)
{
    if (m_st.iDepth < 1) {
        if (run.restartMark.isSet())
            run.restart = std::exchange(run.restartMark, {}).text();
        run.code.reset(run.restart);
        m_st.iJumpState = topState;
        forwardSearch(run);
        return;
    }
    const int position = m_st.sCallStack.section(kValueSep, 0, 0).toInt();
    if (position < 1) {
        run.skipping = false;
        ShowScriptError(QStringLiteral("Script Error"));
        return;
    }
    run.code.dropThrough(kEndSubRecord);
    spliceBody(run, position);
    // Only the Sub's own body is searched.
    if (run.code.skipPast(m_st.sJumpLabel, true)) {
        m_st.sJumpLabel.clear();
        run.skipping = false;
        return;
    }
    ShowScriptError(QStringLiteral("There is not exists End if or Next operator"));
}

// --- If and Case records ----------------------------------------------------------

void Engine::ifRecord(Run &run, const Record &r)
{
    if (!r.info->ifParts)
        r.info->ifParts = readIfParts(r.statement);
    const IfParts &parts = *r.info->ifParts; // set once: a nested run leaves it as it is
    if (!parts.ok) {
        ShowScriptError(QStringLiteral("Syntax Error: ") + r.statement);
        return;
    }
    m_st.bLastCond = evaluateWithPlan(r.info->ifParts->plan, parts.condition);
    if (parts.tail.isEmpty() || parts.tail.front() != u':') {
        if (m_st.bLastCond)
            run.code.prepend(parts.tail);
        m_st.bLastCond = false;
    }
}

void Engine::caseRecord(const QString &statement)
{
    EvaluateExpression(trimBlanks(QStringView(statement).mid(5)));
    const QString values = resultText();
    const qsizetype sep = values.indexOf(kValueSep);
    if (sep < 0)
        return;
    bool ok = false;
    const int depth = values.left(sep).toInt(&ok);
    if (!ok || depth < 0 || depth > kMaxSelectors) {
        ShowScriptError(QStringLiteral("Select Case: error"));
        return;
    }
    m_st.bLastCond = false;
    const QString haystack = values.mid(sep) + kValueSep;
    if (haystack.contains(kValueSep + m_st.sSelectors[depth] + kValueSep))
        m_st.bLastCond = true;
}

} // namespace script
