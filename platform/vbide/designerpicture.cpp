#include "designerpicture.h"

#include "designer.h"
#include "pictureproperties.h"

namespace vbide {

QImage shownPicture(VBComponent &component, const VBControl &control)
{
    const QString property = shownPictureProperty(control);
    if (property.isEmpty())
        return {};
    const std::optional<QByteArray> image = pictureData(component, control, property);
    return image ? QImage::fromData(*image) : QImage();
}

QImage shownPicture(const VBControl &control)
{
    const Designer *designer = control.designer();
    VBComponent *component = designer ? designer->component() : nullptr;
    return component ? shownPicture(*component, control) : QImage();
}

} // namespace vbide
