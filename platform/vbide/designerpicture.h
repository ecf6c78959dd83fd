#pragma once
// The picture a designer window draws on an object (a form's, a picture box's, an image's
// Picture, a graphical button's), decoded from the image its property stores.
#include <QImage>

namespace vbide {

class VBComponent;
class VBControl;

// A null image when the object shows no picture, holds none, or its image cannot be
// decoded here (a metafile).
QImage shownPicture(VBComponent &component, const VBControl &control);
// The same for an object of a component's designer (a null image for one of no component).
QImage shownPicture(const VBControl &control);

} // namespace vbide
