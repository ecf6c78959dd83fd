// A command bar button's face: the picture parts of CommandBarControl, kept apart so
// that the object model links without Qt Gui.
#include "commandbars.h"

#include <runtime/vberror.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace vbide {

void CommandBarControl::PasteFace()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull())
        vb::raiseError(5, QStringLiteral("The clipboard holds no picture"));
    setFace(image);
}

void CommandBarControl::setFace(const QImage &face)
{
    m_face = face.isNull() ? nullptr : std::make_shared<const QImage>(face);
    Q_EMIT changed();
}

QImage CommandBarControl::face() const
{
    return m_face ? *m_face : QImage();
}

} // namespace vbide
