#include "library.h"

namespace script {

void registerLibrary(Engine &engine)
{
    registerTextBuiltins(engine);
    registerNumberBuiltins(engine);
    registerFileBuiltins(engine);
    registerUserBuiltins(engine);
    registerCodeModuleStatements(engine);
    registerComponentStatements(engine);
    registerProjectBuiltins(engine);
    registerAutomation(engine);
}

} // namespace script
