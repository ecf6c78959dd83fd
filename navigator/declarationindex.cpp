// The per-module cache of declarations, kept fresh by the modules' change signals.
#include "declarationindex.h"

#include <vbide/codemodule.h>

namespace navigator {

DeclarationIndex::DeclarationIndex() = default;

DeclarationIndex::~DeclarationIndex() = default;

const ModuleDeclarations &DeclarationIndex::of(vbide::CodeModule &module)
{
    const auto [it, added] = m_modules.try_emplace(&module);
    if (added) {
        const vbide::CodeModule *key = &module;
        QObject::connect(&module, &vbide::CodeModule::linesChanged, &m_receiver,
                         [this, key] { m_modules[key].stale = true; });
        QObject::connect(&module, &QObject::destroyed, &m_receiver, [this, key] { m_modules.erase(key); });
    }
    Entry &entry = it->second;
    if (entry.stale) {
        QStringList lines;
        lines.reserve(qsizetype(module.codeLines().size()));
        for (const vbide::CodeLine &line : module.codeLines())
            lines << line.text;
        entry.declarations = scanDeclarations(lines);
        entry.stale = false;
    }
    return entry.declarations;
}

} // namespace navigator
