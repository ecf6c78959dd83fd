#pragma once
// The declarations of the project's modules, read once and read again only
// after a module's lines change.
#include <navigator/declarations.h>

#include <QObject>

#include <unordered_map>

namespace vbide {
class CodeModule;
}

namespace navigator {

class DeclarationIndex {
public:
    DeclarationIndex();
    ~DeclarationIndex();
    DeclarationIndex(const DeclarationIndex &) = delete;
    DeclarationIndex &operator=(const DeclarationIndex &) = delete;

    const ModuleDeclarations &of(vbide::CodeModule &module);

private:
    struct Entry {
        ModuleDeclarations declarations;
        bool stale = true;
    };
    // Receives the modules' change signals; its connections end with the index.
    QObject m_receiver;
    std::unordered_map<const vbide::CodeModule *, Entry> m_modules;
};

} // namespace navigator
