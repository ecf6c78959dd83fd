// The project and group reader: the input is read as a project file (a group
// file when it begins with VBGROUP) in a folder that holds the sample
// project's files, so its lines can name real components; what loads is then
// copied to another folder.
#include "fuzzsupport.h"

#include <vbide/projectfiles.h>
#include <vbide/vbproject.h>

#include <runtime/vberror.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Folders in the sandbox (in memory where it can).
QString scratchTemplate() { return fuzz::sandboxFolder() + QStringLiteral("/copy-XXXXXX"); }

// A copy of the sample project for the whole fuzzing process.
const QString &workFolder()
{
    static QTemporaryDir dir(fuzz::sandboxFolder() + QStringLiteral("/project-XXXXXX"));
    static const QString folder = [] {
        const QDir sample(QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample"));
        for (const QString &name : sample.entryList(QDir::Files))
            QFile::copy(sample.filePath(name), dir.filePath(name));
        return dir.path();
    }();
    return folder;
}

void exercise(vbide::VBE &vbe)
{
    vbide::VBProjects &projects = vbe.VBProjects();
    for (int i = 1; i <= projects.Count(); ++i) {
        vbide::VBProject &p = *projects.Item(i);
        for (int j = 1; j <= p.VBComponents().Count(); ++j) {
            if (vbide::CodeModule *code = p.VBComponents().Item(j)->CodeModule())
                code->procedures();
        }
    }
}

// A copy in another folder: planned whole, written or refused with an error.
void copyProjects(vbide::VBE &vbe)
{
    QTemporaryDir out(scratchTemplate());
    try {
        vbide::saveCopy(vbe, out.path(), true);
    } catch (const vb::VbError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpApplication();
    workFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::startInput();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const bool group = bytes.startsWith("VBGROUP");
    const QString path = workFolder() + (group ? QStringLiteral("/Fuzz.vbg") : QStringLiteral("/Fuzz.vbp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 0;
    }
    vbide::VBE vbe;
    const bool loaded = vbide::loadProjectOrGroup(vbe, path);
    fuzz::require(loaded || !vbe.loadMessages.isEmpty(), "a failed load has a message");
    if (!group && loaded) {
        vbide::VBProject &p = *vbe.VBProjects().Item(1);
        fuzz::require(vbide::projectFileBytes(p) == bytes, "a loaded project file writes back unchanged");
    }
    exercise(vbe);
    if (loaded)
        copyProjects(vbe);
    return 0;
}
