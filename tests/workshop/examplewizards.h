#pragma once
// The example add-in folder and what its wizards produce, shared by the tests
// that run them.
#include <QString>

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

} // namespace workshoptest
