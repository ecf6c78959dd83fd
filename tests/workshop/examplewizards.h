#pragma once
// The example add-in folder and what its wizards produce, shared by the tests
// that run them.
#include <QString>

#include "runnerfixture.h"

#include <addin/sharedstate.h>
#include <runtime/dates.h>
#include <runtime/format.h>
#include <win/shell.h>

namespace workshoptest {

inline const QString ExamplesDir = QStringLiteral(TOLVAN_SOURCE_DIR "/examples");
inline const QString ExampleAddIn = ExamplesDir + QStringLiteral("/addin");

// {PROPGEN} answered with "Title" and "String".
inline const QString PropGenOutput = QStringLiteral(
    "Private m_Title As String\r\n"
    "\r\n"
    "Public Property Get Title() As String\r\n"
    "    Title = m_Title\r\n"
    "End Property\r\n"
    "\r\n"
    "Public Property Let Title(ByVal NewValue As String)\r\n"
    "    m_Title = NewValue\r\n"
    "End Property\r\n");

// {ERRHANDLER} answered with "DoWork".
inline const QString ErrHandlerOutput = QStringLiteral(
    "Private Sub DoWork()\r\n"
    "    On Error GoTo DoWork_Error\r\n"
    "\r\n"
    "    ' TODO: the work of DoWork\r\n"
    "\r\n"
    "DoWork_Exit:\r\n"
    "    Exit Sub\r\n"
    "DoWork_Error:\r\n"
    "    MsgBox \"Error \" & Err.Number & \" (\" & Err.Description & \") in DoWork\", vbExclamation\r\n"
    "    Resume DoWork_Exit\r\n"
    "End Sub\r\n");

// {SELCASE} answered with "nIndex".
inline const QString SelCaseOutput = QStringLiteral(
    "Select Case nIndex\r\nCase 0\r\n\r\nCase 1\r\n\r\nCase Else\r\n\r\nEnd Select\r\n");

// {HEADER} answered with `purpose`, run today.
inline QString headerOutput(const QString &purpose)
{
    const QString today = vb::Format(vb::Variant::date(vb::NowSerial()), QStringLiteral("yyyy-mm-dd"));
    return QStringLiteral("'------------------------------------------------------------\r\n"
                          "' Purpose : %1\r\n"
                          "' Author  : Tolvan user (Tolvan)\r\n"
                          "' Date    : %2\r\n"
                          "'------------------------------------------------------------\r\n")
        .arg(purpose, today);
}

// WorkShop/Wizards/ProjectSummary.txt on examples/Sample/Sample.vbp.
inline const QString ProjectSummaryOutput = QStringLiteral(
    "clsCustomer (ClassModule): 46 lines, first Sub Class_Initialize\r\n"
    "frmAbout (Form): 9 lines, first Sub cmdOK_Click\r\n"
    "frmMain (Form): 77 lines, first Sub Form_Load\r\n"
    "modFiles (StdModule): 22 lines, first Sub WriteAll\r\n"
    "modMain (StdModule): 76 lines, first Sub Main\r\n"
    "ucStatus (UserControl): 28 lines, first Sub UserControl_Resize\r\n"
    "\r\n");

// An engine on the example add-in folder, with its own built-ins only.
// The shipped wizards, read where they lie; programs they start are recorded.
struct ExampleEngine {
    win::ProgramRecorder programs;
    win::ScopedProgramStarter starter{programs};
    workshop::WizardLibrary library{ExampleAddIn};
    RecordingErrorBox box;
    script::Engine engine{&box};
    workshop::WizardRunner runner{engine, library};

    ExampleEngine() { workshop::connectEngineToLibrary(engine.hooks(), library); }
    QString execute(const QString &key) { return library.Execute(key, runner); }
    // As the navigator runs a pop-up list entry: Chr(3) and the word under the caret.
    QString executeWithWord(const QString &key, const QString &word, vbide::VBE *vbe = nullptr)
    {
        addin::sWizardParams = QChar(3) + word;
        return library.Execute(key, vbe, runner);
    }
};

} // namespace workshoptest
