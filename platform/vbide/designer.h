#pragma once
// Designers: the controls of a form, user control, property page or user document, read
// from the designer block of its file (Begin/End, BeginProperty/EndProperty).
//
// Every line of the block is kept as read; a control written back unchanged gives the same
// bytes. A changed property rewrites only its own line ("   Name  =   value" with the name
// padded to 16 columns, as the IDE writes it); added controls and properties are written in
// that syntax too.
#include <vbide/codemodule.h>
#include <vbide/intrinsicproperties.h>
#include <vbide/properties.h>

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vbide {

class Designer;
class VBComponent;
class VBControl;

// One item of a control's block, in file order.
struct DesignerItem {
    enum class Kind { Property, Block, Control, Other };
    Kind kind = Kind::Other;
    RawLine raw;                  // the line as read (for Block: the BeginProperty line)
    QString name;                 // property or block name
    QString value;                // property text after "=" (comment included)
    bool changed = false;         // regenerate `raw` from name and value when saving
    std::vector<RawLine> blockLines;         // Block: inner lines and the EndProperty line
    std::vector<std::pair<QString, QString>> blockValues; // Block: its own name=value lines
    std::unique_ptr<VBControl> control;      // Control: the child
};

class VBControl final : public PropertyOwner {
public:
    VBControl(Designer *designer, VBControl *container, QString progId, QString name);
    ~VBControl();

    // "VB.TextBox" gives "TextBox".
    QString ClassName() const;
    QString ProgId() const { return m_progId; }
    QString Name() const { return m_name; }
    void setName(const QString &name);
    // Renames without checks (the component's rename renames its root).
    void applyName(const QString &name);
    // The element's index in its control array; -1 for a control that is not in one.
    int Index() const;
    // For an intrinsic VB control its class's full list in the property browser's order
    // (Name first, then by name) with the file's values over the defaults; otherwise Name
    // and the properties the file stores.
    vbide::Properties &Properties();
    VBControl *Container() const { return m_container; }
    std::vector<VBControl *> ContainedVBControls() const;
    Designer *designer() const { return m_designer; }

    // The value stored, else the intrinsic class's default, else Empty. A text kept in the
    // binary companion is read from there (errors as referencedText raises them).
    vb::Variant propertyValue(const QString &name) const override;
    // Stored property text (after "=", comment removed); "" when not stored.
    QString propertyText(const QString &name) const;
    bool hasProperty(const QString &name) const;
    // Writes the value as VB writes it: a text on the line or in the companion, a colour in
    // hexadecimal, an enumerated value with its name.
    void setPropertyValue(const QString &name, const vb::Variant &value) override;
    // Stores a property's text as the file holds it (a "Form1.frx":0123 reference).
    void setPropertyText(const QString &name, const QString &fileText);
    // Twips geometry as stored (Left/Top/Width/Height, or ClientLeft... for the root).
    int twips(const QString &name, int fallback = 0) const;

    // File model.
    RawLine beginLine;
    RawLine endLine;
    std::vector<DesignerItem> items;
    bool beginChanged = false;
    QString indent;               // leading blanks of the Begin line

private:
    QString fileTextFor(const QString &name, const vb::Variant &value) const;
    void buildProperties();
    void addProperty(const QString &name);
    DesignerItem *propertyItem(const QString &name);
    const DesignerItem *propertyItem(const QString &name) const;

    Designer *m_designer;
    VBControl *m_container;
    QString m_progId;
    QString m_name;
    const PropertyDefaults &defaults() const;
    friend class Designer; // takeTextOf moves controls between designers

    std::unique_ptr<vbide::Properties> m_properties;
    mutable const PropertyDefaults *m_defaults = nullptr;
};

class VBControls {
public:
    explicit VBControls(Designer *designer) : m_designer(designer) {}
    int Count() const;
    VBControl *Item(int position) const;                    // 1-based; raises 9
    VBControl *Item(const QString &name, int index = -1) const; // raises 5 when missing
    // progIdOrClass: "VB.TextBox", "TextBox" or another library's ProgID. container defaults
    // to the designer's root; before is a 1-based position among the container's children
    // (0 = last).
    VBControl *Add(const QString &progIdOrClass, VBControl *container = nullptr, int before = 0);
    void Remove(VBControl *control);

private:
    Designer *m_designer;
};

class Designer : public QObject {
    Q_OBJECT
public:
    explicit Designer(std::unique_ptr<VBControl> root = {});
    ~Designer() override;

    // Every control below the root (menus included), in file order.
    vbide::VBControls &VBControls() { return m_controls; }
    std::vector<VBControl *> allControls() const;
    std::vector<VBControl *> SelectedVBControls() const { return m_selected; }
    void setSelected(std::vector<VBControl *> controls);
    // The form, user control, ... itself.
    VBControl *root() const { return m_root.get(); }
    void setRoot(std::unique_ptr<VBControl> root);
    // Takes the lines of `read`, a designer read anew from the file this one was read
    // from: a control both have (by container, class and name) stays and takes its
    // lines; the read ones take the places of the others. False, with nothing taken, when
    // the two roots differ.
    bool takeTextOf(Designer &read);

    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty);
    // Names already used by a control (any case).
    bool nameInUse(const QString &name) const;
    // The component whose designer this is (its file and binary companion); nullptr
    // until a component takes it.
    VBComponent *component() const { return m_component; }
    void setComponent(VBComponent *component) { m_component = component; }

Q_SIGNALS:
    void controlsChanged();
    void selectionChanged();

private:
    // have takes read's lines and controls, keeping its own where read has them.
    void takeLines(VBControl &have, VBControl &read);

    std::unique_ptr<VBControl> m_root;
    vbide::VBControls m_controls{this};
    std::vector<VBControl *> m_selected;
    bool m_dirty = false;
    VBComponent *m_component = nullptr;
};

// The component's designer root and every control below it, in file order; none when it
// has no designer.
std::vector<VBControl *> designerObjects(VBComponent &component);

} // namespace vbide
