#include "scriptedprompts.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

const char *kindName(vb::PromptKind kind)
{
    return kind == vb::PromptKind::Message ? "MsgBox" : "InputBox";
}

} // namespace

ScriptedPrompts::ScriptedPrompts() : m_scope(*this) {}

ScriptedPrompts::~ScriptedPrompts()
{
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " scripted prompt answer(s) left unused";
}

ScriptedPrompts &ScriptedPrompts::answer(int button)
{
    m_answers.push_back({vb::PromptKind::Message, button, {}});
    return *this;
}

ScriptedPrompts &ScriptedPrompts::answerInput(const QString &text)
{
    m_answers.push_back({vb::PromptKind::Input, vb::vbOK, text});
    return *this;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList list;
    for (const Record &r : m_records)
        list.append(r.text);
    return list;
}

bool ScriptedPrompts::takeAnswer(const vb::Prompt &prompt, Answer &answer)
{
    m_records.append({prompt.kind, prompt.title, prompt.text, prompt.buttons, prompt.defaultText, prompt.typedAhead, prompt.captions});
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unanswered " << kindName(prompt.kind) << " \""
                      << prompt.text.toStdString() << "\" (title \""
                      << prompt.title.toStdString() << "\")";
        return false;
    }
    answer = m_answers.front();
    m_answers.pop_front();
    const bool cancelledInput = prompt.kind == vb::PromptKind::Input
        && answer.kind == vb::PromptKind::Message && answer.button == vb::vbCancel;
    if (answer.kind != prompt.kind && !cancelledInput) {
        ADD_FAILURE() << "A " << kindName(answer.kind) << " answer was queued but "
                      << kindName(prompt.kind) << " \"" << prompt.text.toStdString()
                      << "\" came";
        return false;
    }
    return true;
}

int ScriptedPrompts::message(const vb::Prompt &prompt)
{
    Answer answer;
    return takeAnswer(prompt, answer) ? answer.button : vb::vbCancel;
}

QString ScriptedPrompts::input(const vb::Prompt &prompt)
{
    Answer answer;
    if (!takeAnswer(prompt, answer) || answer.button == vb::vbCancel)
        return {};
    return answer.text;
}

} // namespace testsupport
