#include "engine.h"
#include "library.h"
namespace script {
void registerProjectBuiltins(Engine &) {}
}
