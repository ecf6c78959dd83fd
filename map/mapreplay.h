#pragma once
// Replays the graphical map's display list onto a drawing surface (the
// window's picture box, or a page image when printing), shifted and clipped
// to a band of document y.
#include "maplayout.h"

#include <QString>

namespace map {

// The eleven map colours (VB colour values, red in the lowest byte); any
// index is taken modulo 11, negative ones too.
long GetPaletteColor(long i);

// What the replay draws on. Coordinates are twips on the surface.
class MapSurface {
public:
    virtual ~MapSurface() = default;
    virtual void setTextColor(long color) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setDrawWidth(int width) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, long color) = 0;
    virtual void drawText(double x, double y, const QString &text) = 0;
};

// State kept across the replays of one print job (the title size switch).
struct ReplayState {
    bool textSeen = false; // a text was met: later texts are drawn at 8 points
};

// Replays every record: document y minus `shift` is surface y; lines with both
// ends above `top` or both below `bottom` are skipped, texts whose top lies
// outside [top, bottom] are not printed.
void replayDrawing(const MapDrawing &drawing, MapSurface &surface, double shift, double top,
                   double bottom, ReplayState &state);

} // namespace map
