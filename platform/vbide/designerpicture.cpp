#include "designerpicture.h"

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

} // namespace vbide
