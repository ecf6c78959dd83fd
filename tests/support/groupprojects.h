#pragma once
// A group as VB6 writes it (CRLF, Windows-1252 text with "ß"): ProjA and ProjB (the
// startup project), each with its own Mod1, both naming ..\common\Shared.bas.
#include "tempdir.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

// "Straße" and "Grüße" in Windows-1252.
inline const QByteArray kStrasse = "Stra\xDF" "e";

inline QByteArray groupModule(const QByteArray &letter)
{
    return "Attribute VB_Name = \"Mod1\"\r\n"
           "Option Explicit\r\n"
           "' Gr\xFC\xDF" "e aus der " + kStrasse + " " + letter + "\r\n"
           "\r\n"
           "Public Sub Hello" + letter + "()\r\n"
           "    MsgBox \"Hallo " + letter + "\"\r\n"
           "End Sub\r\n"
           "\r\n"
           "Public Sub Helper" + letter + "(ByVal s As String)\r\n"
           "    Debug.Print s\r\n"
           "End Sub\r\n";
}

inline const QByteArray kGroupShared = "Attribute VB_Name = \"Shared\"\r\n"
                                       "Option Explicit\r\n"
                                       "\r\n"
                                       "Public Function Twice(ByVal n As Long) As Long\r\n"
                                       "    Twice = n * 2 ' gro\xDF\r\n"
                                       "End Function\r\n";

inline QByteArray groupProjectFile(const QByteArray &name)
{
    return "Type=Exe\r\n"
           "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\..\\..\\WINDOWS\\system32\\stdole2.tlb"
           "#OLE Automation\r\n"
           "Module=Mod1; Mod1.bas\r\n"
           "Module=Shared; ..\\common\\Shared.bas\r\n"
           "Startup=\"(None)\"\r\n"
           "HelpFile=\"\"\r\n"
           "Title=\"" + name + "\"\r\n"
           "ExeName32=\"" + name + ".exe\"\r\n"
           "Command32=\"\"\r\n"
           "Name=\"" + name + "\"\r\n"
           "HelpContextID=\"0\"\r\n"
           "CompatibleMode=\"0\"\r\n"
           "MajorVer=1\r\n"
           "MinorVer=0\r\n"
           "RevisionVer=0\r\n"
           "AutoIncrementVer=0\r\n"
           "\r\n"
           "[MS Transaction Server]\r\n"
           "AutoRefresh=1\r\n";
}

// Writes the group below dir; returns G.vbg's path.
inline QString writeRemovalGroup(const TempDir &dir)
{
    dir.write(QStringLiteral("common/Shared.bas"), kGroupShared);
    for (const char *letter : {"A", "B"}) {
        const QString folder = QStringLiteral("Proj") + QString::fromLatin1(letter);
        dir.write(folder + QStringLiteral("/Mod1.bas"), groupModule(letter));
        dir.write(folder + u'/' + folder + QStringLiteral(".vbp"), groupProjectFile(QByteArray("Proj") + letter));
    }
    return dir.write(QStringLiteral("G.vbg"),
                     "VBGROUP 5.0\r\nProject=ProjA\\ProjA.vbp\r\nStartupProject=ProjB\\ProjB.vbp\r\n");
}

} // namespace testsupport
