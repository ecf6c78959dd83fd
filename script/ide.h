#pragma once
// How the project statements and built-ins reach the IDE: the engine's IDE
// object, components by name ("ME" is the selected one), and the split of a
// Chr(2)-joined argument text.
#include <QString>

namespace vbide {
class CodeModule;
class VBComponent;
class VBE;
class VBProject;
} // namespace vbide

namespace script {

class Engine;

// The IDE object; nullptr when the engine has none.
vbide::VBE *ideOf(Engine &engine);
// The active project; nullptr when none is open.
vbide::VBProject *activeProject(Engine &engine);
// The component selected in the IDE; nullptr when none is.
vbide::VBComponent *selectedComponent(Engine &engine);
// A component of the active project by name (any case); nullptr when none.
vbide::VBComponent *namedComponent(Engine &engine, const QString &name);
bool isMe(const QString &name);
// "ME" (any case) gives the selected component, any other name the named one.
vbide::VBComponent *componentOrMe(Engine &engine, const QString &name);
vbide::CodeModule *codeModuleOf(vbide::VBComponent *component);

// The argument split of the code statements: first = before the first Chr(2);
// second and third from the rest (the third keeps any further Chr(2)).
struct ArgPieces {
    QString first, second, third;
    int count = 1; // pieces given
};
ArgPieces splitPieces(const QString &args);

} // namespace script
