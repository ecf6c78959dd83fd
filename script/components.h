#pragma once
// Designer helpers shared by the component statements and built-ins.
#include <QString>

namespace vbide {
class Designer;
class VBComponent;
class VBControl;
} // namespace vbide

namespace script {

class Engine;

// A control by "NAME" or "NAME!index"; nullptr when the designer has none.
vbide::VBControl *findControl(vbide::Designer *designer, const QString &reference);
// The designer of the component selected in the IDE; nullptr when none.
vbide::Designer *selectedDesigner(Engine &engine);
// COMPONENTS('s KIND: the designer identifier after its first ".", else the type's name.
QString componentKind(vbide::VBComponent &component);
// COMPONENTS(filter): KIND.NAME| per component but related documents.
QString ListComponents(Engine &engine, const QString &filter);

} // namespace script
