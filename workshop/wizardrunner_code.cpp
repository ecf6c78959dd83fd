// The CODE{ block of the runner: template lines, fragments and jumps.
#include "wizardrunner.h"

#include "blanks.h"
#include "libraryfile.h"
#include "wizardrunner_p.h"

#include <script/engine.h>
#include <script/records.h>
#include <script/scripttext.h>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString FragmentOpen = QStringLiteral("<%");
const QString FragmentClose = QStringLiteral("%>");

bool isRemLine(const QString &line)
{
    const QString upper = script::upperCased(trimBlanks(line));
    return upper == QLatin1String("REM") || upper.startsWith(QLatin1String("REM "));
}

// "=[[" opens a text literal unless its "]]" follows on the same line.
bool opensLiteral(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1String("=[["));
    return open >= 0 && line.indexOf(QLatin1String("]]"), open + 3) < 0;
}

// A continuation line of a fragment loses its "'" comment: a "'" at position
// 2 or later with no "=[[" before it and an even number of quotes before it.
QString withoutComment(const QString &line)
{
    const qsizetype quote = line.indexOf(QLatin1Char('\''), 1);
    if (quote < 0)
        return line;
    const QString before = line.left(quote);
    if (before.contains(QLatin1String("=[[")) || before.count(QLatin1Char('"')) % 2 != 0)
        return line;
    return before;
}

// Continuation lines that a fragment drops: REM lines and whole comments.
bool droppedFromFragment(const QString &line)
{
    const QString left = ltrimBlanks(line);
    return vb::UCase(left.left(4)) == QLatin1String("REM ") || left.startsWith(QLatin1Char('\''));
}

} // namespace

void WizardRunner::codeLine(Pass &pass, QString line)
{
    script::EngineState &st = m_engine.state();
    if (line.startsWith(QLatin1Char('}')) && !pass.rest.holdsLiteralEnd()) {
        if (!jumpAtEnd(pass))
            pass.ended = true;
        return;
    }
    if (isRemLine(line))
        return;
    bool noOutput = false;
    qsizetype open;
    while ((open = line.indexOf(FragmentOpen)) >= 0) {
        if (st.iJumpState == 0)
            st.sOutput += line.left(open);
        line = line.mid(open + 2);
        if (line.contains(FragmentClose)) {
            if (!runOneLineFragment(pass, line))
                return;
            continue;
        }
        Fragment fragment;
        if (line.endsWith(lineEnd()))
            line.chop(2);
        if (!readFragment(pass, line, fragment) || !runFragment(pass, fragment))
            return;
        line = fragment.after;
        noOutput = fragment.noOutput;
    }
    if (noOutput)
        return;
    if (!line.contains(lineEnd()))
        line += lineEnd();
    if (st.iJumpState == 0)
        st.sOutput += line;
}

// "<% code %>" on one line: the line goes on after "%>". False when the run ends.
bool WizardRunner::runOneLineFragment(Pass &pass, QString &line)
{
    const qsizetype close = line.indexOf(FragmentClose);
    const QString code = line.left(close) + QLatin1Char(':');
    line = line.mid(close + 2);
    if (!line.contains(lineEnd()))
        line += lineEnd();
    m_engine.RunCode(code);
    if (m_engine.state().bStop)
        pass.ended = true;
    return !pass.ended;
}

// A fragment that spanned lines; a backward jump out of it restarts the
// search. False when the line is done with (run ended or restarted).
bool WizardRunner::runFragment(Pass &pass, const Fragment &fragment)
{
    m_engine.RunCode(fragment.code);
    if (m_engine.state().bStop) {
        pass.ended = true;
        return false;
    }
    if (m_engine.state().iJumpState == 2) {
        restart(pass);
        return false;
    }
    return true;
}

// Reads the lines of a fragment that spans lines, up to the line holding
// "%>". False when the run ended or restarted before the fragment was whole.
bool WizardRunner::readFragment(Pass &pass, const QString &first, Fragment &fragment)
{
    const script::EngineState &st = m_engine.state();
    const FragmentRead read = readFragmentLines(pass.rest, first, fragment, [&](const QString &line) {
        const QString upper = vb::UCase(trimBlanks(line));
        if (st.iJumpState == 0 && upper.contains(QLatin1String("END SUB")) && !line.contains(QLatin1Char('"')))
            pass.restartText = pass.rest;
    });
    if (read == FragmentRead::OutOfLines && !jumpAtEnd(pass))
        pass.ended = true;
    if (read == FragmentRead::BlockEnd)
        pass.ended = true; // the unfinished fragment is not run
    return read == FragmentRead::Whole;
}

// The lines of a fragment after its first, up to the one holding "%>": REM
// lines and whole comments dropped, "'" comments cut, "=[[" literals kept as
// they are. `codeLine` sees each line of code as it is joined.
WizardRunner::FragmentRead WizardRunner::readFragmentLines(RestText &rest, const QString &first, Fragment &fragment,
                                                           const std::function<void(const QString &)> &codeLine)
{
    QString joined = first;
    bool inLiteral = opensLiteral(first);
    bool closed = first.contains(FragmentClose); // only each new line is searched
    QString line;
    while (!closed) {
        if (!rest.takeLine(line))
            return FragmentRead::OutOfLines;
        if (inLiteral) {
            inLiteral = !line.contains(QLatin1String("]]"));
        } else {
            if (line.startsWith(QLatin1Char('}')))
                return FragmentRead::BlockEnd;
            if (droppedFromFragment(line))
                continue;
            line = withoutComment(line);
            inLiteral = opensLiteral(line);
            if (codeLine)
                codeLine(line);
        }
        joined += QLatin1Char('\t') + line;
        closed = line.contains(FragmentClose);
    }
    const qsizetype close = joined.indexOf(FragmentClose);
    fragment.code = joined.left(close) + QLatin1Char(':');
    fragment.after = trimBlanks(joined.mid(close + 2)) + lineEnd();
    fragment.noOutput = fragment.after == lineEnd();
    return FragmentRead::Whole;
}

QStringList WizardRunner::codeBlockPieces(const QString &script)
{
    RestText rest(withLineEnds(script, lineEnd()) + lineEnd());
    QString line;
    while (rest.takeLine(line)) {
        if (vb::UCase(trimBlanks(line).left(5)) == QLatin1String("CODE{"))
            return codeBlockFragments(rest);
    }
    return {};
}

// The code of each fragment of the CODE{ block that begins at `rest`, in
// the order the line loop hands them to RunCode when no jump intervenes.
QStringList WizardRunner::codeBlockFragments(RestText rest)
{
    QStringList pieces;
    QString line;
    while (rest.takeLine(line)) {
        if (line.startsWith(QLatin1Char('}')) && !rest.holdsLiteralEnd())
            break;
        if (isRemLine(line))
            continue;
        qsizetype open;
        while ((open = line.indexOf(FragmentOpen)) >= 0) {
            line = line.mid(open + 2);
            if (const qsizetype close = line.indexOf(FragmentClose); close >= 0) {
                pieces << line.left(close) + QLatin1Char(':');
                line = line.mid(close + 2);
                continue;
            }
            if (line.endsWith(lineEnd()))
                line.chop(2);
            Fragment fragment;
            if (readFragmentLines(rest, line, fragment, {}) != FragmentRead::Whole)
                return pieces;
            pieces << fragment.code;
            line = fragment.after;
        }
    }
    return pieces;
}

// At the end of the CODE{ block or of the script: a GOTO that found no label
// in its fragment restarts the search; any other pending search failed.
// True when the run goes on (restarted).
bool WizardRunner::jumpAtEnd(Pass &pass)
{
    const int state = m_engine.state().iJumpState;
    if (state == 3) {
        restart(pass);
        return true;
    }
    if (state > 0)
        reportMissingLabel();
    pass.ended = true;
    return false;
}

void WizardRunner::restart(Pass &pass)
{
    script::EngineState &st = m_engine.state();
    st.translator.reset();
    st.iDepth = 0;
    st.iJumpState = 1;
    pass.rest = pass.restartText;
    pass.inCode = true;
    pass.inForm = false;
}

void WizardRunner::reportMissingLabel()
{
    m_engine.reportUnfinishedBlocks(); // names an If left without its End If
}

} // namespace workshop
