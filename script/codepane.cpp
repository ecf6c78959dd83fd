// GETSELECTION( and GETPROP(: the selection of a component's code pane, and
// the design-time properties of one control.

#include "components.h"
#include "engine.h"
#include "ide.h"
#include "library.h"
#include "records.h"

#include <runtime/app.h>
#include <runtime/conversions.h>
#include <vbide/vbe.h>

namespace script {

namespace {

using Result = std::optional<QString>;

// A property's value as text; "" when it cannot be read.
QString GetPropertyValue(vbide::Property &property)
{
    try {
        return vb::CStr(property.Value());
    } catch (const std::exception &) {
        return {};
    }
}

QString selectionOf(vbide::VBComponent &component)
{
    vbide::CodeModule *module = component.CodeModule();
    if (!module)
        return {};
    int sl = 0, sc = 0, el = 0, ec = 0;
    module->CodePane()->GetSelection(sl, sc, el, ec); // a pane is opened when there is none
    return QStringLiteral("%1|%2|%3|%4").arg(sl).arg(sc).arg(el).arg(ec);
}

void appendProperties(vbide::VBControl &control, QString &out)
{
    vbide::Properties &properties = control.Properties();
    for (int i = 1; i <= properties.Count(); ++i) {
        vb::DoEvents();
        vbide::Property *p = properties.Item(i);
        const QString name = p->Name();
        if (name == QLatin1String("Name"))
            continue;
        out += name + u'.' + (name == QLatin1String("List") ? name : GetPropertyValue(*p)) + u'|';
    }
}

bool hasNoDesigner(vbide::ComponentType type)
{
    return type == vbide::ComponentType::RelatedDocument || type == vbide::ComponentType::StdModule
           || type == vbide::ComponentType::ClassModule;
}

} // namespace

// Chr(1) & component: "sl|sc|el|ec"; [component & Chr(2) &] control[!index]:
// "name.value|" per property. "" (or what was read) on any failure.
QString GetComponentProperties(Engine &e, const QString &request)
{
    QString out;
    try {
        QString name = QStringLiteral("ME");
        QString control = request;
        const bool selection = request.startsWith(kLabelMark);
        if (selection) {
            name = request.mid(1);
        } else if (const qsizetype sep = request.indexOf(kValueSep); sep >= 0) {
            name = request.left(sep);
            control = request.mid(sep + 1);
        }
        vbide::VBComponent *component = componentOrMe(e, name);
        if (!component)
            return {};
        if (selection)
            return selectionOf(*component);
        if (hasNoDesigner(component->Type()))
            return {};
        if (vbide::VBControl *c = findControl(component->Designer(), control))
            appendProperties(*c, out);
    } catch (const std::exception &) {
    }
    return out;
}

} // namespace script
