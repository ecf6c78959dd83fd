#pragma once
// A component of a project: a module, class, form, user control, ... with its file.
#include <vbide/codemodule.h>
#include <vbide/companion.h>
#include <vbide/designer.h>
#include <vbide/properties.h>

#include <save/filestamp.h>

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vbide {

class VBComponents;
class VBProject;
class Window;

// The IDE's vbext_ComponentType numbers.
enum class ComponentType {
    StdModule = 1, ClassModule = 2, MSForm = 3, ResFile = 4, VBForm = 5, VBMDIForm = 6,
    PropPage = 7, UserControl = 8, DocObject = 9, RelatedDocument = 10, ActiveXDesigner = 11
};

// File extension for a kind (".bas", ".frm", ...); "" for kinds without a source file.
QString fileExtension(ComponentType type);

class VBComponent : public QObject {
    Q_OBJECT
public:
    VBComponent(VBComponents *collection, ComponentType type, QString name);
    ~VBComponent() override;

    QString Name() const { return m_name; }
    // Renames the component (its code module, VB_Name and designer follow). Raises 380
    // for a name that is not an identifier or is used by another component.
    void setName(const QString &name);
    ComponentType Type() const { return m_type; }
    VBComponents *Collection() const { return m_collection; }
    VBProject *project() const;
    // nullptr for resource files and related documents.
    vbide::CodeModule *CodeModule() { return m_code.get(); }
    // nullptr for kinds without a designer.
    vbide::Designer *Designer() { return m_designer.get(); }
    QString DesignerID() const;
    bool HasOpenDesigner() const;
    vbide::Window *DesignerWindow();
    // "Name" for every kind; a designer's component also lists its root's properties.
    vbide::Properties &Properties();
    // FileNames(1) is the source file's full path ("" until saved); 2 the binary companion.
    QString FileNames(int index = 1) const;
    int FileCount() const;
    // Writes the component to a new file (its binary companion too) and keeps that name.
    void SaveAs(const QString &fileName);
    // Whether a save would change its file: it was edited, and its text is not (any more)
    // what its file held when it was read or last written.
    bool isDirty() const;
    // Edited since it was read or written, even when the edits were taken back.
    bool isEdited() const;
    // Whether the file holds what a save would write: the bytes it was read or last
    // written with (a hash of them) are the component's now.
    bool holdsItsFilesText() const;
    void setDirty(bool dirty);

    // File model (filled by the loader, written by the saver).
    QString fileName;             // full native path, "" when never saved
    // The file as this session last read or wrote it; none when it never had it.
    std::optional<vb::FileStamp> fileStamp;
    // Where fileName led when the file was read or written, when it was a link; "" when
    // it was none (a link made since is not followed out of the project's folders).
    QString fileLink;
    QString companionFile;        // full path of the .frx/.ctx/..., "" when none
    // Where the companion's bytes are until the next save copies them to companionFile
    // (a copy of a component not saved yet); "" when companionFile holds them.
    QString companionSource;
    QString companionBytesFile() const { return companionSource.isEmpty() ? companionFile : companionSource; }
    CompanionState companion;     // its bytes once read, with the records added since
    std::vector<RawLine> prefix;  // header lines before the designer block
    std::vector<RawLine> suffix;  // header lines after the designer block (attributes)
    LineEnd eol = LineEnd::CrLf;  // the file's own, for lines written anew
    bool endsWithEol = true;
    QByteArray rawBytes;          // related documents and resource files: kept as read

    void setDesigner(std::unique_ptr<vbide::Designer> designer);

Q_SIGNALS:
    void renamed(const QString &oldName);

private:
    void buildProperties();
    QString designerCaption() const;

    VBComponents *m_collection;
    ComponentType m_type;
    QString m_name;
    bool m_dirty = false;
    std::unique_ptr<vbide::CodeModule> m_code;
    std::unique_ptr<vbide::Designer> m_designer;
    std::unique_ptr<vbide::Properties> m_properties;
    vbide::Window *m_designerWindow = nullptr;
};

// True for a VB identifier: a letter, then letters, digits or "_", at most 40 characters.
bool isIdentifier(const QString &name);

} // namespace vbide
