#include <workshop/pathexpr.h>

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using workshop::PathContext;

const QString App = "/opt/tolvan";
const QString Shop = "/opt/tolvan/WorkShop/";

PathContext contextWith(QString project, QString code = {})
{
    return {App, [project] { return project; }, code};
}

TEST(PathExpr, ResolvesTheTable)
{
    const QString common = "\r\n{COMMON}\r\n$LIB=/data/lib/\r\n$PATH=/mine/\r\n}\r\n";
    struct Case { const char *what; QString name; PathContext ctx; QString want; };
    const Case cases[] = {
        {"$PATH without a definition", "$PATH+a.txt", contextWith(""), Shop + "a.txt"},
        {"$PATH with blanks around +", "$path + my file.txt", contextWith(""), Shop + "my file.txt"},
        {"$PATH defined in {COMMON}", "$PATH+a.txt", contextWith("", common), "/mine/a.txt"},
        {"defined constant, any case", "$lib+x\\y.txt", contextWith("", common), "/data/lib/x/y.txt"},
        {"undefined constant", "$NOPE+a.txt", contextWith("", common), ""},
        {"$APPPATH of a saved project", "$APPPATH+n.txt", contextWith("/proj/P.vbp"), "/proj/n.txt"},
        {"$APPPATH of a Windows path", "$APPPATH+n.txt", contextWith("C:\\p\\P.vbp"), "C:/p/n.txt"},
        {"$APPPATH of an unsaved project", "$APPPATH+n.txt", contextWith(""), ""},
        {"$APPPATH is not taken from {COMMON}", "$APPPATH+n.txt",
         contextWith("", "\r\n{COMMON}\r\n$APPPATH=/x/\r\n}\r\n"), ""},
        {"drive path unchanged", "C:\\lib\\w.txt", contextWith(""), "C:\\lib\\w.txt"},
        {"network path unchanged", "\\\\srv\\w.txt", contextWith(""), "\\\\srv\\w.txt"},
        {"native full path unchanged", "/home/u/w.txt", contextWith(""), "/home/u/w.txt"},
        {"full path holding +", "/home/a+b/w.txt", contextWith(""), ""},
        {"bare name", "w.txt", contextWith(""), Shop + "w.txt"},
        {"bare relative name with backslash", "Wizards\\w.txt", contextWith(""), Shop + "Wizards/w.txt"},
        {"leading + is no expression", "+w.txt", contextWith(""), Shop + "+w.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::ResolvePath(c.name, c.ctx), c.want);
    }
}

TEST(PathExpr, EmptyDefinitionFallsBack)
{
    const QString code = "\r\n{COMMON}\r\n$PATH=\r\n$E=\r\n}\r\n";
    EXPECT_EQ(workshop::ResolvePath("$PATH+a", contextWith("", code)), Shop + "a");
    EXPECT_EQ(workshop::ResolvePath("$E+a", contextWith("", code)), "");
}

TEST(PathExpr, NoActiveProjectIsUnresolved)
{
    const PathContext ctx{App, []() -> QString { throw std::runtime_error("no project"); }, {}};
    EXPECT_EQ(workshop::ResolvePath("$APPPATH+a.txt", ctx), "");
    EXPECT_EQ(workshop::ResolvePath("a.txt", ctx), Shop + "a.txt");
}

TEST(PathExpr, PreparationRemovesBlanksNextToOperators)
{
    struct Case { const char *what; QString in; QString want; };
    const Case cases[] = {
        {"around plus", "  $A  +  b c ", "$A+b c"},
        {"quoted text kept", "c + \"a + b\"", "c+\"a + b\""},
        {"text block kept", "x=[[ a + b ]] + c", "x=[[ a + b ]]+c"},
        {"AND ( keeps its blank", "x AND (y)", "x AND (y)"},
        {"other word joins the bracket", "NOT (y)", "NOT(y)"},
        {"short text only trimmed", " a ", "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workshop::preparePathText(c.in), c.want);
    }
}

} // namespace
