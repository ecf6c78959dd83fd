#include "vbcomponent.h"

#include "codepane.h"
#include "projectfiles.h"
#include "vbe.h"
#include "vbproject.h"

#include <runtime/textcodec.h>
#include <runtime/vberror.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace vbide {

QString fileExtension(ComponentType type)
{
    switch (type) {
    case ComponentType::StdModule: return QStringLiteral(".bas");
    case ComponentType::ClassModule: return QStringLiteral(".cls");
    case ComponentType::VBForm:
    case ComponentType::VBMDIForm: return QStringLiteral(".frm");
    case ComponentType::UserControl: return QStringLiteral(".ctl");
    case ComponentType::PropPage: return QStringLiteral(".pag");
    case ComponentType::DocObject: return QStringLiteral(".dob");
    case ComponentType::ActiveXDesigner:
    case ComponentType::MSForm: return QStringLiteral(".dsr");
    case ComponentType::ResFile:
    case ComponentType::RelatedDocument: return {};
    }
    return {};
}

bool isIdentifier(const QString &name)
{
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    return rx.match(name).hasMatch();
}

VBComponent::VBComponent(VBComponents *collection, ComponentType type, QString name)
    : m_collection(collection), m_type(type), m_name(std::move(name))
{
    if (type != ComponentType::ResFile && type != ComponentType::RelatedDocument)
        m_code = std::make_unique<vbide::CodeModule>(this);
}

VBComponent::~VBComponent() = default;

VBProject *VBComponent::project() const
{
    return m_collection ? m_collection->Parent() : nullptr;
}

void VBComponent::setDesigner(std::unique_ptr<vbide::Designer> designer)
{
    m_designer = std::move(designer);
    if (m_designer)
        m_designer->setComponent(this);
    m_properties.reset();
}

void VBComponent::setName(const QString &name)
{
    if (name == m_name)
        return;
    if (!isIdentifier(name))
        vb::raiseError(380);
    if (m_collection) {
        const VBComponent *other = m_collection->find(name);
        if (other && other != this)
            vb::raiseError(380, QStringLiteral("The name '%1' is already in use").arg(name));
    }
    const QString old = m_name;
    m_name = name;
    static const QRegularExpression vbName(QStringLiteral("^(Attribute\\s+VB_Name\\s*=\\s*)\".*\"\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto *lines : {&prefix, &suffix}) {
        for (RawLine &line : *lines)
            line.text.replace(vbName, QStringLiteral("\\1\"") + name + u'"');
    }
    if (m_designer && m_designer->root()) {
        m_designer->root()->applyName(name);
    }
    m_dirty = true;
    if (VBProject *p = project())
        p->markComponentLineChanged(this);
    if (m_designerWindow)
        m_designerWindow->setCaption(designerCaption());
    if (vbide::CodePane *pane = m_code ? m_code->existingPane() : nullptr; pane && pane->existingWindow())
        pane->existingWindow()->setCaption(pane->caption());
    Q_EMIT renamed(old);
}

QString VBComponent::DesignerID() const
{
    return m_designer && m_designer->root() ? m_designer->root()->ProgId() : QString();
}

bool VBComponent::HasOpenDesigner() const
{
    return m_designerWindow && m_designerWindow->Visible();
}

vbide::Window *VBComponent::DesignerWindow()
{
    if (!m_designer)
        vb::raiseError(91);
    if (!m_designerWindow) {
        VBProject *p = project();
        VBE *vbe = p ? p->VBE() : nullptr;
        m_designerWindow = new vbide::Window(vbe, WindowType::Designer, designerCaption(), this);
        m_designerWindow->setParent(this);
        if (vbe)
            vbe->Windows().add(m_designerWindow);
    }
    return m_designerWindow;
}

QString VBComponent::designerCaption() const
{
    const VBProject *p = project();
    const QString kind = m_designer && m_designer->root() ? m_designer->root()->ClassName() : QString();
    return (p ? p->Name() + QLatin1String(" - ") : QString()) + m_name + QLatin1String(" (") + kind + u')';
}

vbide::Properties &VBComponent::Properties()
{
    if (!m_properties)
        buildProperties();
    return *m_properties;
}

void VBComponent::buildProperties()
{
    m_properties = std::make_unique<vbide::Properties>();
    m_properties->add(Property(QStringLiteral("Name"), [this] { return vb::Variant(m_name); },
                               [this](const vb::Variant &v) { setName(v.toString()); }));
    if (!m_designer || !m_designer->root())
        return;
    VBControl *root = m_designer->root();
    for (int i = 2; i <= root->Properties().Count(); ++i) {
        const QString name = root->Properties().Item(i)->Name();
        m_properties->add(Property(name, [root, name] { return root->propertyValue(name); },
                                   [root, name](const vb::Variant &v) { root->setPropertyValue(name, v); }));
    }
}

QString VBComponent::FileNames(int index) const
{
    if (index == 1)
        return fileName;
    if (index == 2 && !companionFile.isEmpty())
        return companionFile;
    vb::raiseError(9);
}

int VBComponent::FileCount() const
{
    return companionFile.isEmpty() ? 1 : 2;
}

bool VBComponent::isEdited() const
{
    return m_dirty || (m_code && m_code->isDirty()) || (m_designer && m_designer->isDirty());
}

bool VBComponent::isDirty() const
{
    return isEdited() && !holdsItsFilesText();
}

namespace {

// Whether the file's code page has a byte for every character: one it has none for is
// written as "?", so the text differs from the file's even where the bytes would not.
bool storableAsIs(VBComponent &c)
{
    if (const CodeModule *code = c.CodeModule()) {
        for (int i = 0; i < code->CountOfLines(); ++i) {
            if (!code->fits1252At(size_t(i)))
                return false;
        }
    }
    for (VBControl *control : designerObjects(c)) {
        for (const DesignerItem &item : control->items) {
            if (item.kind == DesignerItem::Kind::Property && !vb::fits1252(item.value))
                return false;
        }
    }
    return true;
}

} // namespace

bool VBComponent::holdsItsFilesText() const
{
    if (fileName.isEmpty())
        return false;
    if (!isEdited())
        return true;
    return fileStamp && fileStamp->content && vb::contentHash(componentFileBytes(*this)) == *fileStamp->content
           && storableAsIs(const_cast<VBComponent &>(*this));
}

void VBComponent::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty) {
        if (m_code)
            m_code->setDirty(false);
        if (m_designer)
            m_designer->setDirty(false);
    }
}

} // namespace vbide
