// The designer search: the property values of every designer's controls,
// listed in the code view. It yields to pending events as it goes, so that a
// click on the window stops it.
#include "eventpump.h"
#include "frmaddin.h"

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <vbide/codemodule.h>
#include <vbide/designer.h>
#include <vbide/properties.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>
#include <runtime/strings.h>

namespace navigator {

namespace {

constexpr int PropertiesPerYield = 6;
constexpr int ListValuesRead = 21;


QString propertyName(vbide::Property &property)
{
    try {
        return property.Name();
    } catch (const std::exception &) {
        return QStringLiteral("Error");
    }
}

bool isHit(const QString &value, const QString &text)
{
    return value.size() > 1 && value.contains(text, Qt::CaseInsensitive);
}

// Whether a number written out could contain the (upper-cased) text.
bool numberMayShow(const QString &text)
{
    static const QString numberChars = QStringLiteral("0123456789.,-+E ");
    for (QChar c : text)
        if (!numberChars.contains(c))
            return false;
    return true;
}

bool isNumber(const vb::Variant &value)
{
    using T = vb::Variant::VarType;
    switch (value.type()) {
    case T::Integer: case T::Long: case T::Single: case T::Double: case T::Currency:
        return true;
    default:
        return false;
    }
}

// The property's value as text for the search; a number is left unwritten
// when it cannot show the text.
QString searchedValue(vbide::Property &property, const QString &name, bool numbersMayMatch)
{
    if (name == QStringLiteral("List") || numbersMayMatch)
        return navigator::frmAddIn::GetPropertyValue(property);
    try {
        const vb::Variant value = property.Value();
        return isNumber(value) ? QString() : value.toString();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

QString frmAddIn::GetPropertyValue(vbide::Property &property)
{
    try {
        if (property.Name() == QStringLiteral("List") && property.NumIndices() >= 1) {
            QString joined;
            for (int i = 0; i < ListValuesRead; ++i) {
                QString item;
                try {
                    item = property.IndexedValue(i).toString();
                } catch (const std::exception &) {
                }
                if (item.isEmpty())
                    break;
                joined += item + u',';
            }
            return joined;
        }
        return property.Value().toString();
    } catch (const std::exception &) {
        return {};
    }
}

void frmAddIn::SearchInDesigners()
{
    QString text = vb::InputBox(QStringLiteral("Type SubString for Searching in Properties"));
    if (text.size() < 2)
        return;
    text = vb::UCase(text);
    vb::Screen::setMousePointer(vb::vbHourglass);
    bSearchingDesigners = true;
    try {
        if (lbxComp)
            pushShownView();
        const int hits = searchDesigners(text);
        bSearchingDesigners = false;
        vb::Screen::setMousePointer(vb::vbDefault);
        if (hits == 0) {
            vb::MsgBox(QStringLiteral("Components Properties are not found."));
            return;
        }
        txtCode.SetStrPos(1);
        txtCode.SetFocus();
        SavePlbState();
    } catch (const std::exception &e) {
        bSearchingDesigners = false;
        vb::Screen::setMousePointer(vb::vbDefault);
        vb::MsgBox(vb::errorDescription(e));
    }
}

// Every component of the active project until the search is stopped; the
// number of hit lines listed.
int frmAddIn::searchDesigners(const QString &text)
{
    vbide::VBProject *project = VBInstance ? VBInstance->ActiveVBProject() : nullptr;
    if (!project)
        vb::raiseError(91);
    int hits = 0;
    EventPump pump;
    vbide::VBComponents &components = project->VBComponents();
    for (int position = 1; position <= components.Count() && bSearchingDesigners; ++position) {
        pump.runNow();
        if (!bSearchingDesigners)
            break;
        try {
            vbide::VBComponent *component = components.Item(position);
            const vbide::ComponentType type = component->Type();
            if (type == vbide::ComponentType::RelatedDocument)
                continue;
            bool controlHit = false;
            if (type != vbide::ComponentType::StdModule && type != vbide::ComponentType::ClassModule) {
                txtClip.setText(component->Name());
                controlHit = searchControls(*component, text, hits, pump);
            }
            if (!controlHit)
                searchComponentProperties(*component, text, hits, pump);
        } catch (const std::exception &) {
        }
    }
    return hits;
}

// One hit line under its module's header; the first hit of the search takes
// over the code view.
void frmAddIn::addDesignerHit(const QString &component, const QString &line, int &hits, bool &moduleShown)
{
    if (hits == 0) {
        txtCode.Clear();
        lblSub.setCaption(SearchResultTitle);
    }
    if (!moduleShown) {
        if (hits > 0)
            txtCode.AddItem(QStringLiteral(" "));
        txtCode.AddItem(QStringLiteral("ModuleName = ") + QChar(2) + component);
        moduleShown = true;
    }
    txtCode.AddItem(line);
    ++hits;
}

// The first matching property of each control; true when any control matched.
bool frmAddIn::searchControls(vbide::VBComponent &component, const QString &text, int &hits, EventPump &pump)
{
    vbide::Designer *designer = component.Designer();
    if (!designer)
        return false;
    vbide::VBControls &controls = designer->VBControls();
    const bool numbersMayMatch = numberMayShow(text);
    bool moduleShown = false;
    int read = 0;
    for (int i = 1; i <= controls.Count(); ++i) {
        vbide::VBControl *control = controls.Item(i);
        const QString controlName = control->Name();
        vbide::Properties &properties = control->Properties();
        for (int k = 1; k <= properties.Count(); ++k) {
            if (!bSearchingDesigners)
                return moduleShown;
            if (++read % PropertiesPerYield == 0)
                pump.run();
            vbide::Property &property = *properties.Item(k);
            const QString name = propertyName(property);
            if (name == QStringLiteral("Name"))
                continue;
            const QString value = searchedValue(property, name, numbersMayMatch);
            if (isHit(value, text)) {
                addDesignerHit(component.Name(),
                               QStringLiteral("  Component = /+\\/+\\") + controlName + QStringLiteral("/-\\/-\\  /+\\")
                                   + name + QStringLiteral(" = ") + value + QStringLiteral("/-\\"),
                               hits, moduleShown);
                break;
            }
        }
    }
    return moduleShown;
}

// The component's own properties: the first match, if any.
bool frmAddIn::searchComponentProperties(vbide::VBComponent &component, const QString &text, int &hits,
                                         EventPump &pump)
{
    vbide::Properties &properties = component.Properties();
    for (int k = 1; k <= properties.Count(); ++k) {
        pump.run();
        if (!bSearchingDesigners)
            return false;
        vbide::Property &property = *properties.Item(k);
        const QString name = propertyName(property);
        if (name.isEmpty())
            return false;
        if (name == QStringLiteral("Name"))
            continue;
        const QString value = GetPropertyValue(property);
        if (isHit(value, text)) {
            bool moduleShown = false;
            addDesignerHit(component.Name(),
                           QStringLiteral("  /+\\") + name + QStringLiteral(" = ") + value + QStringLiteral("/-\\"),
                           hits, moduleShown);
            return true;
        }
    }
    return false;
}

} // namespace navigator
