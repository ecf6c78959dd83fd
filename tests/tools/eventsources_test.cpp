#include "toolsfixture.h"

#include <tools/eventsources.h>

#include <qtprinters.h>

using namespace toolstest;
using namespace tools;

TEST(EventSources, WithEventsVariablesAndImplementedInterfaces)
{
    MemoryProject p;
    vbide::CodeModule *module = p.add(vbide::ComponentType::VBForm, "frmBrowse",
                                      {"Option Explicit",
                                       "Implements IReportForm",
                                       "implements Reports.IPrintable ' the library's interface",
                                       "Private WithEvents moVBProject As VBProject",
                                       "Dim WithEvents m_list As Collection, mPlain As Long, WithEvents mTimer As Timer",
                                       "Private mText As String: Private WithEvents mDoc As Document",
                                       "Public WithEvents _",
                                       "    mLate As VBProject",
                                       "' Private WithEvents mComment As VBProject",
                                       "Private Const sHelp = \"WithEvents mQuoted As X\"",
                                       "",
                                       "Private Sub Form_Load()",
                                       "    ' Implements INever",
                                       "End Sub"});
    EXPECT_EQ(eventSources(*module), (QStringList{"IReportForm", "IPrintable", "moVBProject", "m_list", "mTimer",
                                                  "mDoc", "mLate"}));
}

TEST(EventSources, ProceduresOfASource)
{
    const QStringList sources{"IReportForm", "m_list"};
    struct Case { const char *name; bool handles; };
    const Case cases[] = {
        {"IReportForm_Init", true}, {"ireportform_ZOrder", true}, {"m_list_ItemAdded", true},
        {"IReportFormX_Init", false}, {"IReportForm_", false}, {"m_Init", false}, {"Helper", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(handlesEventSource(c.name, sources), c.handles);
    }
}
