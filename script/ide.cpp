#include "ide.h"

#include "engine.h"
#include "records.h"

#include <vbide/vbe.h>

namespace script {

vbide::VBE *ideOf(Engine &engine)
{
    return engine.hooks().ide ? engine.hooks().ide() : nullptr;
}

vbide::VBProject *activeProject(Engine &engine)
{
    vbide::VBE *vbe = ideOf(engine);
    return vbe ? vbe->ActiveVBProject() : nullptr;
}

vbide::VBComponent *selectedComponent(Engine &engine)
{
    vbide::VBE *vbe = ideOf(engine);
    return vbe ? vbe->selectedComponent() : nullptr;
}

vbide::VBComponent *namedComponent(Engine &engine, const QString &name)
{
    vbide::VBProject *project = activeProject(engine);
    return project && !name.isEmpty() ? project->VBComponents().find(name) : nullptr;
}

bool isMe(const QString &name)
{
    return name.compare(QLatin1String("ME"), Qt::CaseInsensitive) == 0;
}

vbide::VBComponent *componentOrMe(Engine &engine, const QString &name)
{
    return isMe(name) ? selectedComponent(engine) : namedComponent(engine, name);
}

vbide::CodeModule *codeModuleOf(vbide::VBComponent *component)
{
    return component ? component->CodeModule() : nullptr;
}

ArgPieces splitPieces(const QString &args)
{
    ArgPieces p;
    const qsizetype first = args.indexOf(kValueSep);
    if (first < 0) {
        p.first = args;
        return p;
    }
    p.first = args.left(first);
    const QString rest = args.mid(first + 1);
    const qsizetype second = rest.indexOf(kValueSep);
    if (second < 0) {
        p.second = rest;
        p.count = 2;
        return p;
    }
    p.second = rest.left(second);
    p.third = rest.mid(second + 1);
    p.count = 3;
    return p;
}

} // namespace script
