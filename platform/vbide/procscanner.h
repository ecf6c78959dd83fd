#pragma once
// Procedure boundaries of a code module, computed from its visible lines.
//
// Rules (as the VB IDE has them):
// - A procedure header is a logical line (continuations " _" joined) of the form
//   [Public|Private|Friend] [Static] Sub|Function|Property Get|Let|Set Name.
//   Declare and Event lines are not procedures.
// - The declarations end at the last line before the first procedure's header that is
//   neither blank nor a comment; with no procedure they end at the last such line.
// - A procedure starts on the line after the previous procedure's End line (or after the
//   declarations) and ends on its End line; the last procedure also owns the lines after
//   its End. A header without an End ends before the next header.
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <vector>
#include <runtime/strings.h>

namespace vbide {

// The IDE's vbext_ProcKind numbers.
enum class ProcKind { Proc = 0, Let = 1, Set = 2, Get = 3 };

struct ProcEntry {
    QString name;
    ProcKind kind = ProcKind::Proc;
    int startLine = 0; // first line owned (comments and blanks above the header)
    int bodyLine = 0;  // the header line
    int lastLine = 0;  // last line owned (the End line; the module's end for the last one)
    int countLines() const { return lastLine - startLine + 1; }
    friend bool operator==(const ProcEntry &, const ProcEntry &) = default;
};

struct ProcTable {
    int declarationLines = 0;
    std::vector<ProcEntry> procs; // in module order
    // Position in procs of the first procedure of a kind and upper-cased name.
    QHash<QString, int> byName;

    static QString nameKey(const QString &name, ProcKind kind)
    {
        return QString::number(int(kind)) + vb::UCase(name);
    }
};

// Line i (1-based) of a module with `count` lines.
using LineAt = std::function<QString(int)>;

// How far a scan goes: every procedure, or only up to the first one (then the
// table holds just declarationLines).
enum class ScanExtent { Procedures, Declarations };

ProcTable scanProcedures(int count, const LineAt &lineAt, ScanExtent extent = ScanExtent::Procedures);

// True for a line that is blank or only a comment (' or Rem).
bool isBlankOrComment(QStringView line);

} // namespace vbide
