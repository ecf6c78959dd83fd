// Cloning a component: the component in the project becomes the clone under
// a new name and file, and its former file is added to the project again.
#include "frmaddin.h"

#include <runtime/filesystem.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/properties.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <vbide/window.h>

namespace navigator {

using vb::ignoringErrors;

namespace {

const QString CloneRefused = QStringLiteral("Can not clone current Component. ");

void refuseClone(const QString &why)
{
    vb::MsgBox(CloneRefused + why, vb::vbExclamation);
}

// Puts the component's name and files back as they were before the rename.
class RenameUndo {
public:
    RenameUndo(vbide::VBComponent &c) : m_c(c), m_name(c.Name()), m_file(c.fileName), m_companion(c.companionFile) {}
    ~RenameUndo()
    {
        if (m_done)
            return;
        ignoringErrors([this] {
            m_c.fileName = m_file;
            m_c.companionFile = m_companion;
            if (m_c.Name() != m_name)
                m_c.setName(m_name);
        });
    }
    void commit() { m_done = true; }

private:
    vbide::VBComponent &m_c;
    QString m_name, m_file, m_companion;
    bool m_done = false;
};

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
        c.SaveAs(f);
        if (vb::isReadOnly(projectFile)) {
            refuseClone(QStringLiteral("Project's file is read only"));
            return;
        }
        RenameUndo undo(c);
        c.Properties().Item(QStringLiteral("Name"))->setValue(newName);
        c.SaveAs(target);
        undo.commit();
        sReselectModule = f;
    } catch (const vb::VbError &e) {
        vb::MsgBox(e.description());
        return;
    }
    ignoringErrors([&c] {
        if (c.HasOpenDesigner())
            c.DesignerWindow()->Close();
    });
}

// "Clone current Component": the clone, then the former file back into the project.
void frmAddIn::cloneCommand()
{
    sReselectModule.clear();
    RunComponentAction(2);
    const QString f = sReselectModule;
    sReselectModule.clear();
    if (f.size() <= 2)
        return;
    QString failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            vbide::VBComponent *added = VBInstance->activeProject().VBComponents().AddFile(f);
            added->SaveAs(f);
            FillComponentList();
            return;
        } catch (const vb::VbError &e) {
            failure = e.description();
        }
    }
    vb::MsgBox(failure);
}

} // namespace navigator
