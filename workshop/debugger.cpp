#include <workshop/debugger.h>

#include <forms/screen.h>
#include <script/engine.h>
#include <script/records.h>

namespace workshop {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// "name = value" lines of the watch list; a DEBUG( list's closing ")" goes.
// A name is shown without the blanks around it ("DEBUG(a, b)" shows "b =").
QString watchValues(script::Engine &engine)
{
    script::EngineState &st = engine.state();
    if (st.sWatch.isEmpty())
        return {};
    if (st.sWatch.size() >= 2 && st.sWatch.lastIndexOf(u')') == st.sWatch.size() - 2)
        st.sWatch = st.sWatch.left(st.sWatch.size() - 2);
    QString text;
    for (const QString &item : st.sWatch.split(u',', Qt::SkipEmptyParts))
        text += item.trimmed() + QStringLiteral(" = ") + evaluateQuietly(engine, item) + CrLf;
    return text;
}

QStringList listingOf(const QString &statement, QString where)
{
    const QString listing = statement + CrLf + script::formatStatements(where);
    QStringList lines;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype end = listing.indexOf(CrLf, pos);
        if (end < 0)
            break;
        lines << listing.mid(pos, end - pos);
        pos = end + 2;
    }
    return lines;
}

} // namespace

QString evaluateQuietly(script::Engine &engine, const QString &expression)
{
    script::EngineState &st = engine.state();
    st.bQuietLookup = true;
    try {
        engine.EvaluateExpression(expression);
    } catch (const std::exception &) {
    }
    st.bQuietLookup = false;
    return engine.resultText();
}

void ShowDebugger(script::Engine &engine, const QString &statement, const DebugPrompt &prompt)
{
    script::EngineState &st = engine.state();
    if (st.nSkip > 0) {
        --st.nSkip;
        return;
    }
    if (st.nSkip < 0)
        return;
    try {
        const QString where = st.sWhere;
        const QString watch = watchValues(engine);
        DebugPromptView view{listingOf(statement, where), watch, st.nDebugLeft, st.nDebugTop};
        for (;;) {
            forms::Screen::setMousePointer(0);
            const DebugAnswer answer = prompt(view);
            st.nDebugLeft = answer.left;
            st.nDebugTop = answer.top;
            st.sWhere = where;
            view.left = answer.left;
            view.top = answer.top;
            DebugChoice choice = answer.choice;
            if (choice == DebugChoice::Out) {
                if (st.iDepth >= 1) {
                    st.nSkip = -1;
                    return;
                }
                choice = DebugChoice::Go;
            }
            if (choice == DebugChoice::Cancel || choice == DebugChoice::Abort) {
                st.bStepMode = false;
                st.nSkip = 0;
                if (choice == DebugChoice::Abort)
                    st.bStopAfterRecord = true;
                return;
            }
            if (!answer.expression.isEmpty()) {
                view.result = answer.expression + QStringLiteral(" = ") + evaluateQuietly(engine, answer.expression)
                              + CrLf + watch;
                st.sWhere = where;
                continue;
            }
            int n = answer.selected;
            if (!answer.skip.isEmpty())
                n = answer.skip.trimmed().toInt();
            if (n > 1)
                st.nSkip = n - 1;
            return;
        }
    } catch (const std::exception &) {
        // the record runs
    }
}

} // namespace workshop
