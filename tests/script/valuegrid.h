#pragma once
// A grid of expressions and value texts whose results are pinned in
// fixtures/valuegrid.txt: texts that read as numbers in unusual ways, or
// almost do, through every flat operator, an assignment and a later use of
// the assigned variable. One line per case.

#include <script/engine.h>

#include <QStringList>

namespace scripttest {

inline QStringList gridValues()
{
    return {"5",   "10",   "1.0",  "-0",    "1E3", " 5",  "&H10",       "",
            "007", "-5",   "2.5",  "True",  "abc", "1e3", "999999999999999",
            "9999999999999999", "123456789012345678901234567890", "0.1", "1,5", "5 "};
}

inline QStringList gridExpressions()
{
    return {"a+b", "a-b", "a*b", "a/b", "a\\b", "a&b", "a<b", "a<=b", "a>b", "a>=b", "a=b", "a<>b",
            "a AND b", "a+b<b", "(a+b)*2", "a+1&b"};
}

// value|type|outcome|x|y|messages for the expression with a and b, on an
// engine in which "Dim a, b, x, y" has run.
inline QString gridCase(script::Engine &engine, const QStringList &boxes, const QString &expression,
                        const QString &a, const QString &b)
{
    auto &vars = engine.state().vars;
    vars.setValue(vars.find("A")->slot, vb::Variant(a));
    vars.setValue(vars.find("B")->slot, vb::Variant(b));
    const qsizetype before = boxes.size();
    const bool outcome = engine.EvaluateExpression(expression);
    QStringList parts{engine.resultText(), QString::number(int(engine.result().type())), outcome ? "1" : "0"};
    engine.RunCode("x=" + expression + "\ty=x+0");
    parts << engine.variable("X")->toString() << engine.variable("Y")->toString();
    parts << QString::number(boxes.size() - before);
    return parts.join(u'|');
}

} // namespace scripttest
