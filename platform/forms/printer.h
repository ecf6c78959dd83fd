#pragma once
// The Printer object: prints to the system's default printer when there is one, otherwise to
// a PDF file named after the document in the user's documents folder ("Code.pdf", or
// "Code (2).pdf", ... when that name is taken: an earlier print is never replaced), and tells
// the user the file's path when the document ends. Print breaks pages by itself.
//
//   forms::Printer Printer;                   // one per print job
//   Printer.setFontSize(10);
//   Printer.Print("Line");  Printer.NewPage();  Printer.EndDoc();

#include <forms/canvas.h>
#include <forms/font.h>

#include <QString>
#include <memory>

class QPagedPaintDevice;
class QBuffer;

namespace forms {

class Printer : public Drawable {
public:
    Printer();
    ~Printer() override;
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // Name of the document (and of the PDF file when there is no printer).
    QString DocumentName() const { return m_documentName; }
    void setDocumentName(const QString &value) { m_documentName = value; }
    // Forces PDF output to this path (tests, "print to file").
    void setOutputFileName(const QString &path) { m_outputFile = path; }
    // The PDF written by the last EndDoc; empty when a printer printed.
    QString outputFileName() const { return m_writtenFile; }
    // Shows "Printed to <path>" after a PDF was written (default on).
    void setReportPdfPath(bool value) { m_reportPath = value; }

    FontSpec Font() const { return m_font; }
    void setFont(const FontSpec &font) { m_font = font; }
    QString FontName() const { return m_font.Name; }
    void setFontName(const QString &value) { m_font.Name = value; }
    double FontSize() const { return m_font.Size; }
    void setFontSize(double value) { m_font.Size = value; }
    bool FontBold() const { return m_font.Bold; }
    void setFontBold(bool value) { m_font.Bold = value; }
    long ForeColor() const { return m_foreColor; }
    void setForeColor(long value) { m_foreColor = value; }
    int Orientation() const { return m_orientation; } // 1 portrait, 2 landscape
    void setOrientation(int value) { m_orientation = value; }

    // The printable page in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    int Page() const { return m_page; }

    void NewPage();
    // Ends the document; raises 482 "Printer error" when the output cannot be written.
    void EndDoc();
    void KillDoc();

protected:
    long drawForeColor() const override { return m_foreColor; }
    long drawBackColor() const override { return 0xFFFFFF; }
    FontSpec drawFont() const override { return m_font; }
    QPainter *beginDrawing() override;
    void endDrawing() override {}
    void clearSurface(long) override {}
    bool breakPage(double textHeight) override;

private:
    void startDocument();
    void finishDocument(bool keep);
    QString m_documentName = QStringLiteral("Document");
    QString m_outputFile;
    QString m_writtenFile;
    bool m_reportPath = true;
    FontSpec m_font{QStringLiteral("Arial"), 10};
    long m_foreColor = 0;
    int m_orientation = 1;
    int m_page = 0;
    std::unique_ptr<QBuffer> m_file; // the PDF, written whole at EndDoc
    std::unique_ptr<QPagedPaintDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace forms
