#include "pictureproperties.h"

#include "companion.h"
#include "picturerecord.h"
#include "vbcomponent.h"

#include <runtime/vberror.h>

#include <algorithm>
#include <initializer_list>

namespace vbide {
namespace {

constexpr const char *kPictureNames[] = {"Picture", "Icon", "DownPicture", "DisabledPicture", "MouseIcon", "DragIcon"};

// Designer roots the intrinsic property lists do not hold.
struct RootPictures {
    const char *className;
    std::initializer_list<const char *> names;
};
const RootPictures kRoots[] = {
    {"MDIForm", {"Icon", "MouseIcon", "Picture"}},
    {"UserControl", {"MouseIcon", "Picture"}},
    {"PropertyPage", {"MouseIcon", "Picture"}},
    {"UserDocument", {"MouseIcon", "Picture"}},
};

bool isIntrinsic(const VBControl &control)
{
    return control.ProgId().startsWith(QLatin1String("VB."), Qt::CaseInsensitive);
}

bool hasIntrinsicProperty(const QString &className, const char *name)
{
    for (const auto &entry : intrinsicProperties(className)) {
        if (entry.first == QLatin1String(name))
            return true;
    }
    for (const RootPictures &root : kRoots) {
        if (className.compare(QLatin1String(root.className), Qt::CaseInsensitive) == 0)
            return std::find_if(root.names.begin(), root.names.end(),
                                [&](const char *n) { return QLatin1String(n) == QLatin1String(name); })
                   != root.names.end();
    }
    return false;
}

bool classIs(const VBControl &control, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (control.ClassName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QString pictureProperty(const VBControl &control, const QString &name)
{
    if (!isIntrinsic(control))
        return {};
    for (const char *picture : kPictureNames) {
        if (name.compare(QLatin1String(picture), Qt::CaseInsensitive) == 0)
            return hasIntrinsicProperty(control.ClassName(), picture) ? QLatin1String(picture) : QString();
    }
    return {};
}

void setPicture(VBComponent &component, VBControl &control, const QString &property, const QByteArray &image)
{
    const QString name = pictureProperty(control, property);
    if (name.isEmpty()) {
        if (!control.Properties().find(property))
            vb::raiseError(438);
        vb::raiseError(380, QStringLiteral("'%1' takes no picture").arg(property));
    }
    companionBytes(component); // read before anything changes
    if (const auto old = parseCompanionReference(control.propertyText(name));
        old && old->fileName.compare(companionReferenceName(component), Qt::CaseInsensitive) == 0)
        dropAddedRecord(component, old->offset);
    const qint64 offset = appendCompanionRecord(component, pictureRecord(image));
    control.setPropertyText(name, companionReference(companionReferenceName(component), offset));
    if (Designer *designer = control.designer())
        Q_EMIT designer->controlsChanged(); // its windows draw it anew
}

std::optional<QByteArray> referencedPicture(VBComponent &component, const QString &reference)
{
    const auto ref = parseCompanionReference(reference);
    if (!ref || ref->fileName.compare(companionReferenceName(component), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    try {
        return imageInRecord(companionBytes(component), ref->offset);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QByteArray> pictureData(VBComponent &component, const VBControl &control, const QString &property)
{
    return referencedPicture(component, control.propertyText(property));
}

QString shownPictureProperty(const VBControl &control)
{
    if (!isIntrinsic(control))
        return {};
    const QString picture = QStringLiteral("Picture");
    if (classIs(control, {"Form", "MDIForm", "UserControl", "PropertyPage", "UserDocument", "PictureBox", "Image"}))
        return picture;
    if (classIs(control, {"CommandButton", "CheckBox", "OptionButton"}))
        return control.propertyValue(QStringLiteral("Style")).toLong() == 1 ? picture : QString();
    return {};
}

} // namespace vbide
