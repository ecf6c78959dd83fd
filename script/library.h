#pragma once
// The built-in functions and statements of the script language beyond the
// engine's own: text and numbers, files, the user, the project's code and
// designers, automation objects. The engine registers them all when it is
// made; each group lives in a file of its own.
#include <QString>
#include <QStringList>

namespace script {

class Engine;

void registerLibrary(Engine &engine);
// A built-in of the "one" form whose value is a function of its argument's text.
void registerOneText(Engine &engine, const char *name, QString (*function)(const QString &));

void registerTextBuiltins(Engine &engine);       // builtins_text.cpp
void registerNumberBuiltins(Engine &engine);     // builtins_numbers.cpp
void registerFileBuiltins(Engine &engine);       // builtins_files.cpp
void registerUserBuiltins(Engine &engine);       // builtins_user.cpp
void registerCodeModuleStatements(Engine &engine); // statements_codemodule.cpp
void registerComponentStatements(Engine &engine);  // statements_components.cpp
void registerProjectBuiltins(Engine &engine);    // builtins_project.cpp
void registerAutomation(Engine &engine);         // automation.cpp

// The add-in's folder: the engine's appPath hook, else App.Path.
QString addInFolder(Engine &engine);
// The WorkShop folder, where the relative file names of scripts lie.
QString scriptFolder(Engine &engine);
// A file name of a script as a path: a relative name in the WorkShop folder,
// a full one as it stands. A name no file can have (Chr(0), a wildcard)
// raises 52 before anything is looked up.
QString scriptFilePath(Engine &engine, const QString &name);
// The same for a pattern of files (DIR, KILL): wildcards in its last part.
QString scriptPatternPath(Engine &engine, const QString &pattern);

// A.B operands and A.B = value assignments (value in the result register).
QString ReadDesignerObject(Engine &engine, const QString &text);
void SetDesignerProperty(Engine &engine, const QString &target);
// FN(args) of a function registered by CREATEOBJECT(: the answer goes to the
// result register. `position` is where the object's number starts in the registry.
void CallObjectFunction(Engine &engine, int position, const QString &argumentText);

// Code text services (vbstring.cpp).
QString BuildVbString(const QString &text, bool sql);
QString ParseVbString(const QString &code);
QString CommentLines(const QString &text);
QString ConvertLinesToList(const QString &text);
// SORT( on its Chr(2)-joined argument text.
QString SortLines(const QString &args);

} // namespace script
