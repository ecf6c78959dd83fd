#include "designeraccess.h"

#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/companiontext.h>
#include <vbide/pictureproperties.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>

#include <QStringList>

namespace tools {

namespace {

// A value kept in the binary companion file ("frmMain.frx":0000) cannot travel as text.
bool isCompanionReference(const QString &value)
{
    return vbide::parseCompanionReference(value, vbide::TextMarks::Taken).has_value();
}

} // namespace

std::vector<ControlEntry> controlEntries(vbide::Designer &designer)
{
    std::vector<ControlEntry> entries;
    for (vbide::VBControl *control : designer.allControls()) {
        if (!control)
            continue;
        QString name;
        try {
            name = control->Properties().Item(QStringLiteral("Name"))->Value().toString();
        } catch (const std::exception &) {
            continue;
        }
        const QString className = control->ClassName();
        entries.push_back({controlEntry(className, {name, control->Index()}),
                           className == QLatin1String("Menu")});
    }
    return entries;
}

vbide::VBControl *controlByEntryName(vbide::Designer &designer, const QString &nameText)
{
    const ControlRef ref = parseControlRef(nameText);
    if (ref.name.isEmpty())
        return nullptr;
    try {
        return designer.VBControls().Item(ref.name, ref.index);
    } catch (const std::exception &) {
        return nullptr;
    }
}

QString GetPropertyValue(vbide::Property &property)
{
    try {
        return property.Value().toString();
    } catch (const std::exception &) {
        return {};
    }
}

vb::Variant currentValue(vbide::Property &property)
{
    try {
        return property.Value();
    } catch (const std::exception &) {
        return {};
    }
}

QString unpastedRecordsNote(vbide::VBControl &control)
{
    QStringList names;
    QString file;
    for (const vbide::DesignerItem &item : control.items) {
        if (item.kind != vbide::DesignerItem::Kind::Property)
            continue;
        const auto ref = vbide::parseCompanionReference(control.propertyText(item.name), vbide::TextMarks::Taken);
        if (!ref || vbide::textFramingOf(item.name, *ref) || !vbide::pictureProperty(control, item.name).isEmpty())
            continue;
        names << item.name;
        file = ref->fileName;
    }
    if (names.isEmpty())
        return {};
    const bool one = names.size() == 1;
    return QStringLiteral("The %1 of %2 %3 kept in %4 and %5 not pasted.")
        .arg(names.join(QLatin1String(" and ")), control.Name(), one ? QStringLiteral("is") : QStringLiteral("are"),
             file, one ? QStringLiteral("was") : QStringLiteral("were"));
}

std::vector<PropertyEntry> copyableProperties(vbide::VBControl &control)
{
    std::vector<PropertyEntry> out;
    vbide::Properties &properties = control.Properties();
    for (int i = 1; i <= properties.Count(); ++i) {
        vbide::Property &property = *properties.Item(i);
        const QString name = property.Name();
        const QString value = GetPropertyValue(property);
        if (isCopiedProperty(name, value) && !isCompanionReference(value))
            out.push_back({name, propertyLine(name, value)});
    }
    return out;
}

std::vector<FoundLine> findLines(const vbide::CodeModule &module, const QString &target)
{
    std::vector<FoundLine> out;
    int start = 1;
    while (start <= module.CountOfLines()) {
        int line = start, column = 1, endLine = -1, endColumn = -1;
        if (!module.Find(target, line, column, endLine, endColumn))
            break;
        out.push_back({line, module.Lines(line, 1)});
        start = line + 1;
    }
    return out;
}

bool isCopyComponent(const vbide::VBComponent &component)
{
    using T = vbide::ComponentType;
    const T type = component.Type();
    return type != T::StdModule && type != T::ClassModule && type != T::RelatedDocument;
}

vbide::Designer *designerOf(vbide::VBComponent &component)
{
    try {
        return component.Designer();
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace tools
