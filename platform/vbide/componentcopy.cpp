// A copy of a component added to its project; nothing is written until the project is saved.
#include "companion.h"
#include "projectfiles.h"
#include "projectfolders.h"
#include "vbproject.h"

#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QFileInfo>

namespace vbide {

VBComponent *addComponentCopy(VBComponent &source, const QString &name, const QString &fileName)
{
    VBComponents *components = source.Collection();
    if (!components)
        vb::raiseError(91);
    if (!isIdentifier(name))
        vb::raiseError(380);
    if (components->find(name))
        vb::raiseError(380, QStringLiteral("The name '%1' is already in use").arg(name));
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QList<LoadMessage> messages;
    std::unique_ptr<VBComponent> copy =
        componentFromText(*components, vb::decode1252(componentFileBytes(source)), source.Type(), messages, path);
    if (!copy)
        vb::raiseError(75, messages.isEmpty() ? QString() : messages.first().toString());
    copy->setName(name);
    copy->fileName = path;
    copy->eol = source.eol;
    copy->endsWithEol = source.endsWithEol;
    if (!source.companionFile.isEmpty()) {
        copy->companionFile = source.companionFile;
        retargetCompanion(*copy, companionFileFor(path, source.companionFile));
        copy->companionSource = source.companionBytesFile();
    }
    if (source.companion.bytes) {
        // The records added to the source since it was read go with the copy.
        copy->companion = source.companion;
        if (!source.companionFile.isEmpty())
            copy->companion.referenceName.clear();
    }
    // What is at the copy's places now is what its save may write over.
    copy->fileStamp = vb::fileStampOf(path);
    copy->fileLink = linkLeadsTo(path);
    if (!copy->companionFile.isEmpty())
        copy->companion.stamp = vb::fileStampOf(copy->companionFile);
    copy->setDirty(true);
    VBComponent *added = copy.get();
    components->append(std::move(copy));
    addProjectLine(*components->Parent(), added);
    return added;
}

} // namespace vbide
