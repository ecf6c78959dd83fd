#include <runtime/prompts.h>

#include "scriptedprompts.h"

#include <gtest/gtest-spi.h>
#include "qtprinters.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

TEST(Prompts, ScriptedAnswersComeInOrderAndAreRecorded)
{
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vbNo).answerInput("typed").answer(vbCancel);
    EXPECT_EQ(MsgBox("Save changes?", vbYesNo + vbQuestion), vbNo);
    EXPECT_EQ(InputBox("Name:", "Rename", "old"), "typed");
    EXPECT_EQ(InputBox("Again:"), "");
    ASSERT_EQ(prompts.records().size(), 3);
    EXPECT_EQ(prompts.records()[0].title, "Tolvan");
    EXPECT_EQ(prompts.records()[0].text, "Save changes?");
    EXPECT_EQ(prompts.records()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(prompts.records()[1].title, "Rename");
    EXPECT_EQ(prompts.records()[1].kind, PromptKind::Input);
    EXPECT_EQ(prompts.texts(), QStringList({"Save changes?", "Name:", "Again:"}));
}

TEST(Prompts, UnansweredPromptFailsWithoutBlocking)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedPrompts prompts;
            EXPECT_EQ(MsgBox("Nobody answers this"), vbCancel);
        },
        "Nobody answers this");
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedPrompts prompts;
            EXPECT_EQ(InputBox("Nor this"), "");
        },
        "Nor this");
}

TEST(Prompts, WrongKindAndLeftoverAnswersFail)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedPrompts prompts;
            prompts.answerInput("text");
            MsgBox("A message");
        },
        "A message");
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::ScriptedPrompts prompts;
            prompts.answer(vbOK);
        },
        "left unused");
}

TEST(Prompts, HandlersNestAndRestore)
{
    testsupport::ScriptedPrompts outer;
    outer.answer(vbYes);
    {
        testsupport::ScriptedPrompts inner;
        inner.answer(vbRetry);
        EXPECT_EQ(MsgBox("inner"), vbRetry);
    }
    EXPECT_EQ(MsgBox("outer", vbYesNo, "Title"), vbYes);
    EXPECT_EQ(outer.records().size(), 1);
    EXPECT_EQ(outer.records()[0].title, "Title");
}

} // namespace
