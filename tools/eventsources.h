#pragma once
// The objects, besides its designer and controls, whose events or members a module's
// procedures stand for: the WithEvents variables it declares and the interfaces it
// Implements. Their procedures (moProject_Changed, IReport_Init) are never unused handlers.
#include <QString>
#include <QStringList>

namespace vbide {
class CodeModule;
}

namespace tools {

// The names as the declarations write them ("moProject", "IReport" for
// "Implements Reports.IReport"), in order of appearance.
QStringList eventSources(const vbide::CodeModule &module);

// Whether a procedure name is one of the sources, "_" and a member, in any case.
bool handlesEventSource(const QString &procedureName, const QStringList &sources);

} // namespace tools
