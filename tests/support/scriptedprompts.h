#pragma once
// Answers MsgBox and InputBox in tests, in the order the answers were queued,
// and records every prompt. A prompt with no queued answer (or one of the
// wrong kind) fails the test with its text and returns vbCancel / "" at once.
// Answers left unused when the responder goes fail the test too.
#include <runtime/prompts.h>

#include <QList>
#include <QString>
#include <deque>

namespace testsupport {

class ScriptedPrompts : public vb::PromptHandler {
public:
    struct Record {
        vb::PromptKind kind;
        QString title;
        QString text;
        int buttons;
        QString defaultText;   // InputBox only
        bool typedAhead = false;
        QStringList captions;  // MsgBox buttons' own captions, where given
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    // The next MsgBox returns button (vbYes, vbNo, ...); an InputBox given
    // vbCancel returns "".
    ScriptedPrompts &answer(int button);
    // The next InputBox returns text.
    ScriptedPrompts &answerInput(const QString &text);

    const QList<Record> &records() const { return m_records; }
    // Texts of the prompts shown so far.
    QStringList texts() const;
    int pending() const { return int(m_answers.size()); }

    int message(const vb::Prompt &prompt) override;
    QString input(const vb::Prompt &prompt) override;

private:
    struct Answer {
        vb::PromptKind kind;
        int button;
        QString text;
    };
    bool takeAnswer(const vb::Prompt &prompt, Answer &answer);

    std::deque<Answer> m_answers;
    QList<Record> m_records;
    vb::ScopedPromptHandler m_scope;
};

} // namespace testsupport
