#pragma once
// Fixed texts the navigator's lists and code view share: pseudo entries,
// view names and the Project Globals title line.
#include <QString>

namespace navigator {

inline const QString ProjectGlobals = QStringLiteral(" Project Globals");
inline const QString Declarations = QStringLiteral(" Declarations");
// The component combo's text over a search or bookmark result.
inline const QString ResultView = QStringLiteral(" Result");
// The component combo's tooltip while it lists every component of its kind.
inline const QString AllComponentsTip = QStringLiteral("All Components ComboBox");
inline const QString CrLf = QStringLiteral("\r\n");
// The window's own title, before the active project's file is added to it.
inline const QString WindowTitle = QStringLiteral("Tolvan V 1.0");
// Around a standard module's name in its Project Globals title line (the
// spelling is what the title is found by).
inline const QString Stars = QStringLiteral(" ****************************** ");
inline const QString ModuleLabel = QStringLiteral("Standart Module: ");
inline const QString GlobalsTitleMarker = Stars + ModuleLabel;

} // namespace navigator
