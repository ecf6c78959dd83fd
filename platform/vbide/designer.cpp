#include "designer.h"

#include "companiontext.h"
#include "vbcomponent.h"

#include <runtime/strings.h>
#include <runtime/vberror.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QSet>

namespace vbide {
namespace {

// Default names the IDE gives new controls of the intrinsic classes.
struct IntrinsicClass {
    const char *className;
    const char *baseName;
};
constexpr IntrinsicClass kIntrinsic[] = {
    {"CommandButton", "Command"}, {"TextBox", "Text"},     {"Label", "Label"},
    {"CheckBox", "Check"},        {"OptionButton", "Option"}, {"Frame", "Frame"},
    {"ListBox", "List"},          {"ComboBox", "Combo"},   {"PictureBox", "Picture"},
    {"Image", "Image"},           {"Timer", "Timer"},      {"HScrollBar", "HScroll"},
    {"VScrollBar", "VScroll"},    {"DriveListBox", "Drive"}, {"DirListBox", "Dir"},
    {"FileListBox", "File"},      {"Shape", "Shape"},      {"Line", "Line"},
    {"Data", "Data"},             {"OLE", "OLE"},          {"Menu", "Menu"},
};

const IntrinsicClass *intrinsic(const QString &className)
{
    for (const IntrinsicClass &c : kIntrinsic) {
        if (className.compare(QLatin1String(c.className), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QString propertyLine(const QString &indent, const QString &name, const QString &value)
{
    const int pad = std::max<int>(1, 16 - int(name.size()));
    return indent + name + QString(pad, u' ') + QLatin1String("=   ") + value;
}

// Names compare in any case. Case folding keeps the length, so names of
// different lengths are told apart without folding them.
bool sameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The class's default text of the property; nullptr when it gives none.
const QString *defaultText(const PropertyDefaults &defaults, const QString &name)
{
    for (const auto &[defaultName, text] : defaults) {
        if (sameName(defaultName, name))
            return &text;
    }
    return nullptr;
}

bool nameBefore(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Whether name upper-cases to one of the upper-cased names, without
// upper-casing a plain ASCII name.
bool upperCaseIn(const QString &name, const QStringList &upperNames)
{
    for (QChar c : name) {
        if (c.unicode() >= 0x80)
            return upperNames.contains(vb::UCase(name));
    }
    for (const QString &upper : upperNames) {
        if (upper.size() != name.size())
            continue;
        qsizetype i = 0;
        for (; i < name.size(); ++i) {
            const char16_t u = name[i].unicode();
            if ((u >= 'a' && u <= 'z' ? char16_t(u - 32) : u) != upper[i].unicode())
                break;
        }
        if (i == name.size())
            return true;
    }
    return false;
}

// The controls below control, counted in file order without gathering them.
int countBelow(const VBControl *control)
{
    int n = 0;
    for (const DesignerItem &item : control->items) {
        if (item.kind == DesignerItem::Kind::Control)
            n += 1 + countBelow(item.control.get());
    }
    return n;
}

// The control at a 1-based position below control in file order; counts the
// position down past the controls before it, nullptr when it lies further on.
VBControl *controlAt(const VBControl *control, int &position)
{
    for (const DesignerItem &item : control->items) {
        if (item.kind != DesignerItem::Kind::Control)
            continue;
        if (--position == 0)
            return item.control.get();
        if (VBControl *found = controlAt(item.control.get(), position))
            return found;
    }
    return nullptr;
}

void collect(const VBControl *control, std::vector<VBControl *> &out)
{
    for (const DesignerItem &item : control->items) {
        if (item.kind == DesignerItem::Kind::Control) {
            out.push_back(item.control.get());
            collect(item.control.get(), out);
        }
    }
}

} // namespace

VBControl::VBControl(Designer *designer, VBControl *container, QString progId, QString name)
    : m_designer(designer), m_container(container), m_progId(std::move(progId)), m_name(std::move(name))
{
}

VBControl::~VBControl() = default;

QString VBControl::ClassName() const
{
    const qsizetype dot = m_progId.lastIndexOf(u'.');
    return dot < 0 ? m_progId : m_progId.mid(dot + 1);
}

void VBControl::setName(const QString &name)
{
    if (name == m_name)
        return;
    if (!isIdentifier(name))
        vb::raiseError(380);
    if (m_designer && name.compare(m_name, Qt::CaseInsensitive) != 0 && m_designer->nameInUse(name))
        vb::raiseError(380, QStringLiteral("The name '%1' is already in use").arg(name));
    applyName(name);
}

void VBControl::applyName(const QString &name)
{
    m_name = name;
    beginLine.text = indent + QLatin1String("Begin ") + m_progId + u' ' + m_name + u' ';
    beginChanged = true;
    if (m_designer)
        m_designer->setDirty(true);
}

int VBControl::Index() const
{
    const DesignerItem *item = propertyItem(QStringLiteral("Index"));
    return item ? valueFromFileText(item->value).toLong() : -1;
}

DesignerItem *VBControl::propertyItem(const QString &name)
{
    return const_cast<DesignerItem *>(std::as_const(*this).propertyItem(name));
}

const DesignerItem *VBControl::propertyItem(const QString &name) const
{
    for (const DesignerItem &item : items) {
        if ((item.kind == DesignerItem::Kind::Property || item.kind == DesignerItem::Kind::Block)
            && sameName(item.name, name))
            return &item;
    }
    return nullptr;
}

bool VBControl::hasProperty(const QString &name) const
{
    return propertyItem(name) != nullptr;
}

QString VBControl::propertyText(const QString &name) const
{
    const DesignerItem *item = propertyItem(name);
    if (!item || item->kind != DesignerItem::Kind::Property)
        return {};
    return valueFromFileText(item->value).toString();
}

vb::Variant VBControl::propertyValue(const QString &name) const
{
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return m_name;
    const DesignerItem *item = propertyItem(name);
    if (!item) {
        const QString *value = defaultText(defaults(), name);
        return !value || value->isEmpty() ? vb::Variant() : valueFromFileText(*value);
    }
    if (item->kind == DesignerItem::Kind::Block)
        return item->value; // the block's class id, when it names one
    if (VBComponent *component = m_designer ? m_designer->component() : nullptr) {
        if (std::optional<QString> text = referencedText(*component, item->name, item->value))
            return *text;
    }
    return valueFromFileText(item->value);
}

void VBControl::setPropertyValue(const QString &name, const vb::Variant &value)
{
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
        setName(value.toString());
        return;
    }
    if (value.isString()) {
        setPropertyString(m_designer ? m_designer->component() : nullptr, *this, name, value.stringValue());
        return;
    }
    setPropertyText(name, fileTextFor(name, value));
}

// A number in the file's spelling of the property: a colour as &H and eight hexadecimal
// digits, an enumerated value with its name after the apostrophe.
QString VBControl::fileTextFor(const QString &name, const vb::Variant &value) const
{
    if (!value.isNumeric())
        return fileTextFromValue(value);
    QString now = propertyText(name);
    if (const QString *value = now.isEmpty() ? defaultText(defaults(), name) : nullptr)
        now = *value;
    if (isHexLong(now))
        return hexLongFileText(value).value_or(fileTextFromValue(value));
    const double number = value.toDouble();
    if (!defaults().empty() && number == std::floor(number) && std::abs(number) <= 0x7FFFFFFF) {
        const QString label = enumeratedName(ClassName(), name, int(number));
        if (!label.isEmpty())
            return QString::number(int(number)) + QLatin1String("  '") + label;
    }
    return fileTextFromValue(value);
}

void VBControl::setPropertyText(const QString &name, const QString &fileText)
{
    if (DesignerItem *item = propertyItem(name)) {
        if (item->kind == DesignerItem::Kind::Block)
            vb::raiseError(383);
        item->value = fileText;
        item->changed = true;
    } else {
        DesignerItem added;
        added.kind = DesignerItem::Kind::Property;
        added.name = name;
        added.value = fileText;
        added.changed = true;
        added.raw.eol = lineEndOr(beginLine.eol, LineEnd::CrLf);
        // Properties stand in name order before the contained controls.
        auto at = std::find_if(items.begin(), items.end(), [&](const DesignerItem &i) {
            return i.kind == DesignerItem::Kind::Control
                   || (!i.name.isEmpty() && i.name.compare(name, Qt::CaseInsensitive) > 0);
        });
        items.insert(at, std::move(added));
        if (m_properties && !m_properties->find(name))
            addProperty(name);
    }
    for (DesignerItem &item : items) {
        if (item.changed && item.kind == DesignerItem::Kind::Property)
            item.raw.text = propertyLine(indent + QLatin1String("   "), item.name, item.value);
    }
    if (m_designer)
        m_designer->setDirty(true);
}

int VBControl::twips(const QString &name, int fallback) const
{
    const DesignerItem *item = propertyItem(name);
    if (!item)
        return fallback;
    bool ok = false;
    const int v = valueFromFileText(item->value).toString().toInt(&ok);
    return ok ? v : fallback;
}

vbide::Properties &VBControl::Properties()
{
    if (!m_properties)
        buildProperties();
    return *m_properties;
}

const PropertyDefaults &VBControl::defaults() const
{
    static const PropertyDefaults none;
    if (!m_defaults) {
        const bool intrinsic = m_progId.startsWith(QLatin1String("VB."), Qt::CaseInsensitive);
        m_defaults = intrinsic ? &intrinsicProperties(ClassName()) : &none;
    }
    return *m_defaults;
}

void VBControl::buildProperties()
{
    m_properties = std::make_unique<vbide::Properties>();
    QStringList names;
    QStringList given; // upper-cased
    for (const DesignerItem &item : items) {
        if (item.kind == DesignerItem::Kind::Property || item.kind == DesignerItem::Kind::Block) {
            names << item.name;
            given << vb::UCase(item.name);
        }
    }
    if (!defaults().empty()) {
        // The stored names in name order, merged with the defaults not stored
        // (in name order already): a stable sort of both, stored names first.
        std::stable_sort(names.begin(), names.end(), nameBefore);
        QStringList missing;
        missing.reserve(qsizetype(defaults().size()));
        for (const auto &entry : defaults()) {
            if (!upperCaseIn(entry.first, given))
                missing << entry.first;
        }
        QStringList merged;
        merged.reserve(names.size() + missing.size() + 1);
        std::merge(names.cbegin(), names.cend(), missing.cbegin(), missing.cend(), std::back_inserter(merged),
                   nameBefore);
        names = std::move(merged);
    }
    addProperty(QStringLiteral("Name"));
    for (const QString &name : std::as_const(names))
        addProperty(name);
}

void VBControl::addProperty(const QString &name)
{
    m_properties->add(Property(name, this));
}

std::vector<VBControl *> VBControl::ContainedVBControls() const
{
    std::vector<VBControl *> out;
    for (const DesignerItem &item : items) {
        if (item.kind == DesignerItem::Kind::Control)
            out.push_back(item.control.get());
    }
    return out;
}

int VBControls::Count() const
{
    return m_designer->root() ? countBelow(m_designer->root()) : 0;
}

VBControl *VBControls::Item(int position) const
{
    VBControl *found = nullptr;
    if (position >= 1 && m_designer->root()) {
        int remaining = position;
        found = controlAt(m_designer->root(), remaining);
    }
    if (!found)
        vb::raiseError(9);
    return found;
}

VBControl *VBControls::Item(const QString &name, int index) const
{
    for (VBControl *c : m_designer->allControls()) {
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0 && (index < 0 || c->Index() == index))
            return c;
    }
    vb::raiseError(5);
}

namespace {

// "VB.Line" for "Line", "vb.line" or "VB.Line", as the form file names an intrinsic class.
QString normalisedProgId(const QString &progIdOrClass)
{
    const bool vbLibrary = progIdOrClass.startsWith(QLatin1String("VB."), Qt::CaseInsensitive);
    if (progIdOrClass.contains(u'.') && !(vbLibrary && intrinsic(progIdOrClass.mid(3))))
        return progIdOrClass;
    if (const IntrinsicClass *c = intrinsic(vbLibrary ? progIdOrClass.mid(3) : progIdOrClass))
        return QLatin1String("VB.") + QLatin1String(c->className);
    vb::raiseError(711, QStringLiteral("Invalid class string"));
}

QString freeName(const Designer &designer, const QString &className)
{
    const IntrinsicClass *c = intrinsic(className);
    const QString base = c ? QLatin1String(c->baseName) : className;
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!designer.nameInUse(name))
            return name;
    }
}

// Where a new control stands, in the properties a form file gives a control of its class:
// a menu has a caption and no place, a Line its two ends (X1, Y1, X2, Y2), a Timer, which
// is not seen at run time, only its Left and Top; every other class a box. The box is the
// size the IDE gives a control drawn with a double click of its tool.
void placeNewControl(VBControl &added, const QString &name)
{
    const QString className = added.ClassName();
    if (className == QLatin1String("Menu")) {
        added.setPropertyValue(QStringLiteral("Caption"), name);
        return;
    }
    constexpr int kLeft = 120, kTop = 120, kWidth = 1215, kHeight = 495;
    if (className == QLatin1String("Line")) {
        added.setPropertyValue(QStringLiteral("X1"), kLeft);
        added.setPropertyValue(QStringLiteral("X2"), kLeft + kWidth);
        added.setPropertyValue(QStringLiteral("Y1"), kTop);
        added.setPropertyValue(QStringLiteral("Y2"), kTop);
        return;
    }
    added.setPropertyValue(QStringLiteral("Left"), kLeft);
    added.setPropertyValue(QStringLiteral("Top"), kTop);
    if (className == QLatin1String("Timer"))
        return;
    added.setPropertyValue(QStringLiteral("Height"), kHeight);
    added.setPropertyValue(QStringLiteral("Width"), kWidth);
}

} // namespace

VBControl *VBControls::Add(const QString &progIdOrClass, VBControl *container, int before)
{
    const QString progId = normalisedProgId(progIdOrClass);
    if (!container)
        container = m_designer->root();
    if (!container)
        vb::raiseError(91);
    auto control = std::make_unique<VBControl>(m_designer, container, progId, QString());
    VBControl *added = control.get();
    const LineEnd eol = lineEndOr(container->beginLine.eol, LineEnd::CrLf);
    added->indent = container->indent + QLatin1String("   ");
    const QString name = freeName(*m_designer, added->ClassName());
    added->beginLine = {added->indent + QLatin1String("Begin ") + progId + u' ' + name + u' ', eol};
    added->endLine = {added->indent + QLatin1String("End"), eol};
    added->setName(name);

    auto &items = container->items;
    const bool isMenu = added->ClassName() == QLatin1String("Menu");
    int seen = 0;
    auto at = std::find_if(items.begin(), items.end(), [&](const DesignerItem &i) {
        if (i.kind != DesignerItem::Kind::Control)
            return false;
        ++seen;
        // A new control lies on top of its container's stack, which the file lists
        // first; a new menu goes after the others.
        return seen == before || (before <= 0 && !isMenu);
    });
    DesignerItem item;
    item.kind = DesignerItem::Kind::Control;
    item.control = std::move(control);
    items.insert(at, std::move(item));
    placeNewControl(*added, name);
    m_designer->setDirty(true);
    Q_EMIT m_designer->controlsChanged();
    return added;
}

void VBControls::Remove(VBControl *control)
{
    if (!control || control == m_designer->root() || !control->Container())
        vb::raiseError(5);
    auto selected = m_designer->SelectedVBControls();
    std::erase_if(selected, [&](VBControl *c) {
        for (VBControl *p = c; p; p = p->Container()) {
            if (p == control)
                return true;
        }
        return false;
    });
    m_designer->setSelected(selected);
    auto &items = control->Container()->items;
    std::erase_if(items, [&](const DesignerItem &i) { return i.control.get() == control; });
    m_designer->setDirty(true);
    Q_EMIT m_designer->controlsChanged();
}

Designer::Designer(std::unique_ptr<VBControl> root) : m_root(std::move(root)) {}

Designer::~Designer() = default;

void Designer::setRoot(std::unique_ptr<VBControl> root)
{
    m_root = std::move(root);
}

void Designer::takeLines(VBControl &have, VBControl &read)
{
    have.beginLine = read.beginLine;
    have.endLine = read.endLine;
    have.beginChanged = read.beginChanged;
    have.indent = read.indent;
    // The controls it has, each kept where the read lines have one of its class and name.
    std::vector<std::unique_ptr<VBControl>> had;
    for (DesignerItem &item : have.items) {
        if (item.control)
            had.push_back(std::move(item.control));
    }
    for (DesignerItem &item : read.items) {
        if (!item.control)
            continue;
        const auto same = std::find_if(had.begin(), had.end(), [&](const std::unique_ptr<VBControl> &c) {
            return c && c->ProgId() == item.control->ProgId() && c->Name() == item.control->Name();
        });
        if (same != had.end()) {
            takeLines(**same, *item.control);
            item.control = std::move(*same);
            continue;
        }
        item.control->m_container = &have;
        std::vector<VBControl *> added{item.control.get()};
        collect(item.control.get(), added);
        for (VBControl *c : added)
            c->m_designer = this;
    }
    have.items = std::move(read.items);
    // The ones that went are no longer selected.
    for (const std::unique_ptr<VBControl> &gone : had) {
        if (!gone)
            continue;
        std::vector<VBControl *> all{gone.get()};
        collect(gone.get(), all);
        std::erase_if(m_selected, [&](VBControl *c) { return std::find(all.begin(), all.end(), c) != all.end(); });
    }
}

bool Designer::takeTextOf(Designer &read)
{
    if (!m_root || !read.m_root || m_root->ProgId() != read.m_root->ProgId() || m_root->Name() != read.m_root->Name())
        return false;
    const size_t selected = m_selected.size();
    takeLines(*m_root, *read.m_root);
    if (m_selected.size() != selected)
        Q_EMIT selectionChanged();
    Q_EMIT controlsChanged();
    return true;
}

std::vector<VBControl *> Designer::allControls() const
{
    std::vector<VBControl *> out;
    if (m_root)
        collect(m_root.get(), out);
    return out;
}

std::vector<VBControl *> designerObjects(VBComponent &component)
{
    Designer *designer = component.Designer();
    if (!designer || !designer->root())
        return {};
    std::vector<VBControl *> all = designer->allControls();
    all.insert(all.begin(), designer->root());
    return all;
}

void Designer::setSelected(std::vector<VBControl *> controls)
{
    if (controls == m_selected)
        return;
    m_selected = std::move(controls);
    Q_EMIT selectionChanged();
}

void Designer::setDirty(bool dirty)
{
    m_dirty = dirty;
}

bool Designer::nameInUse(const QString &name) const
{
    if (m_root && m_root->Name().compare(name, Qt::CaseInsensitive) == 0)
        return true;
    for (VBControl *c : allControls()) {
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace vbide
