// The built-ins and statements that reach the user, the workshop editor and
// automation objects.
#include "enginefixture.h"

#include <script/scripteditor.h>

#include <com/classregistry.h>
#include <runtime/clipboard.h>
#include <runtime/dispatch.h>

#include <scriptedprompts.h>

#include <gtest/gtest.h>

using scripttest::EngineFixture;
using testsupport::ScriptedPrompts;

namespace {

QString eval(EngineFixture &f, const QString &expression)
{
    f.engine.EvaluateExpression(expression);
    return f.engine.resultText();
}

class FakeEditor : public script::ScriptEditor {
public:
    QString text() const override { return m_text; }
    void setText(const QString &text) override { m_text = text; }
    int selStart() const override { return m_start; }
    void select(int start, int length) override
    {
        m_start = start;
        m_length = length;
    }
    void setScriptFile(const QString &path) override { m_file = path; }

    QString m_text = "line1\r\nline2";
    int m_start = 7;
    int m_length = 0;
    QString m_file;
};

// An automation object that logs every call it gets.
class LoggingObject : public vb::Dispatch {
public:
    explicit LoggingObject(QStringList &log, QString name) : m_log(log), m_name(std::move(name)) {}
    vb::Variant call(const QString &member, const QList<vb::Variant> &args) override
    {
        QString line = m_name + "." + member;
        for (const vb::Variant &a : args)
            line += " " + (a.isObject() ? a.toObject()->typeName() : a.toString());
        m_log << line;
        if (member == "GetConnection")
            return vb::Variant("conn");
        return vb::Variant("answer to " + (args.isEmpty() ? QString() : args[0].toString()));
    }

private:
    QStringList &m_log;
    QString m_name;
};

struct AutomationFixture : EngineFixture {
    com::ClassRegistry classes;
    QStringList log;
    int created = 0;
    AutomationFixture()
    {
        for (const char *name : {"Lib.clsAction", "Other.clsAction", "Marlet.clsAction"}) {
            classes.registerClass(name, [this, name] {
                ++created;
                return std::make_shared<LoggingObject>(log, QString(name).section('.', 0, 0));
            });
        }
        engine.hooks().automation = &classes;
        engine.hooks().appPath = [] { return QStringLiteral("/addin"); };
    }
};

} // namespace

TEST(UserBuiltins, MessageAndInputBoxes)
{
    ScriptedPrompts prompts;
    EngineFixture f;
    prompts.answer(vb::vbCancel).answer(vb::vbOK);
    EXPECT_EQ(eval(f, "MSGBOX(\"Go on?\")"), "False");
    EXPECT_EQ(eval(f, "MSGBOX(\"Go on?\")"), "True");
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_EQ(prompts.records()[0].buttons, vb::vbOKCancel);
    EXPECT_EQ(prompts.records()[0].text, "Go on?");

    prompts.answer(vb::vbCancel).answerInput("typed");
    EXPECT_EQ(eval(f, "INPUTBOX(\"Name:\",\"Title\")"), "");
    EXPECT_EQ(eval(f, "INPUTBOX(\"Name:\",\"Title\",\"def\")"), "typed");
    EXPECT_EQ(prompts.records()[3].title, "Title");
    EXPECT_EQ(eval(f, "INPUTBOX(\"just this\")"), "just this");
    EXPECT_EQ(prompts.records().size(), 4);
}

TEST(UserBuiltins, ClipboardGivesCrLf)
{
    EngineFixture f;
    vb::Clipboard::SetText("a\nb\r\nc\rd");
    EXPECT_EQ(eval(f, "GETCLIPBOARD()"), "a\r\nb\r\nc\r\nd");
    vb::Clipboard::Clear();
    EXPECT_EQ(eval(f, "GETCLIPBOARD()"), "");
}

TEST(UserBuiltins, EditorAndShow)
{
    EngineFixture f;
    EXPECT_EQ(eval(f, "GETCODE()"), "");
    EXPECT_EQ(eval(f, "SHOW(\"Page\")"), "0");
    FakeEditor editor;
    f.engine.hooks().editor = &editor;
    QString shown;
    f.engine.hooks().showPage = [&shown](const QString &page) {
        shown = page;
        return QStringLiteral("1");
    };
    EXPECT_EQ(eval(f, "GETCODE()"), "line1\r\nline2");
    EXPECT_EQ(eval(f, "GETSELSTART()"), "7");
    EXPECT_EQ(eval(f, "SHOW(\"Page\")"), "1");
    EXPECT_EQ(shown, "Page");
    f.run("PUTCODE(\"new\")\nSCRIPTFILE(\"/w/x.txt\")\nSETSELSTART(2)\n=\"not reached\"");
    EXPECT_EQ(editor.m_text, "new");
    EXPECT_EQ(editor.m_file, "/w/x.txt");
    EXPECT_EQ(editor.m_start, 2);
    EXPECT_EQ(editor.m_length, 1);
    EXPECT_TRUE(f.engine.state().bFocus);
    EXPECT_EQ(f.engine.state().sOutput, "");
}

TEST(Automation, CreateObjectRegistersAFunction)
{
    AutomationFixture f;
    f.run("DIM N, M, A\nN = CREATEOBJECT(\"Lib\", \"ask\")\nM = CREATEOBJECT(\"Other\", \"ASK\")\n"
          "A = ASK(\"hello\")");
    EXPECT_EQ(f.value("N"), "1");
    EXPECT_EQ(f.value("M"), "1");
    EXPECT_EQ(f.created, 1);
    EXPECT_EQ(f.value("A"), "answer to hello");
    EXPECT_EQ(f.log, QStringList{"Lib.Command hello VBE"});
    EXPECT_EQ(f.engine.state().sObjIndex, QString(QChar(1)) + "ASK(1" + QChar(1));
    // SETCONNECTION before any DBTASK sends nothing.
    f.run("DIM N, A\nN = CREATEOBJECT(\"Lib\", \"ask\")\nA = Ask(\"setconnection\")");
    EXPECT_EQ(f.value("A"), "");
    EXPECT_EQ(f.log.size(), 1);
}

TEST(Automation, ErrorsAndTheMarletObject)
{
    AutomationFixture f;
    EXPECT_EQ(eval(f, "CREATEOBJECT(\"Missing\", \"fn\")"), "Error:ActiveX component can't create object");
    EXPECT_TRUE(f.box.texts.isEmpty());
    EXPECT_EQ(eval(f, "CREATEOBJECT(\"fn\")"), "0");
    EXPECT_EQ(f.box.messages(), QStringList{"Bad syntax. Use var=CreateObject(\"DllName\",\"FunctionName\")"});

    EXPECT_EQ(eval(f, "DBTASK(\"first\")"), "answer to first");
    EXPECT_EQ(eval(f, "DBTASK(\"second\")"), "answer to second");
    EXPECT_EQ(f.log, (QStringList{"Marlet.Command INIT:/addin VBE", "Marlet.Command first VBE",
                                  "Marlet.Command second VBE"}));
    f.log.clear();
    f.run("DIM A\nA = CREATEOBJECT(\"marlet\", \"DB\")\nA = DB(\"SetConnection\")");
    EXPECT_EQ(f.log, (QStringList{"Marlet.Command INIT:/addin VBE", "Marlet.GetConnection",
                                  "Marlet.SetConnection conn"}));
}

TEST(Automation, ANewRunForgetsTheFunctions)
{
    AutomationFixture f;
    f.run("DIM N\nN = CREATEOBJECT(\"Lib\", \"ask\")");
    f.engine.state().sObjIndex.clear(); // the runner's reset
    f.engine.state().objects.clear();
    f.run("DIM A\nA = ASK(\"x\")");
    EXPECT_EQ(f.box.messages(), QStringList{"Calling Sub Error."});

    AutomationFixture g;
    g.engine.hooks().automation = nullptr;
    EXPECT_EQ(eval(g, "DBTASK(\"x\")"), "Error:ActiveX component can't create object");
}
