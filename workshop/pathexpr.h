#pragma once
// Path expressions of scripts and library bodies:
//   "$APPPATH+name"  the active project's folder & name
//   "$NAME+name"     a {COMMON} definition's value & name ("$PATH" defaults to
//                    the WorkShop folder when the block does not define it)
//   a full path      itself ("/...", or a Windows "X:\..." or "\\server\..."
//                    path, which opens as a missing file here)
//   a bare name      the WorkShop folder & name
//   anything else with "+" after its first character: "" (unresolved).
// Results use "/"; names may use "\" or "/".
#include <QString>
#include <functional>

namespace workshop {

struct PathContext {
    QString appPath;                          // the add-in's folder
    std::function<QString()> projectFileName; // active project's file; may throw
    QString codeText;                         // the code text holding {COMMON}
};

// The add-in's "WorkShop" folder below appPath, ending in "/".
QString workShopFolder(const QString &appPath);

// The script engine's preparation of a code text (blanks next to operator
// characters removed outside quotes and "=[[ ... ]]" blocks), on the trimmed
// text and without the closing ":".
QString preparePathText(const QString &text);

QString ResolvePath(const QString &name, const PathContext &context);

} // namespace workshop
