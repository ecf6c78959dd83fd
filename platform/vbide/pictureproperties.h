#pragma once
// Picture-valued properties of designer objects (Picture, Icon, DownPicture,
// DisabledPicture, MouseIcon, DragIcon): which object has which, setting one to an image
// file's bytes, and reading the image back from the binary companion.
//
// The images are kept as the file held them (BMP, ICO, CUR, GIF, JPEG, ...); the caller
// decodes them (the host's designer window, LoadPicture's checks).
#include <QByteArray>
#include <QString>

#include <optional>

namespace vbide {

class VBComponent;
class VBControl;

// The property's name as VB writes it when the object (control, form, user control, ...)
// has a picture property of that name (any case); "" otherwise.
QString pictureProperty(const VBControl &control, const QString &name);

// Gives the property a picture of these image bytes ("" for an empty picture): a record
// appended to the component's companion, the property line naming it. A record this
// session added for the property before is taken out again. Raises 438 for a property the
// object does not have, 380 for one that takes no picture, 53 or 75 when the companion
// cannot be read; nothing changes then.
void setPicture(VBComponent &component, VBControl &control, const QString &property, const QByteArray &image);

// The image bytes of the property's picture ("" for an empty picture); nothing when the
// property holds none or its record cannot be read.
std::optional<QByteArray> pictureData(VBComponent &component, const VBControl &control, const QString &property);
// The same for a stored reference ("Form1.frx":0123) into the component's companion.
std::optional<QByteArray> referencedPicture(VBComponent &component, const QString &reference);

// The property whose picture the designer shows on the object, as VB shows it: a form's,
// user control's, property page's, user document's, picture box's and image's Picture; a
// command button's, check box's and option button's Picture when its Style is graphical.
// "" for every other object.
QString shownPictureProperty(const VBControl &control);

} // namespace vbide
