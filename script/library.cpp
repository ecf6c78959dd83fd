#include "library.h"

#include "engine.h"

namespace script {

void registerOneText(Engine &engine, const char *name, QString (*function)(const QString &))
{
    engine.registerBuiltin(QLatin1String(name), ArgForm::One, [function](Engine &, const QStringList &args) {
        return std::optional<QString>(function(args.value(0)));
    });
}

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
