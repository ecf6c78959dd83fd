#pragma once
// Drawing methods shared by PictureBox, UserControl and Printer, and the PictureBox.
//
// Drawing is persistent: a picture box keeps what is drawn on it in an image that survives
// repaints and is cleared only by Cls. Coordinates are twips from the top-left corner.

#include <forms/control.h>
#include <forms/picture.h>

#include <QImage>

#include <QPainter>

namespace forms {

// Line's B and BF options.
enum class LineStyle { Plain, Box, BoxFill };

class Drawable {
public:
    virtual ~Drawable();

    // Clears to BackColor and moves CurrentX/CurrentY to 0.
    void Cls();
    // Prints at CurrentX/CurrentY. With newLine (VB's Print without ";") CurrentY moves one
    // text line down and CurrentX back to 0; without it CurrentX moves past the text.
    void Print(const QString &text = {}, bool newLine = true);
    // Line from (x1, y1) to (x2, y2); color -1 draws in ForeColor. Ends at (x2, y2).
    void Line(double x1, double y1, double x2, double y2, long color = -1,
              LineStyle style = LineStyle::Plain);
    // A circle filled as FillStyle/FillColor say.
    void Circle(double x, double y, double radius, long color = -1);
    void PSet(double x, double y, long color = -1);
    // Width/height -1 keep the picture's own size.
    void PaintPicture(const Picture &picture, double x, double y, double width = -1,
                      double height = -1);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QStringLiteral("A")) const;

    double CurrentX() const { return m_currentX; }
    void setCurrentX(double value) { m_currentX = value; }
    double CurrentY() const { return m_currentY; }
    void setCurrentY(double value) { m_currentY = value; }
    long FillColor() const { return m_fillColor; }
    void setFillColor(long value) { m_fillColor = value; }
    int FillStyle() const { return m_fillStyle; } // 0 solid, 1 transparent
    void setFillStyle(int value) { m_fillStyle = value; }
    int DrawWidth() const { return m_drawWidth; } // pixels
    void setDrawWidth(int value) { m_drawWidth = std::max(1, value); }
    // Lines and box outlines: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
    // 5 transparent, 6 inside solid.
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int value) { m_drawStyle = value; }

protected:
    // The surface's colours and font.
    virtual long drawForeColor() const = 0;
    virtual long drawBackColor() const = 0;
    virtual FontSpec drawFont() const = 0;
    // A painter on the surface, or null when there is none (an unloaded form).
    virtual QPainter *beginDrawing() = 0;
    virtual void endDrawing() = 0;
    // Clears the surface; the printer starts nothing here.
    virtual void clearSurface(long backColor) = 0;
    // Printing below the bottom: the printer starts a new page and returns true.
    virtual bool breakPage(double textHeight);
    void resetDrawState();

private:
    void drawText(QPainter &p, const QString &text);
    QPen linePen(const QColor &color) const;
    double m_currentX = 0;
    double m_currentY = 0;
    long m_fillColor = 0;
    int m_fillStyle = 1;
    int m_drawWidth = 1;
    int m_drawStyle = 0;
};

// A persistent image that a widget paints; grows with the widget.
class CanvasImage {
public:
    void ensureSize(const QSize &size, long backColor);
    void clear(long backColor);
    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
};

class PictureBox : public Control, public Drawable {
public:
    using Control::Control;
    ~PictureBox() override;
    QString typeName() const override { return QStringLiteral("PictureBox"); }

    forms::Picture Picture() const { return m_picture; }
    void setPicture(const forms::Picture &value);
    bool AutoRedraw() const { return true; } // always persistent
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int value);
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setForeColor(long color) override;
    long ForeColor() const override;
    void setBackColor(long color) override;
    long BackColor() const override;
    QWidget *containerWidget() const override { return widget(); }
    // The drawn image (for tests and printing).
    QImage image() const;

    // Paint after the image grew or was first shown; Resize when the size changed.
    std::function<void()> onPaint;
    std::function<void()> onResize;

protected:
    QWidget *createWidget(QWidget *parent) override;
    void widgetCreated() override;
    bool clicksOnRelease() const override { return true; }
    const PropertyTable &properties() const override;
    std::optional<vb::Variant> callMember(const QString &member,
                                          const QList<vb::Variant> &args) override;
    long drawForeColor() const override { return ForeColor(); }
    long drawBackColor() const override { return BackColor(); }
    FontSpec drawFont() const override { return Font(); }
    QPainter *beginDrawing() override;
    void endDrawing() override;
    void clearSurface(long backColor) override;

private:
    friend class CanvasWidget;
    CanvasImage m_canvas;
    std::unique_ptr<QPainter> m_painter;
    forms::Picture m_picture;
    int m_borderStyle = 1;
    long m_drawFore = 0x80000012;
    long m_drawBack = 0x8000000F;
};

} // namespace forms
