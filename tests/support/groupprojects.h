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

// A further project beside the group's, as VB6 writes it: folder/name.vbp with a Mod1 of
// its own and ..\common\Shared.bas (folder is one level below dir); returns its path.
inline QString writeGroupProject(const TempDir &dir, const QString &folder, const QByteArray &name)
{
    dir.write(QStringLiteral("common/Shared.bas"), kGroupShared);
    dir.write(folder + QStringLiteral("/Mod1.bas"), groupModule(name.right(1)));
    return dir.write(folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".vbp"), groupProjectFile(name));
}

// Two project files that both say Name="CodeViewer" (an older copy of a project kept
// beside the newer one), each with a module mMain.bas and a class CodeInfoCV.cls of its
// own, in one group as VB6 writes it: v6\codeviewer.vbp (the startup project) and
// v5\vb5codeviewer.vbp. Returns G.vbg's path.
inline QString writeSameNameGroup(const TempDir &dir)
{
    const QByteArray vbp = "Type=Exe\r\n"
                           "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\WINDOWS\\system32\\"
                           "stdole2.tlb#OLE Automation\r\n"
                           "Module=mMain; mMain.bas\r\n"
                           "Class=CodeInfoCV; CodeInfoCV.cls\r\n"
                           "Startup=\"Sub Main\"\r\n"
                           "Title=\"CodeViewer\"\r\n"
                           "Name=\"CodeViewer\"\r\n"
                           "MajorVer=1\r\nMinorVer=0\r\nRevisionVer=0\r\n";
    for (const char *folder : {"v6", "v5"}) {
        const QByteArray which(folder);
        dir.write(QLatin1String(folder) + QStringLiteral("/mMain.bas"),
                  "Attribute VB_Name = \"mMain\"\r\nOption Explicit\r\n' " + kStrasse + " " + which + "\r\n"
                  "Sub Main()\r\n    Debug.Print \"" + which + "\"\r\nEnd Sub\r\n");
        dir.write(QLatin1String(folder) + QStringLiteral("/CodeInfoCV.cls"),
                  "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\n  Persistable = 0  'NotPersistable\r\n"
                  "  DataBindingBehavior = 0  'vbNone\r\n  DataSourceBehavior  = 0  'vbNone\r\n"
                  "  MTSTransactionMode  = 0  'NotAnMTSObject\r\nEND\r\n"
                  "Attribute VB_Name = \"CodeInfoCV\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
                  "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\n"
                  "Attribute VB_Exposed = False\r\nOption Explicit\r\n' " + which + "\r\n");
    }
    dir.write(QStringLiteral("v6/codeviewer.vbp"), vbp);
    dir.write(QStringLiteral("v5/vb5codeviewer.vbp"), vbp);
    return dir.write(QStringLiteral("G.vbg"),
                     "VBGROUP 5.0\r\nStartupProject=v6\\codeviewer.vbp\r\nProject=v5\\vb5codeviewer.vbp\r\n");
}

} // namespace testsupport
