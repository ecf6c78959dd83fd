#include <forms/twips.h>

namespace forms {

double scaleUnits(double value, int fromUnit, int toUnit)
{
    auto twipsPer = [](int unit) {
        switch (unit) {
        case vbPoints: return 20.0;
        case vbPixels: return double(TwipsPerPixel);
        case vbHimetric: return 1440.0 / 2540.0;
        case 4: return 120.0;   // characters (horizontal)
        case 5: return 1440.0;  // inches
        case 6: return 1440.0 / 25.4; // millimetres
        case 7: return 1440.0 / 2.54; // centimetres
        default: return 1.0;    // twips
        }
    };
    return value * twipsPer(fromUnit) / twipsPer(toUnit);
}

} // namespace forms
