#include "colors.h"

#include "vberror.h"

#include <QGuiApplication>
#include <QPalette>

namespace vb {

namespace {

constexpr long kQBColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct SystemColor {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Indexed by the low byte of the system colour.
constexpr SystemColor kSystemColors[] = {
    {QPalette::Active, QPalette::Button},           // scroll bars
    {QPalette::Active, QPalette::Dark},             // desktop
    {QPalette::Active, QPalette::Highlight},        // active title bar
    {QPalette::Inactive, QPalette::Mid},            // inactive title bar
    {QPalette::Active, QPalette::Window},           // menu bar
    {QPalette::Active, QPalette::Base},             // window background
    {QPalette::Active, QPalette::Shadow},           // window frame
    {QPalette::Active, QPalette::WindowText},       // menu text
    {QPalette::Active, QPalette::Text},             // window text
    {QPalette::Active, QPalette::HighlightedText},  // title bar text
    {QPalette::Active, QPalette::Window},           // active border
    {QPalette::Inactive, QPalette::Window},         // inactive border
    {QPalette::Active, QPalette::Mid},              // application workspace
    {QPalette::Active, QPalette::Highlight},        // highlight
    {QPalette::Active, QPalette::HighlightedText},  // highlight text
    {QPalette::Active, QPalette::Button},           // button face
    {QPalette::Active, QPalette::Dark},             // button shadow
    {QPalette::Disabled, QPalette::Text},           // gray text
    {QPalette::Active, QPalette::ButtonText},       // button text
    {QPalette::Inactive, QPalette::WindowText},     // inactive caption text
    {QPalette::Active, QPalette::Light},            // 3D highlight
    {QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 3D light
    {QPalette::Active, QPalette::ToolTipText},      // info text
    {QPalette::Active, QPalette::ToolTipBase},      // info background
};

long low32(long color) { return color & 0xFFFFFFFFL; }

QPalette palette()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::palette()
        : QPalette();
}

} // namespace

long QBColor(int color)
{
    if (color < 0 || color > 15)
        raiseError(5);
    return kQBColors[color];
}

long RGB(int red, int green, int blue)
{
    if (red < 0 || green < 0 || blue < 0)
        raiseError(5);
    return long(qMin(red, 255)) | long(qMin(green, 255)) << 8 | long(qMin(blue, 255)) << 16;
}

bool isSystemColor(long color) { return (low32(color) & 0xFFFFFF00L) == 0x80000000L; }

QColor toQColor(long color)
{
    if (isSystemColor(color)) {
        const long index = color & 0xFF;
        if (index >= long(std::size(kSystemColors)))
            return QColor(Qt::black);
        const SystemColor &sc = kSystemColors[index];
        return palette().color(sc.group, sc.role);
    }
    const long rgb = low32(color) & 0xFFFFFF;
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

long fromQColor(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace vb
