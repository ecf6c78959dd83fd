#pragma once
// frmDraw: the graphical map. Display lays the map tree out into component
// boxes and connector lanes (maplayout.h) and shows it modally; the scroll bar
// moves the drawing, "Print" prints it page by page (the default printer, else
// a PDF file), "Close" hides the window.
#include "maplayout.h"

#include <forms/canvas.h>
#include <forms/controls.h>
#include <forms/form.h>

namespace controls {
class ucListBox;
}

namespace map {

class frmDraw : public forms::Form {
public:
    frmDraw();
    ~frmDraw() override;

    // The map window's tree holding the map lines; set before Display.
    controls::ucListBox *ucTree = nullptr;
    // The project's name, shown in the title and in lblServ.
    QString pName;
    // The component whose neighbourhood the map shows; "" for the whole project.
    QString sComponent;
    // Lays out and shows the map of the components the filter lists (all for
    // an empty filter or one that lists no block of the tree); does nothing
    // when the tree is empty.
    void Display(QString &sCmp);

    // Prints to this PDF file instead of the default printer (tests, print to file).
    QString printFileName;

    const MapDrawing &drawing() const { return m_drawing; }
    const QStringList &keptLines() const { return m_lines; }
    // Pages a print of the drawing has.
    int printPageCount() const;

    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::Label lblServ{this, QStringLiteral("lblServ")};
    forms::PictureBox pic{this, QStringLiteral("pic")};
    forms::VScrollBar vs{this, QStringLiteral("vs")};
    forms::HScrollBar hs{this, QStringLiteral("hs")};
    forms::CommandButton cbCancel{this, QStringLiteral("cbCancel")};
    forms::CommandButton cbPrint{this, QStringLiteral("cbPrint")};
    forms::PictureBox Pic1{this, QStringLiteral("Pic1")};

protected:
    void build() override;
    void Form_Load() override;
    void Form_Resize() override;

private:
    void LayoutMap();
    void RenderToPicture();
    void fitScrollRange();
    void vs_Change();
    void pic_MouseUp(double X, double Y);
    void pic_Click();
    void cbPrint_Click();
    void cbCancel_Click();
    void printPages();

    int iColor = 1;
    QString sFilter;
    QStringList m_lines; // the kept map lines (`lbxTree`)
    MapDrawing m_drawing;
    double yScroll = 0;
    double xMouse = 0;
    double yMouse = 0;
};

} // namespace map
