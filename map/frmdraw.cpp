#include "frmdraw.h"
#include "mapreplay.h"

#include <controls/uclistbox.h>
#include <forms/printer.h>
#include <runtime/app.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>

#include <algorithm>
#include <cmath>

namespace map {

namespace {

// The page image of a print, in twips, and where pages start in the drawing.
constexpr double PageHeight = 15410;
constexpr double PageStep = 15100;
constexpr double PageOverlap = 340;
constexpr double PageLeft = 200, PageTop = 30;

// The window's layout around the picture, as designed: the picture 120 from
// the left, 420 from the right and 600 above the client's bottom, where the
// buttons stand 495 up; the scroll bar overlaps its right edge by 30.
constexpr double DrawingWidth = 11445; // boxes and lanes; the designed picture's width
constexpr double PictureRightMargin = 420, PictureBottomMargin = 600;
constexpr double ButtonsFromBottom = 495, ScrollOverlap = 30;
constexpr double MinimumPicture = 1500;
constexpr double ServerLabelShorter = 105; // lblServ ends a little left of the picture

// The measuring and drawing face of the map: 8 points; the title is 12.
forms::FontSpec designFont()
{
    return {QStringLiteral("MS Sans Serif"), 8};
}

// A picture box as the replay's surface. Text attributes are applied only when
// a text is drawn, so that a replay of many records outside the band stays cheap.
class PictureSurface : public MapSurface {
public:
    // xShift: the drawing's x shown at the box's left edge.
    PictureSurface(forms::PictureBox &box, double xShift) : m_box(box), m_font(box.Font()), m_dx(xShift) {}

    void setTextColor(long color) override { m_color = color; }
    void setFontBold(bool bold) override { m_font.Bold = bold; }
    void setFontSize(double points) override { m_font.Size = points; }
    void setDrawWidth(int width) override { m_box.setDrawWidth(width); }
    void drawLine(double x1, double y1, double x2, double y2, long color) override
    {
        m_box.Line(x1 - m_dx, y1, x2 - m_dx, y2, color);
    }
    void drawText(double x, double y, const QString &text) override
    {
        if (!(m_box.Font() == m_font))
            m_box.setFont(m_font);
        if (m_box.ForeColor() != m_color)
            m_box.setForeColor(m_color);
        m_box.setCurrentX(x - m_dx);
        m_box.setCurrentY(y);
        m_box.Print(text, false);
    }

private:
    forms::PictureBox &m_box;
    forms::FontSpec m_font;
    long m_color = 0;
    double m_dx = 0;
};

} // namespace

frmDraw::frmDraw()
    : Form(QStringLiteral("frmDraw"))
{
}

frmDraw::~frmDraw() = default;

void frmDraw::build()
{
    setCaption(QStringLiteral("Graphical Map"));
    Move(0, 0, 11985 + 120, 7710 + 405); // client 11985 x 7710
    setStartUpPosition(1);
    Label1.setCaption(QStringLiteral("Whole Project Map"));
    Label1.setFontBold(true);
    Label1.setAlignment(2); // centred over the drawing, room for a long component name
    Label1.Move(120, 45, 11445, 255);
    lblServ.setFontBold(true);
    lblServ.Move(120, 375, 11340, 300);
    pic.Move(120, 765, 11445, 6345);
    pic.setBackColor(0xFFFFFF);
    pic.setFont(designFont());
    vs.Move(11535, 735, 330, 6375);
    hs.Move(120, 7110, 11445, 255);
    hs.setVisible(false);
    hs.setSmallChange(150);
    cbCancel.setCaption(QStringLiteral("Close"));
    cbCancel.setCancel(true); // Escape closes the window
    cbCancel.Move(300, 7215, 2055, 375);
    cbPrint.setCaption(QStringLiteral("Print"));
    cbPrint.Move(2700, 7215, 1335, 375);
    Pic1.setVisible(false);
    Pic1.setBorderStyle(0);
    Pic1.setBackColor(0xFFFFFF);
    Pic1.setFont(designFont());
    vs.onChange = [this] { vs_Change(); };
    hs.onChange = [this] { RenderToPicture(); };
    pic.onMouseUp = [this](int, int, double X, double Y) { pic_MouseUp(X, Y); };
    pic.onClick = [this] { pic_Click(); };
    cbPrint.onClick = [this] { cbPrint_Click(); };
    cbCancel.onClick = [this] { cbCancel_Click(); };
}

void frmDraw::Form_Load()
{
    iColor = 1;
}

void frmDraw::Display(QString &sCmp)
{
    if (!ucTree || ucTree->ListCount() < 1)
        return;
    sFilter = sCmp;
    QStringList tree;
    for (int i = 1; i <= ucTree->ListCount(); ++i)
        tree << ucTree->List(i);
    m_lines = LoadTreeLines(tree, sFilter);
    LayoutMap();
    Label1.setCaption(sComponent.isEmpty() ? QStringLiteral("Whole Project Map")
                                           : QStringLiteral("Map of ") + sComponent);
    lblServ.setCaption(pName);
    Show(forms::vbModal);
}

void frmDraw::LayoutMap()
{
    vb::Screen::setMousePointer(vb::vbHourglass);
    try {
        pic.Cls();
        pic.setFont(designFont());
        Pic1.Move(pic.Left(), pic.Top(), DrawingWidth, PageHeight);
        yScroll = 0;
        m_drawing = map::LayoutMap(
            m_lines, sFilter, pName, [this](const QString &text) { return pic.TextWidth(text); },
            pic.Height(), iColor);
        vs.setMax(m_drawing.nPages * 100);
        vs.setSmallChange(8);
        vs.setLargeChange(4);
    } catch (const std::exception &) {
        // What was laid out so far is drawn.
    }
    RenderToPicture();
    vb::Screen::setMousePointer(vb::vbDefault);
}

void frmDraw::RenderToPicture()
{
    yScroll = vs.Max() > 0 ? m_drawing.yTotal / double(vs.Max()) * vs.Value() : 0;
    pic.Cls();
    pic.setFont(designFont());
    pic.setFontSize(12);
    const double top = pic.CurrentY();
    PictureSurface surface(pic, hs.Value());
    ReplayState state;
    replayDrawing(m_drawing, surface, yScroll, top, top + pic.Height(), state);
}

// The picture fills the window; its scroll bar stays at its right edge and
// the buttons at the bottom. A picture narrower than the drawing scrolls
// sideways; the vertical range follows the picture's height.
void frmDraw::Form_Resize()
{
    if (WindowState() == forms::vbMinimized)
        return;
    const double width = std::max(MinimumPicture, ScaleWidth() - pic.Left() - PictureRightMargin);
    const bool sideways = width < DrawingWidth;
    const double below = PictureBottomMargin + (sideways ? hs.Height() : 0);
    const double height = std::max(MinimumPicture, ScaleHeight() - pic.Top() - below);
    Label1.setWidth(width);
    lblServ.setWidth(width - ServerLabelShorter);
    pic.Move(pic.Left(), pic.Top(), width, height);
    vs.Move(pic.Left() + width - ScrollOverlap, vs.Top(), vs.Width(), height + ScrollOverlap);
    hs.Move(pic.Left(), pic.Top() + height, width, hs.Height());
    hs.setMax(sideways ? int(DrawingWidth - width) : 0);
    hs.setLargeChange(std::max(1, int(width * 0.8)));
    hs.setVisible(sideways);
    const double buttonsTop = pic.Top() + height + below - ButtonsFromBottom;
    cbCancel.setTop(buttonsTop);
    cbPrint.setTop(buttonsTop);
    fitScrollRange();
    RenderToPicture();
}

// One hundred units per picture height of the drawing; the part shown stays.
void frmDraw::fitScrollRange()
{
    const int max = scrollPages(m_drawing.yTotal, pic.Height()) * 100;
    if (max == vs.Max())
        return;
    const double shown = vs.Max() > 0 ? double(vs.Value()) / vs.Max() : 0;
    vs.setMax(max);
    vs.setValue(int(std::lround(shown * max)));
}

void frmDraw::vs_Change()
{
    RenderToPicture();
}

void frmDraw::pic_MouseUp(double X, double Y)
{
    xMouse = X;
    yMouse = Y;
}

// A click in the lane area redraws; nothing is marked.
void frmDraw::pic_Click()
{
    if (xMouse > 6000)
        RenderToPicture();
}

void frmDraw::cbCancel_Click()
{
    Hide();
}

int frmDraw::printPageCount() const
{
    return int(m_drawing.yTotal / PageStep) + 1;
}

void frmDraw::cbPrint_Click()
{
    vb::Screen::setMousePointer(vb::vbHourglass);
    try {
        printPages();
    } catch (const std::exception &e) {
        vb::Screen::setMousePointer(vb::vbDefault);
        vb::MsgBox(vb::errorDescription(e));
    }
    vb::Screen::setMousePointer(vb::vbDefault);
}

// One page image per 15100 twips of the drawing, each later page repeating
// the bottom of the one before; the image is scaled down to the printable area.
void frmDraw::printPages()
{
    forms::Printer printer;
    printer.setDocumentName(QStringLiteral("Project Map ") + pName);
    if (!printFileName.isEmpty()) {
        printer.setOutputFileName(printFileName);
        printer.setReportPdfPath(false);
    }
    Pic1.setFont(designFont());
    Pic1.setFontSize(12);
    ReplayState state;
    const double width = Pic1.Width();
    const double scale = std::min({1.0, (printer.ScaleWidth() - PageLeft) / width,
                                   (printer.ScaleHeight() - PageTop) / PageHeight});
    for (int page = 1; page <= printPageCount(); ++page) {
        const double p = (page - 1) * PageStep;
        if (page > 1)
            printer.NewPage(); // no trailing blank page after the last one
        Pic1.Cls();
        const double top = Pic1.CurrentY();
        PictureSurface surface(Pic1, 0);
        replayDrawing(m_drawing, surface, page == 1 ? p : p - PageOverlap, top, top + PageHeight,
                      state);
        printer.PaintPicture(forms::Picture(QPixmap::fromImage(Pic1.image())), PageLeft, PageTop,
                             width * scale, PageHeight * scale);
    }
    printer.EndDoc();
}

} // namespace map
