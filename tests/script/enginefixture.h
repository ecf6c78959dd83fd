#pragma once
// A headless engine for tests: an error box double that records each box and
// answers from a queue (OK when nothing is queued), and a pump that stops a
// run that would never end.

#include <script/engine.h>
#include <script/errorbox.h>

#include <QStringList>

#include <qtprinters.h>

#include <deque>
#include <ostream>

namespace scripttest {

class RecordingErrorBox : public script::ErrorBox {
public:
    bool confirm(const QString &text) override
    {
        texts << text;
        if (answers.empty())
            return true;
        const bool ok = answers.front();
        answers.pop_front();
        return ok;
    }
    // The first line of each box (the message).
    QStringList messages() const
    {
        QStringList out;
        for (const QString &t : texts)
            out << t.section(QStringLiteral("\r\n"), 0, 0);
        return out;
    }

    QStringList texts;
    std::deque<bool> answers;
};

struct EngineFixture {
    RecordingErrorBox box;
    script::Engine engine{&box};
    int pumps = 0;
    static constexpr int kMaxPumps = 20000; // ~3,000,000 records

    EngineFixture()
    {
        engine.hooks().pumpEvents = [this] {
            if (++pumps > kMaxPumps)
                engine.StopMe();
        };
    }

    // Runs script lines ("\n" between lines) as one code piece of a fresh run.
    QString run(const QString &lines)
    {
        engine.runPieces({lines});
        return engine.state().sOutput;
    }
    QString runPieces(const QStringList &pieces)
    {
        engine.runPieces(pieces);
        return engine.state().sOutput;
    }
    QString value(const QString &name) const
    {
        const auto v = engine.variable(name);
        return v ? v->toString() : QStringLiteral("<none>");
    }
};

} // namespace scripttest
