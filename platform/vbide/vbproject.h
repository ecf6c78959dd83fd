#pragma once
// Projects, their component collections and the project list of the IDE.
#include <vbide/groupfile.h>
#include <vbide/vbcomponent.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vbide {

class VBE;
class VBProject;

class VBComponents : public QObject {
    Q_OBJECT
public:
    explicit VBComponents(VBProject *project);
    ~VBComponents() override;

    int Count() const { return int(m_items.size()); }
    // 1-based position in collection order (the project file's order, new ones appended);
    // raises 9 outside 1..Count.
    VBComponent *Item(int position) const;
    // By name, any case; raises 9 when missing.
    VBComponent *Item(const QString &name) const;
    VBComponent *find(const QString &name) const;
    int indexOf(const VBComponent *component) const; // 1-based; 0 when not here
    VBProject *Parent() const { return m_project; }
    // A new empty component with the next free default name (Module1, Class1, Form1, ...).
    VBComponent *Add(ComponentType type);
    // Loads a component file into the project; raises 53 when missing, 380 when its name
    // is taken.
    VBComponent *AddFile(const QString &fileName);
    void Remove(VBComponent *component);

    void append(std::unique_ptr<VBComponent> component);

Q_SIGNALS:
    void itemAdded(VBComponent *component);
    void itemRemoved(VBComponent *component);

private:
    VBProject *m_project;
    std::vector<std::unique_ptr<VBComponent>> m_items;
};

// One line of a project file: its key (before "=") and its value, as read.
struct ProjectLine {
    RawLine raw;
    QString key;                  // "" for section headers and other lines
    VBComponent *component = nullptr; // the component this line names
    bool changed = false;
};

class VBProject : public QObject {
    Q_OBJECT
public:
    explicit VBProject(vbide::VBE *vbe);
    ~VBProject() override;

    QString Name() const { return m_name; }
    void setName(const QString &name);
    // The project file's full path; "" for a project never saved.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    vbide::VBComponents &VBComponents() { return *m_components; }
    vbide::VBE *VBE() const { return m_vbe; }
    // Adds an Object= line for a control library (accepts a ProgID or a "{guid}#ver#lcid" text).
    void AddToolboxProgID(const QString &progId);
    QStringList toolboxLibraries() const;
    bool Saved() const { return !isDirty(); }
    bool isDirty() const;
    // setDirty(false) also marks every project-file line as written.
    void setDirty(bool dirty);
    // The line naming the component is written anew with the project file.
    void markComponentLineChanged(const VBComponent *component);

    // Project file model.
    std::optional<vb::FileStamp> fileStamp; // the file as last read or written
    QString fileLink; // where the project file led when read, when it was a link
    std::vector<ProjectLine> lines;
    LineEnd eol = LineEnd::CrLf;
    bool endsWithEol = true;

Q_SIGNALS:
    void renamed(const QString &oldName);

private:
    vbide::VBE *m_vbe;
    QString m_name;
    QString m_fileName;
    bool m_dirty = false;
    std::unique_ptr<vbide::VBComponents> m_components;
};

class VBProjects : public QObject {
    Q_OBJECT
public:
    explicit VBProjects(vbide::VBE *vbe);
    ~VBProjects() override;

    int Count() const { return int(m_items.size()); }
    VBProject *Item(int position) const;        // 1-based; raises 9
    VBProject *Item(const QString &name) const; // any case; raises 9
    // Loads a project file (.vbp); problems go to the VBE's load messages. Raises 53 when
    // the file is missing and 75 when it is not a project file. A project opened while a
    // group is open changes the group: its line is written at the next save.
    VBProject *AddFromFile(const QString &fileName, bool exclusive = false);
    // Removes the project from the IDE once removalCheck lets it go; raises 5 for a
    // project that is not open, and 5 naming the project when the check keeps it. A
    // project of a group changes the group: its line goes at the next save (the last
    // project leaves no group).
    void Remove(VBProject *project);
    // Closes the project without asking (the IDE closing, or opening others).
    void closeProject(VBProject *project);
    void append(std::unique_ptr<VBProject> project);
    int indexOf(const VBProject *project) const;
    // The project Start runs: the group's startup project, else the first one; nullptr
    // with no project open.
    VBProject *StartProject() const;
    // Raises 5 for a project that is not open.
    void setStartProject(VBProject *project);
    // The group file (.vbg) when a group was opened, "" otherwise.
    QString groupFileName;
    // Its lines as read, and the projects removed and added since (written by saveGroupFile).
    GroupFile group;
    // Asked by Remove before a project goes (the host asks about its unsaved changes);
    // false keeps it. Without one a project goes as it is.
    std::function<bool(VBProject &project)> removalCheck;

Q_SIGNALS:
    void itemAdded(VBProject *project);
    // The project is out of the list and about to be destroyed.
    void itemRemoved(VBProject *project);
    void startProjectChanged(VBProject *project);

private:
    vbide::VBE *m_vbe;
    std::vector<std::unique_ptr<VBProject>> m_items;
    VBProject *m_start = nullptr;
};

} // namespace vbide
