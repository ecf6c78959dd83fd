#include "translator.h"

#include "records.h"
#include "scripttext.h"

#include <algorithm>
#include <utility>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kKeywordText = QStringLiteral("STOPEX:STOP:END CODE:EXIT:EXIT FOR:EXIT WHILE:DEBUG:STEP:");
constexpr QStringView kCompoundOps = u"+-*/&";

QString marker(const QString &name)
{
    return kLabelMark + name + u':';
}

QChar at(const QString &s, qsizetype i)
{
    return i >= 0 && i < s.size() ? s[i] : QChar();
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The normaliser joins a head to a signed number ("If -5<x" becomes "If-5<x"); the
// blank goes back so that the head is read as a head ("Case-1" is read where it stands).
void separateSignedHead(QString &statement)
{
    for (const char *head : {"ELSEIF", "IF", "WHILE"}) {
        const QLatin1StringView word(head);
        const QChar next = at(statement, word.size());
        if ((next == u'-' || next == u'+') && statement.startsWith(word, Qt::CaseInsensitive)) {
            statement.insert(word.size(), u' ');
            return;
        }
    }
}

// Removes `count` characters at `pos` of the statement being scanned at the
// front of `code`: the part before them moves, not the rest of the code.
void removeInStatement(QString &code, qsizetype pos, qsizetype count)
{
    QChar *text = code.data();
    std::move_backward(text, text + pos, text + pos + count);
    code.remove(0, count);
}

// Drops the first `skip` characters and the blanks at both ends, without a
// copy of what stays.
void trimInPlace(QString &code, qsizetype skip)
{
    qsizetype begin = skip, end = code.size();
    while (begin < end && code[begin] == u' ')
        ++begin;
    while (end > begin && code[end - 1] == u' ')
        --end;
    code.truncate(end);
    code.remove(0, begin);
}

QStringView trimSeparators(QStringView s)
{
    while (!s.isEmpty() && (s.front() == u' ' || s.front() == u':' || s.front() == u'\t'))
        s = s.sliced(1);
    return s;
}

QString dropFinalColon(QString s)
{
    if (s.endsWith(u':'))
        s.chop(1);
    return s;
}

} // namespace

struct Translator::Scan {
    bool inQuote = false;
    int assignPos = 0;
    int bracketPos = 0;
    int open = 0;
    int close = 0;
    bool hasOp = false;
    bool elseIf = false;
};

struct Translator::Call {
    QString &code;
    QString chunk;
    QString funcName;
    bool funcOpen = false;
    bool comment = false;
    bool cancelled = false; // the user chose Cancel: the chunk ends without "::"
    void pushBack(const QString &text) { code.prepend(text); }
};

Translator::Translator(TranslatorState &state, TranslatorHooks hooks)
    : m_state(state), m_hooks(std::move(hooks))
{
}

QString Translator::translate(QString &code)
{
    Call call{code, {}, {}, false, false, false};
    for (;;) {
        if ((m_hooks.stopped && m_hooks.stopped()) || code.isEmpty())
            return std::move(call.chunk += QStringLiteral("::")); // no copy of the chunk
        qsizetype b = 0;
        while (b < code.size() && (code[b] == u' ' || code[b] == u':' || code[b] == u'\t'))
            ++b;
        code.remove(0, b);
        if (code.isEmpty())
            return std::move(call.chunk += QStringLiteral("::"));
        Scan scan;
        QString statement;
        const bool got = scanStatement(call, statement, scan);
        if (call.cancelled)
            return std::move(call.chunk);
        if (got)
            classify(call, statement, scan);
        if (call.cancelled)
            return std::move(call.chunk);
    }
}

// Cuts the next statement off the code. False when it was dropped.
bool Translator::scanStatement(Call &call, QString &statement, Scan &scan)
{
    QString &code = call.code;
    qsizetype i = 0;
    for (;;) {
        const bool past = i >= code.size();
        const QChar c = past ? QChar(u':') : code[i];
        if (past) {
            scan.inQuote = false;
            if (call.comment) {
                call.cancelled = true; // chunk returned as it stands
                code.clear();
                return false;
            }
        }
        if (!past && c == u'"') {
            scan.inQuote = !scan.inQuote;
            ++i;
            continue;
        }
        if (scan.inQuote) {
            if (c != u'\t') {
                ++i;
                continue;
            }
            scan.inQuote = false;
            if (!call.comment) {
                scanError(call, QStringLiteral("There is not a pair for \" symbol."), {}, code.mid(i));
                if (call.cancelled)
                    return false;
                ++i;
                continue;
            }
        }
        if (!past && c == u'/' && at(code, i + 1) == u'*') {
            call.comment = true;
            ++i;
            continue;
        }
        if (call.comment) {
            i = scanComment(code, call, i);
            continue;
        }
        if (isEvalOperator(c))
            scan.hasOp = true;
        if (c != u':' && c != u'\t') {
            i = scanOrdinary(code, scan, i);
            continue;
        }
        statement = trimBlanks(QStringView(code).left(i)) + u':';
        if (past)
            code.clear();
        else
            code.remove(0, i + 1); // drops the front in place: no copy of the rest
        if (scan.open != scan.close) {
            scanError(call, QStringLiteral("Brackets Error."), makeRecord(0, 0, statement), code);
            return false;
        }
        return statement.size() >= 2;
    }
}

// Inside "/*": at "*/" everything of the statement so far goes.
qsizetype Translator::scanComment(QString &code, Call &call, qsizetype i)
{
    if (code[i] != u'*' || at(code, i + 1) != u'/')
        return i + 1;
    call.comment = false;
    code.remove(0, i + 2);
    if (!code.isEmpty() && (code[0] == u':' || code[0] == u'\t'))
        trimInPlace(code, 1);
    return 1;
}

// A character that does not end the statement: brackets, line continuations,
// the assignment and bracket positions. Returns the next position to examine.
qsizetype Translator::scanOrdinary(QString &code, Scan &scan, qsizetype i)
{
    const QChar c = code[i];
    if (c == u'(') {
        // VAR(...) at the start: the inside is not examined.
        if (i == 3 && upperCased(QStringView(code).left(3)) == QLatin1String("VAR")) {
            const qsizetype close = code.indexOf(u')', i);
            if (close >= 0)
                return close + 1;
        }
        ++scan.open;
    } else if (c == u')') {
        ++scan.close;
    } else if ((c == u'+' || c == u'&') && QStringView(code).mid(i + 1, 2) == u"_\t") {
        removeInStatement(code, i + 1, 2);
        return i;
    } else if (c == u' ' && QStringView(code).mid(i + 1, 2) == u"_\t") {
        removeInStatement(code, i, 3);
        return i;
    }
    if (scan.assignPos != 0)
        return i + 1;
    if (c != u'=') {
        if (isOperatorChar(c) && !(kCompoundOps.contains(c) && at(code, i + 1) == u'='))
            scan.assignPos = -1;
        if (c == u'(')
            scan.bracketPos = int(i + 1);
        return i + 1;
    }
    scan.assignPos = int(i + 1);
    if (QStringView(code).mid(i, 3) == u"=[[") {
        const qsizetype end = code.indexOf(QStringLiteral("]]"), i + 1);
        if (end >= 0)
            return end + 1;
    }
    return i + 1;
}

void Translator::scanError(Call &call, const QString &message, const QString &ownRecord)
{
    scanError(call, message, ownRecord, call.code);
}

// The record that lists up to 30 characters of the code after an error;
// nothing when only separators follow.
static QString followingRecord(const QString &rest)
{
    QString next = rest.left(30);
    if (trimSeparators(next).isEmpty())
        return {};
    if (!next.endsWith(u':'))
        next += u':';
    return makeRecord(0, 0, next);
}

void Translator::scanError(Call &call, const QString &message, const QString &ownRecord,
                           const QString &rest)
{
    const QString where = ownRecord + followingRecord(rest);
    if (m_hooks.error)
        m_hooks.error(message, where);
    if (m_hooks.stopped && m_hooks.stopped())
        call.cancelled = true;
}

// The stray statement is listed first, then the text after it.
void Translator::strayCloser(Call &call, const QString &message, const QString &statement)
{
    if (!m_hooks.blockError) {
        scanError(call, message, makeRecord(0, 0, statement));
        return;
    }
    m_hooks.blockError(message, makeRecord(0, 0, statement) + followingRecord(call.code));
    if (m_hooks.stopped && m_hooks.stopped())
        call.cancelled = true;
}

void Translator::plainError(const QString &message)
{
    if (m_hooks.error)
        m_hooks.error(message, std::nullopt);
}

QString Translator::nested(const QString &text)
{
    QString copy = text;
    return translate(copy);
}

int Translator::openLoop()
{
    ++m_state.loopDepth;
    const int k = ++m_state.loopNumber;
    m_state.loopStack.append(k);
    return k;
}

QString Translator::loopLabel(int depthOffset, bool test) const
{
    const int k = m_state.loopStack.isEmpty() ? m_state.loopNumber : m_state.loopStack.last();
    return (test ? QStringLiteral("_F_") : QStringLiteral("_F"))
        + QString::number(m_state.loopDepth + depthOffset) + u'_' + QString::number(k);
}

void Translator::classify(Call &call, QString statement, Scan &scan)
{
    if (classifyBlocks(call, statement, scan))
        return;
    classifyPlain(call, statement, scan);
}

// Rules for ElseIf/Select/Case/Exit/Function/Else/End If/If/loops, in order.
// True when the statement is used up. The later rules get the statement in
// upper case (`u`) as it stands when they begin.
bool Translator::classifyBlocks(Call &call, QString &statement, Scan &scan)
{
    const QString d = QString::number(m_state.ifDepth);
    separateSignedHead(statement);
    if (upperCased(statement).startsWith(QLatin1String("ELSEIF"))) {
        if (m_state.ifDepth < 1) {
            strayCloser(call, QStringLiteral("ElseIf without If"), statement);
            return true;
        }
        if (crossesInnerBlock(call, TranslatorState::BlockKind::If, statement))
            return true;
        call.chunk += nested(QStringLiteral("GOTN _I") + d + u':') + marker(QStringLiteral("_I") + d);
        statement = statement.mid(4);
        scan.elseIf = true;
    }
    if (classifySelect(call, statement, scan))
        return true;
    const QString u = upperCased(statement);
    if (u.startsWith(QLatin1String("EXIT FOR:")) || u.startsWith(QLatin1String("EXIT WHILE:"))) {
        if (m_state.loopDepth >= 1)
            call.chunk += nested(QStringLiteral("GOTF ") + loopLabel(-1) + u':');
        return true;
    }
    if (u.startsWith(QLatin1String("END SUB:"))) {
        call.chunk += kEndSubRecord;
        return true;
    }
    if (classifyFunctions(call, statement, u))
        return true;
    if (u.startsWith(QLatin1String("ELSE:"))) {
        if (m_state.ifDepth < 1) {
            strayCloser(call, QStringLiteral("Else without If"), statement);
            return true;
        }
        if (crossesInnerBlock(call, TranslatorState::BlockKind::If, statement))
            return true;
        call.chunk += nested(QStringLiteral("GOTN _I") + d + u':') + kElseRecord
            + marker(QStringLiteral("_I") + d);
        return true;
    }
    if (u.startsWith(QLatin1String("END IF"))) {
        if (!crossesInnerBlock(call, TranslatorState::BlockKind::If, statement))
            closeIfBlock(call, statement);
        return true;
    }
    if ((u.startsWith(QLatin1String("IF ")) || u.startsWith(QLatin1String("IF(")))
        && classifyIf(call, statement, scan, u))
        return true;
    return classifyLoops(call, statement, u);
}

// Closes the innermost If block, or the If that tests a loop.
void Translator::closeIfBlock(Call &call, const QString &statement)
{
    const QString d = QString::number(m_state.ifDepth);
    if (!m_state.openBlocks.isEmpty())
        m_state.openBlocks.removeLast();
    if (--m_state.ifDepth >= 0) {
        if (!m_state.nesting.isEmpty())
            m_state.nesting.removeLast();
        call.chunk += kEndIfRecord + marker(QStringLiteral("_I") + d);
    } else {
        m_state.ifDepth = 0;
        strayCloser(call, QStringLiteral("End If operator error."), statement);
    }
}

// A closer (or Else, Case) whose block is not the innermost one open is
// named as a stray one is, and nothing of it is written.
bool Translator::crossesInnerBlock(Call &call, TranslatorState::BlockKind kind, const QString &statement)
{
    const QList<TranslatorState::BlockKind> &nesting = m_state.nesting;
    if (nesting.isEmpty() || nesting.last() == kind)
        return false;
    QString message = dropFinalColon(trimBlanks(statement)) + QStringLiteral(" crosses an open block");
    if (nesting.last() == TranslatorState::BlockKind::Select && !m_state.openSelects.isEmpty())
        message += QStringLiteral(": ") + openSelectMessage(m_state.openSelects.last());
    else if (nesting.last() != TranslatorState::BlockKind::Select && !m_state.openBlocks.isEmpty())
        message += QStringLiteral(": ") + openBlockMessage(m_state.openBlocks.last());
    strayCloser(call, message, statement);
    return true;
}

bool Translator::classifySelect(Call &call, QString &statement, Scan &scan)
{
    const QString u = upperCased(statement);
    int &s = m_state.selectDepth;
    const QString sa = QString::number(qAbs(s));
    if (u.startsWith(QLatin1String("SELECT CASE"))) {
        if (qAbs(s) + 1 > kMaxSelectDepth) {
            plainError(QStringLiteral("Select Case: error"));
            return true;
        }
        s = qAbs(s) + 1;
        m_state.openSelects.append(dropFinalColon(trimBlanks(statement)));
        m_state.nesting.append(TranslatorState::BlockKind::Select);
        const QString expr = trimBlanks(QStringView(statement).mid(11, statement.size() - 12));
        statement = QStringLiteral("PUSH(") + QString::number(s) + u',' + expr + QStringLiteral("):");
        scan.bracketPos = 5;
        return false; // goes on as an ordinary record
    }
    if (u.startsWith(QLatin1String("END SELECT:"))) {
        if (qAbs(s) < 1) {
            strayCloser(call, QStringLiteral("Select Case: error"), statement);
            return true;
        }
        if (crossesInnerBlock(call, TranslatorState::BlockKind::Select, statement))
            return true;
        if (!m_state.openSelects.isEmpty())
            m_state.openSelects.removeLast();
        if (!m_state.nesting.isEmpty())
            m_state.nesting.removeLast();
        call.chunk += kEndIfRecord + marker(QStringLiteral("_S") + sa);
        // The Case of the outer Select that holds this one is still open.
        s = -(qAbs(s) - 1);
        return true;
    }
    if (u.startsWith(QLatin1String("CASE ELSE:"))) {
        if (qAbs(s) < 1)
            strayCloser(call, QStringLiteral("Select Case: error"), statement);
        else if (crossesInnerBlock(call, TranslatorState::BlockKind::Select, statement))
            return true;
        else if (s < 0)
            call.chunk += nested(QStringLiteral("GOTN _S") + sa + u':') + marker(QStringLiteral("_S") + sa);
        return true;
    }
    // A Case head: "CASE" and a character that cannot continue a name
    // ("Case-1" and "Case(x)" as the normaliser leaves them).
    if (u.startsWith(QLatin1String("CASE")) && u.size() > 4 && !isIdentChar(u[4]) && u[4] != u':') {
        if (qAbs(s) < 1) {
            strayCloser(call, QStringLiteral("Select Case: error"), statement);
            return true;
        }
        if (crossesInnerBlock(call, TranslatorState::BlockKind::Select, statement))
            return true;
        if (s < 0)
            call.chunk += nested(QStringLiteral("GOTN _S") + sa + QStringLiteral(":_S") + sa + u':');
        const QString values = trimBlanks(QStringView(statement).mid(u[4] == u' ' ? 5 : 4));
        call.chunk += makeRecord(0, scan.bracketPos, QStringLiteral("CASE ") + sa + u',' + values);
        call.chunk += nested(QStringLiteral("GO _S") + sa + u':');
        s = -qAbs(s);
        return true;
    }
    return false;
}

bool Translator::classifyFunctions(Call &call, QString &statement, const QString &u)
{
    if (u.startsWith(QLatin1String("EXIT FUNCTION"))) {
        if (!call.funcOpen)
            plainError(QStringLiteral("There is no Function for Exit Function operator."));
        call.pushBack(QStringLiteral("CSTR(") + call.funcName + QStringLiteral("):EXIT SUB:"));
        return true;
    }
    if (u.startsWith(QLatin1String("FUNCTION "))) {
        const QString rest = statement.mid(9);
        const qsizetype bracket = rest.indexOf(u'(');
        if (bracket < 1) {
            plainError(QStringLiteral("Error Function definition"));
            return false;
        }
        call.funcName = vb::UCase(trimBlanks(QStringView(rest).left(bracket)));
        call.funcOpen = true;
        call.pushBack(QStringLiteral("SUB ") + rest + QStringLiteral(":DIM ") + call.funcName + u':');
        return true;
    }
    if (u.startsWith(QLatin1String("END FUNCTION:"))) {
        if (!call.funcOpen)
            plainError(QStringLiteral("There is no Function for End Function operator."));
        call.chunk += nested(QStringLiteral("CStr(") + call.funcName + u')') + kEndSubRecord;
        return true;
    }
    return false;
}

// Block If, one-line If and "If ... Then Exit Function". False: no If after all.
bool Translator::classifyIf(Call &call, QString &statement, Scan &scan, const QString &u)
{
    qsizetype p = u.indexOf(QLatin1String(")THEN"));
    if (p < 0)
        p = u.indexOf(QLatin1String(" THEN"));
    if (p < 4)
        return false;
    QString tail = statement.mid(p + 5);
    if (upperCased(tail).startsWith(QLatin1String(" EXIT FUNCTION"))) {
        call.pushBack(tail + QStringLiteral(":End If:"));
        statement = statement.left(p + 5) + u':';
        tail = QStringLiteral(":");
    }
    if (tail.size() < 2) {
        if (!scan.elseIf) {
            ++m_state.ifDepth;
            TranslatorState::OpenBlock opened = std::exchange(m_state.pendingLoop, {});
            const bool loopTest = !opened.statement.isEmpty();
            if (!loopTest)
                opened = {dropFinalColon(trimBlanks(statement)), QStringLiteral("End If")};
            m_state.openBlocks.append(opened);
            m_state.nesting.append(loopTest ? TranslatorState::BlockKind::Loop : TranslatorState::BlockKind::If);
        }
        call.chunk += makeRecord(0, 0, statement)
            + nested(QStringLiteral("GO _I") + QString::number(m_state.ifDepth) + u':');
        return true;
    }
    if (tail.startsWith(u'='))
        statement = statement.left(p + 5) + nested(tail);
    else
        statement = statement.left(p + 6) + nested(tail.mid(1));
    classifyPlain(call, statement, scan);
    return true;
}

bool Translator::classifyLoops(Call &call, QString &statement, const QString &u)
{
    if (u.startsWith(QLatin1String("CONTINUE:"))) {
        if (m_state.loopDepth >= 1)
            call.pushBack(QStringLiteral("GOTB ") + loopLabel(0) + u':');
        return true;
    }
    const QString five = u.left(5);
    if (five == QLatin1String("NEXT ") || five == QLatin1String("NEXT:") || five == QLatin1String("WEND:")
        || five == QLatin1String("LOOP:")) {
        if (m_state.loopDepth < 1) {
            strayCloser(call, five + QStringLiteral(" without For or While operators"), statement);
            return true;
        }
        if (crossesInnerBlock(call, TranslatorState::BlockKind::Loop, statement))
            return true;
        // The jump back, then the end of the If that tests the loop: written
        // here, so that no End If of the script's own is taken for it.
        const QString after = loopLabel(-1);
        call.chunk += makeRecord(-1, 0, QStringLiteral("GOTB ") + loopLabel(0) + u':');
        closeIfBlock(call, QStringLiteral("END IF:"));
        call.chunk += marker(after);
        --m_state.loopDepth;
        m_state.loopStack.removeLast();
        return true;
    }
    if (u.startsWith(QLatin1String("WHILE "))) {
        const QString cond = trimBlanks(QStringView(statement).mid(6));
        if (cond.size() < 2) {
            plainError(QStringLiteral("Syntax Error Use: While Expression...Wend"));
            return true;
        }
        openLoop();
        m_state.pendingLoop = {dropFinalColon(trimBlanks(statement)), QStringLiteral("Wend")};
        call.pushBack(loopLabel(0) + QStringLiteral(":IF ") + dropFinalColon(cond) + QStringLiteral(" THEN:"));
        return true;
    }
    if (u.startsWith(QLatin1String("FOR ")))
        return classifyFor(call, statement);
    return false;
}

bool Translator::classifyFor(Call &call, const QString &statement)
{
    const QString syntax = QStringLiteral("Syntax Error Use:For i=1 to 12 [step=-1]");
    const QString rest = trimBlanks(QStringView(statement).mid(4));
    const qsizetype to = upperCased(rest).indexOf(QLatin1String(" TO "));
    if (to < 1) {
        plainError(syntax);
        return true;
    }
    const QString start = trimBlanks(QStringView(rest).left(to));
    QString limit = trimBlanks(QStringView(rest).mid(to + 4));
    QString step = QStringLiteral("1");
    const qsizetype st = upperCased(limit).indexOf(QLatin1String(" STEP"));
    if (st >= 1) {
        step = dropFinalColon(trimBlanks(QStringView(limit).mid(st + 5)));
        limit = trimBlanks(QStringView(limit).left(st));
    }
    openLoop();
    const qsizetype eq = start.indexOf(u'=');
    limit = dropFinalColon(limit);
    if (limit.isEmpty() || eq < 1) {
        plainError(syntax); // the loop depth stays raised
        return true;
    }
    const QString v = start.left(eq);
    const QString op = step.startsWith(u'-') ? QStringLiteral(">=") : QStringLiteral("<=");
    const QString head = loopLabel(0), test = loopLabel(0, true);
    m_state.pendingLoop = {dropFinalColon(trimBlanks(statement)), QStringLiteral("Next")};
    // FOR(v,b,c) checks once that the loop runs over numbers (see FOR in
    // the statements): a text counter would never reach its end.
    call.pushBack(start + QStringLiteral(":FOR(") + v + u',' + limit + u',' + step + QStringLiteral("):GOTF ") + test
                  + u':' + head + u':' + v + u'=' + v
                  + QStringLiteral("+STEP(") + step + QStringLiteral("):") + test
                  + QStringLiteral(":IF ") + v + op + limit + QStringLiteral(" THEN:"));
    return true;
}

void Translator::classifyPlain(Call &call, const QString &statement, const Scan &scan)
{
    if (statement.size() < 3)
        return;
    if (statement[0] == kLabelMark) {
        call.chunk += statement;
        return;
    }
    const QString u = upperCased(statement);
    if ((scan.assignPos == 0 || scan.assignPos == -1) && scan.bracketPos == 0 && !scan.hasOp
        && !kKeywordText.contains(u)) {
        call.chunk += kLabelMark + u;
        return;
    }
    call.chunk += makeRecord(scan.assignPos, scan.bracketPos, statement);
}

QString openBlockMessage(const TranslatorState::OpenBlock &block)
{
    const QString kind = block.closer == QLatin1String("End If") ? QStringLiteral("Block If")
        : block.closer == QLatin1String("Next")                   ? QStringLiteral("For")
                                                                   : QStringLiteral("While");
    return kind + QStringLiteral(" without ") + block.closer + QStringLiteral(": ") + block.statement;
}

QString openSelectMessage(const QString &statement)
{
    return QStringLiteral("Select Case without End Select: ") + statement;
}

} // namespace script
