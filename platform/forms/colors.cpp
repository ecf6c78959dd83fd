#include "colors_p.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <utility>

namespace forms {

namespace {

// VB's system colour indexes and the palette roles that stand in for them.
constexpr std::array<std::pair<int, QPalette::ColorRole>, 14> SystemColors{{
    {0x00, QPalette::Base},          // scroll bars
    {0x01, QPalette::Window},        // desktop
    {0x02, QPalette::Highlight},     // active title bar
    {0x05, QPalette::Base},          // window background
    {0x06, QPalette::Dark},          // window frame
    {0x07, QPalette::Text},          // menu text
    {0x08, QPalette::WindowText},    // window text
    {0x0D, QPalette::Highlight},
    {0x0E, QPalette::HighlightedText},
    {0x0F, QPalette::Button},        // button face
    {0x10, QPalette::Dark},          // button shadow
    {0x11, QPalette::PlaceholderText}, // grey text
    {0x12, QPalette::ButtonText},
    {0x14, QPalette::Light},         // 3-D highlight
}};

} // namespace

QColor vbColor(long color)
{
    const quint32 value = quint32(color);
    if (value & 0x80000000u) {
        const int index = int(value & 0xFF);
        for (const auto &[vbIndex, role] : SystemColors)
            if (vbIndex == index)
                return QApplication::palette().color(role);
        return QApplication::palette().color(QPalette::Window);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace forms
