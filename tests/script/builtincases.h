#pragma once
// Tables of built-in calls: each expression on a fresh engine, its value and
// the message of the one error box it shows (none when empty).
#include "enginefixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace scripttest {

struct BuiltinCase {
    QString expression;
    QString value;
    QString box = {};
};

// `setup` (script lines) runs first on each engine.
inline void expectBuiltinCases(std::initializer_list<BuiltinCase> cases, const QString &setup = {})
{
    for (const BuiltinCase &c : cases) {
        SCOPED_TRACE(c.expression.toStdString());
        EngineFixture f;
        if (!setup.isEmpty())
            f.run(setup);
        f.box.texts.clear();
        f.engine.EvaluateExpression(c.expression);
        EXPECT_EQ(f.engine.resultText(), c.value);
        EXPECT_EQ(f.box.messages(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

} // namespace scripttest
