#include "engine.h"
#include "library.h"
namespace script {
QString ReadDesignerObject(Engine &, const QString &) { return {}; }
void SetDesignerProperty(Engine &, const QString &) {}
void registerComponentStatements(Engine &) {}
}
