#include "runnerfixture.h"

#include <scriptedprompts.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using workshoptest::RunnerFixture;

namespace {

const QString Empty = "May be current script file is empty.\r\nUse Form{...} or CODE{...} blocks for execution.";

TEST(WizardRunner, CodeBlockTemplateLines)
{
    struct Case { const char *what; QStringList script; QString output; };
    const Case cases[] = {
        {"template text", {"CODE{", "Hello", "  indented", "}"}, "Hello\r\n  indented\r\n"},
        {"REM lines", {"CODE{", "REMARK", "rem", "REM note", "  Rem x", "}"}, "REMARK\r\n"},
        {"one-line fragment leaves an empty line", {"CODE{", "<% Dim x %>", "a", "}"}, "\r\na\r\n"},
        {"split fragment leaves none", {"CODE{", "<% Dim x", "x = 1 %>", "a", "}"}, "a\r\n"},
        {"values inside a line", {"CODE{", "<% Dim n %>x<% n = 7 %>Sub S<%=n%>()", "}"},
         "xSub S7()\r\n"},
        {"text after a split fragment is trimmed", {"CODE{", "<%", "=\"v\"", "%>   tail  ", "}"}, "vtail\r\n"},
        {"close brace ends the block", {"CODE{", "a", "}", "b"}, "a\r\n"},
        {"close brace before a later ]] is text", {"CODE{", "a", "}", "b", "<% Dim x", "x =[[", "]] %>", "}"},
         "a\r\n}\r\nb\r\n"},
        {"literal lines pass untouched", {"CODE{", "<% Dim t", "t =[[", "' kept", "REM kept", "]]", "=t %>",
                                          "}"}, "\r\n' kept\r\nREM kept\r\n"},
        {"comments in continuation lines", {"CODE{", "<% Dim s", "s = \"it's\" ' note", "' whole", "=s %>", "}"},
         "it's"},
        {"close brace inside a fragment ends the run", {"CODE{", "a", "<% x = 1", "}", "=\"no\" %>", "b", "}"},
         "a\r\n"},
        {"lines outside blocks are ignored", {"EXEC{", "free text", "CODE{", "in", "}", "}"}, "in\r\n"},
        {"a second CODE{ is never read", {"CODE{", "one", "}", "CODE{", "two", "}"}, "one\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_TRUE(f.box.messages.isEmpty()) << f.box.texts.join("|").toStdString();
    }
}

// Where a fragment begins and ends, whatever its lines hold.
TEST(WizardRunner, FragmentBounds)
{
    struct Case { const char *what; QStringList script; QString output; QStringList errors; };
    const Case cases[] = {
        {"close at a line start", {"CODE{", "<% Dim x", "x = 1", "%>after", "}"}, "after\r\n", {}},
        {"close at a line end", {"CODE{", "<% Dim x", "x = 2 %>", "a", "}"}, "a\r\n", {}},
        {"open at a line end", {"CODE{", "x = 1 <%", "Dim y", "%>", "z", "}"}, "x = 1 z\r\n", {}},
        {"blanks, comments and continuations",
         {"CODE{", "<% Dim s", "s = \"a  b\" & _", "    \"c ' d\"   ' note", "' whole line", "REM gone", "",
          "=s %>", "}"},
         "a  bc ' d", {}},
        {"a close mark outside a fragment is text", {"CODE{", "a<%=\"x\"%>b%>c", "}"}, "axb%>c\r\n", {}},
        {"a spread fragment after a one-line one", {"CODE{", "a<%=\"1\"%>b<% Dim y", "y = \"2\"", "=y %>  c  ", "}"},
         "a1b2c\r\n", {}},
        {"a close mark inside a string ends the fragment",
         {"CODE{", "<% Dim s", "s = \"%>\"", "=s %>", "}"}, "\"\r\n=s %>\r\n", {}},
        {"a close mark inside a text block ends the fragment",
         {"CODE{", "<% Dim t", "t =[[", "a %> b", "]]", "}"}, "b\r\n]]\r\n",
         {"There are not ']]' symbols.", "There are not ]] brackets"}},
        {"a fragment never closed", {"CODE{", "a", "<% Dim x", "x = 1"}, "a\r\n", {}},
        {"a Sub in a fragment", {"CODE{", "<% Dim n", "Sub Twice()", "n = n + 2", "End Sub %>",
                                 "<% Call Twice() %><%=n%>", "}"}, "2\r\n", {}},
        {"a long fragment", {"CODE{", "<% Dim n", "n = 1", "n = n + 1", "n = n + 1", "n = n + 1", "n = n + 1",
                             "%><%=n%>", "}"}, "5\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_EQ(f.box.messages, c.errors);
    }
}

TEST(WizardRunner, AnyLineEndsBecomeCrLf)
{
    RunnerFixture f;
    f.runner.RunScript("CODE{\na\rb\nc\r\r\nd\n\re\r\n\n}");
    EXPECT_EQ(f.engine.state().sOutput, "a\r\nb\r\nc\r\n\r\nd\r\n\r\ne\r\n\r\n");
}

TEST(WizardRunner, MenuScriptsAreNotRun)
{
    for (const QString &head : {QString("MENU{"), QString("menu{")}) {
        RunnerFixture f;
        f.runner.RunScript(head + "\r\n&File,mnuFile\r\n}  ");
        EXPECT_EQ(f.runner.sMenuText(), head + "\r\n&File,mnuFile\r\n}  \r\n")
            << "only blanks are trimmed";
        EXPECT_TRUE(f.shownOutputs.isEmpty()) << "no end-of-run steps";
    }
    RunnerFixture f;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // no block: the empty-script message
    f.runner.RunScript("  MENU{\r\nx,y\r\n");
    EXPECT_EQ(f.runner.sMenuText(), "") << "the test looks at the untrimmed text";
}

TEST(WizardRunner, EmptyScriptMessage)
{
    RunnerFixture f;
    f.writeFile("WorkShop/inner.txt", "just text\r\n");
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f.run({"EXEC{", "FILE:inner.txt", "}"});
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].text, Empty);
}

TEST(WizardRunner, IncludeLines)
{
    struct Case { const char *what; QString line; QString output; };
    const Case cases[] = {
        {"blanks before, any case", "  file:part.txt", "part\r\n\r\nafter\r\n"},
        {"not at the start", "X FILE:part.txt", "after\r\n"}, // nothing runs
        {"a path expression", "FILE:$PATH+part.txt", "part\r\n\r\nafter\r\n"},
        {"LF line ends", "FILE:lf.txt", "l1\r\nl2\r\n\r\nafter\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        f.writeFile("WorkShop/part.txt", "CODE{\r\npart\r\n");
        f.writeFile("WorkShop/lf.txt", "CODE{\nl1\nl2\n");
        testsupport::ScriptedPrompts prompts;
        if (c.output == "after\r\n")
            prompts.answer(vb::vbOK); // no block found: the empty-script message
        const QString output = f.run({c.line, "after", "}"});
        EXPECT_EQ(output, c.output == "after\r\n" ? "" : c.output);
    }
}

TEST(WizardRunner, IncludedLinesRunBeforeTheLinesAfter)
{
    RunnerFixture f;
    f.writeFile("WorkShop/define.txt", "CODE{\r\n<% Dim who\r\nwho = \"inc\" %>\r\n");
    EXPECT_EQ(f.run({"FILE:define.txt", "<%=who%>", "}"}), "\r\ninc\r\n");
    EXPECT_EQ(f.engine.state().scriptName, f.dir.file("WorkShop/define.txt"));
}

// An included text is read on into what follows its "FILE:" line: a "}" in
// it is a template line when a "]]" stands after the include; includes nest.
TEST(WizardRunner, IncludedTextReadsOnIntoWhatFollows)
{
    RunnerFixture f;
    f.writeFile("WorkShop/block.txt", "CODE{\r\n}\r\nin\r\n");
    EXPECT_EQ(f.run({"FILE:block.txt", "]]", "}", "never"}), "}\r\nin\r\n\r\n]]\r\n");
    f.writeFile("WorkShop/outer.txt", "FILE:inner.txt\r\nouter\r\n");
    f.writeFile("WorkShop/inner.txt", "CODE{\r\ninner"); // no line end at its end
    EXPECT_EQ(f.run({"FILE:outer.txt", "main", "}"}), "inner\r\nouter\r\n\r\nmain\r\n");
}

TEST(WizardRunner, IncludesAreBounded)
{
    RunnerFixture f;
    f.writeFile("WorkShop/self.txt", "FILE:self.txt\r\n");
    testsupport::ScriptedPrompts prompts;
    f.run({"FILE:self.txt", "CODE{", "never", "}"});
    EXPECT_EQ(prompts.texts(), QStringList()) << "one box: no empty-script message after it";
    ASSERT_EQ(f.box.messages.size(), 1);
    EXPECT_TRUE(f.box.messages[0].startsWith("More than 64 files included")) << f.box.messages[0].toStdString();
    EXPECT_TRUE(f.box.texts[0].contains("self.txt > ")) << "the chain is listed";
    EXPECT_EQ(f.engine.state().sOutput, "");
}

TEST(WizardRunner, MissingIncludeIsNotCreated)
{
    RunnerFixture f;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK); // the empty-script message
    f.run({"FILE:missing.txt"});
    EXPECT_FALSE(f.dir.exists("WorkShop/missing.txt"));
}

TEST(WizardRunner, IncludeOfAPipeOrADeviceReadsAsEmpty)
{
    for (const char *name : {"pipe.txt", "/dev/zero"}) {
        SCOPED_TRACE(name);
        RunnerFixture f;
        f.writeFile("WorkShop/keep.txt", "");
        ASSERT_EQ(::mkfifo(QFile::encodeName(f.dir.file("WorkShop/pipe.txt")).constData(), 0600), 0);
        testsupport::ScriptedPrompts prompts;
        prompts.answer(vb::vbOK); // nothing read: the empty-script message
        f.run({QStringLiteral("FILE:") + name});
        EXPECT_EQ(prompts.records().size(), 1);
    }
}

TEST(WizardRunner, UnresolvedIncludeReportsUnsavedProject)
{
    RunnerFixture f;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK).answer(vb::vbOK);
    f.run({"FILE:$APPPATH+x.txt", "CODE{", "a", "}"});
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].text,
              "May be you have not saved Project yet.\r\nScript file doesn't exists in specified directory.");
    EXPECT_EQ(prompts.records()[1].text, Empty) << "the run ended before CODE{";
}

TEST(WizardRunner, CommonConstants)
{
    RunnerFixture f;
    f.writeFile("LibCode.txt", "+A{K}\r\n\r\n{COMMON}\r\n$Author=Ann\r\nX=1\r\n$=2\r\n}\r\n");
    EXPECT_EQ(f.run({"CODE{", "by <%=$AUTHOR%>", "}"}), "by Ann\r\n");
    EXPECT_TRUE(f.engine.state().vars.indexText().contains("<(_$AUTHOR=Ann"));
    EXPECT_FALSE(f.engine.state().vars.indexText().contains("<(_X="));
}

TEST(WizardRunner, JumpsAcrossFragments)
{
    struct Case { const char *what; QStringList script; QString output; QStringList errors; };
    const Case cases[] = {
        {"forward GOTO suppresses template text",
         {"CODE{", "<% GoTo later %>", "skipped", "<% later: %>", "shown", "}"}, "\r\nshown\r\n", {}},
        {"GOTO to an earlier fragment re-scans",
         {"CODE{", "<% Dim n", "again: %>", "<%", "n = n + 1", "If n < 3 Then GoTo again", "%>", "<%=n%>", "}"},
         "3\r\n", {}},
        {"GOTO to nowhere", {"CODE{", "<% GoTo nowhere %>", "x", "}"}, "", {"Label NOWHERE: not found"}},
        {"an If without its End If is named", {"CODE{", "<% Dim x", "If x = 1 Then", "x = 2 %>", "x", "}"}, "",
         {"Block If without End If: If x=1 Then"}},
        {"an If across fragments chooses template text",
         {"CODE{", "<% Dim x", "x = 2 %>", "<% If x = 1 Then %>", "one", "<% ElseIf x = 2 Then %>", "two", "<% Else %>",
          "other", "<% End If %>", "}"},
         "\r\ntwo\r\n\r\n", {}},
        {"a loop left open is refused before any template text",
         {"CODE{", "before", "<% Dim i", "For i = 1 To 2 %>", "row", "}"}, "", {"For without Next: For i=1 To 2"}},
        {"a stray End If is refused before any template text", {"CODE{", "before", "<% End If %>", "}"}, "",
         {"End If operator error."}},
        {"a block after the end of the CODE{ block is not read",
         {"CODE{", "<% Dim x %>", "}", "<% If x = 1 Then %>"}, "\r\n", {}},
        {"after a Sub the re-scan starts below its End Sub",
         {"CODE{", "<% Dim n", "Sub S()", "n = n + 1", "End Sub %>", "<% again: %>", "t", "<% Call S()",
          "If n < 3 Then GoTo again", "%><%=n%>", "}"},
         "\r\nt\r\n\r\nt\r\n\r\nt\r\n3\r\n", {}},
        {"a label above the End Sub line is not found again",
         {"CODE{", "<% Dim n", "again:", "Sub S()", "n = n + 1", "End Sub", "%>", "t", "<% Call S()",
          "If n < 3 Then GoTo again", "%><%=n%>", "}"},
         "t\r\n", {"Label AGAIN: not found"}},
        {"a jump back below a Sub within one fragment",
         {"CODE{", "<% Dim n", "Sub S()", "n = n + 1", "End Sub", "again:", "Call S()", "If n < 3 Then GoTo again",
          "=n %>", "}"},
         "3", {}},
        {"a jump back above a Sub within one fragment",
         {"CODE{", "<% Dim n", "again:", "Sub S()", "n = n + 1", "End Sub", "Call S()", "If n < 3 Then GoTo again",
          "=n %>", "}"},
         "", {"Label AGAIN: not found"}},
        {"a jump back between two Subs within one fragment",
         {"CODE{", "<% Dim n", "Sub S()", "n = n + 1", "End Sub", "again:", "Sub T()", "End Sub", "Call S()",
          "If n < 3 Then GoTo again", "=n %>", "}"},
         "", {"Label AGAIN: not found"}},
        {"a re-scan inside an included file", {"FILE:inc.txt", "CODE{", "never", "}"},
         "\r\n1\r\n\r\n2\r\n\r\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RunnerFixture f;
        f.writeFile("WorkShop/inc.txt", "CODE{\r\n<% Dim n\r\nSub S()\r\nEnd Sub %>\r\n<% again: %>\r\n"
                                        "<% n = n + 1 %><%=n%>\r\n<% If n < 2 Then GoTo again %>\r\n}\r\n");
        EXPECT_EQ(f.run(c.script), c.output);
        EXPECT_EQ(f.box.messages, c.errors);
    }
}

TEST(WizardRunner, PrintBoxAndOutputView)
{
    RunnerFixture f;
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    f.run({"CODE{", "<% PRINT(\"note\") %>", "}"});
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_EQ(prompts.records()[0].title, "Print Box");
    EXPECT_EQ(prompts.records()[0].text, "note\r\n");
    EXPECT_EQ(f.shownOutputs, QStringList{"\r\n"});
    f.engine.state().bExit = true;
    f.run({"CODE{", "x", "}"});
    EXPECT_EQ(f.shownOutputs.size(), 1) << "the exit flag keeps the output view";
}

TEST(WizardRunner, RunStatementStartsTheNamedScript)
{
    RunnerFixture f;
    f.writeFile("WorkShop/next.txt", "CODE{\r\nsecond\r\n}\r\n");
    f.run({"CODE{", "first", "<% RUN(\"next.txt\") %>", "never", "}"});
    EXPECT_EQ(f.engine.state().sOutput, "second\r\n");
    EXPECT_EQ(f.shownOutputs.size(), 2);
}

TEST(WizardRunner, ANormalRunIsRefusedWhileOneRuns)
{
    RunnerFixture f;
    bool nested = true;
    f.engine.registerStatement("NESTED", [&](script::Engine &, const script::StatementCall &) {
        nested = f.runner.RunScript("CODE{\r\ninner\r\n}\r\n");
    });
    EXPECT_EQ(f.run({"CODE{", "outer", "<% NESTED(1) %>", "}"}), "outer\r\n\r\n");
    EXPECT_FALSE(nested);
    EXPECT_FALSE(f.engine.isRunning());
}

} // namespace
