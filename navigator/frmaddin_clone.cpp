// Cloning a component: a copy under a new name joins the project after the
// components it has; the source keeps its place, name and file. Nothing is
// written here: the project's next save writes the clone (and its binary
// companion) beside the project file, so a user who does not save the project
// finds no file of the clone on disk.
#include "frmaddin.h"

#include <runtime/filesystem.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

namespace navigator {

namespace {

const QString CloneRefused = QStringLiteral("Can not clone current Component. ");

void refuseClone(const QString &why)
{
    vb::MsgBox(CloneRefused + why, vb::vbExclamation);
}

} // namespace

void frmAddIn::cloneComponent(vbide::VBComponent &c, const QString &s)
{
    const QString newName = vb::InputBox(QStringLiteral("Type New name for cloning Component \" ") + s + QStringLiteral(" \""));
    if (newName.size() < 2)
        return;
    try {
        // The name becomes part of a file path.
        if (!vbide::isIdentifier(newName)) {
            refuseClone(QStringLiteral("\"") + newName + QStringLiteral("\" is not a valid name."));
            return;
        }
        const QString f = c.FileNames(1);
        if (f.isEmpty()) {
            refuseClone(QStringLiteral("Component's file is not available\r\nMay be you have not saved the Project yet."));
            return;
        }
        if (vb::isReadOnly(f)) {
            refuseClone(QStringLiteral("Component's file is read only"));
            return;
        }
        const QString projectFile = VBInstance->activeProject().FileName();
        const QString target = GetPathDirectory(projectFile) + newName + u'.' + GetPathExtension(f);
        if (vb::fileExists(target)) {
            refuseClone(QStringLiteral("File \"") + target + QStringLiteral("\" already exists."));
            return;
        }
        if (vb::isReadOnly(projectFile)) {
            refuseClone(QStringLiteral("Project's file is read only"));
            return;
        }
        vbide::addComponentCopy(c, newName, target);
        sReselectModule = newName;
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description());
    }
}

// "Clone current Component": the clone, then the component list again.
void frmAddIn::cloneCommand()
{
    sReselectModule.clear();
    RunComponentAction(2);
    const QString added = sReselectModule;
    sReselectModule.clear();
    if (added.size() >= 2)
        FillComponentList();
}

} // namespace navigator
