#include "viewcolors.h"

#include <QGuiApplication>
#include <QPalette>

namespace controls {

namespace {

struct SystemColor {
    int index;
    QPalette::ColorRole role;
};
// The Windows system colour indices the code view uses, mapped to the palette.
constexpr SystemColor systemColors[] = {
    {0x05, QPalette::Base},        // window
    {0x08, QPalette::Text},        // window text
    {0x0F, QPalette::Button},      // button face
    {0x10, QPalette::Mid},         // button shadow
    {0x12, QPalette::ButtonText},  // button text
    {0x14, QPalette::Light},       // 3D highlight
    {0x16, QPalette::Midlight},    // 3D light
};

constexpr unsigned char qbTable[16][3] = {
    {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
    {128, 0, 0},   {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
    {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
};

} // namespace

QColor fromVbColor(long value)
{
    if ((value & 0xFF000000L) == 0x80000000L) {
        const int index = int(value & 0xFF);
        for (const SystemColor &c : systemColors) {
            if (c.index == index)
                return QGuiApplication::palette().color(c.role);
        }
        return QGuiApplication::palette().color(QPalette::Window);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

long toVbColor(const QColor &color)
{
    return long(color.red()) | (long(color.green()) << 8) | (long(color.blue()) << 16);
}

QColor qbColor(int index)
{
    const auto &rgb = qbTable[index & 15];
    return QColor(rgb[0], rgb[1], rgb[2]);
}

LevelColors::LevelColors()
    : table{fromVbColor(0), fromVbColor(0xFF0000), qbColor(2), fromVbColor(0xFF),
            fromVbColor(0xFF00FF), qbColor(3), qbColor(5), qbColor(8),
            qbColor(1), qbColor(6), qbColor(4)}
{
}

QColor LevelColors::forLevel(int level) const
{
    int index = level % 11;
    if (index < 0)
        index += 11;
    return table[index];
}

} // namespace controls
