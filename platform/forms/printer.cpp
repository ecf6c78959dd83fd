#include <forms/printer.h>

#include <runtime/paths.h>
#include <runtime/prompts.h>
#include <runtime/textfile.h>
#include <runtime/vberror.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace forms {

namespace {

// Device units are pixels at 96 dpi, 15 twips each, like every other surface.
constexpr int PrintDpi = 96;

QString safeFileName(QString name)
{
    static const QString Forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (Forbidden.contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Document") : name;
}

// A file of the folder that no other file has the name of, in any case (a write
// would find such a file and replace it): "Code.pdf", else "Code (2).pdf", ...
QString freePdfPath(const QString &folder, const QString &base)
{
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? base + QStringLiteral(".pdf") : QStringLiteral("%1 (%2).pdf").arg(base).arg(n);
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(vb::resolvePath(path)))
            return path;
    }
}

} // namespace

Printer::Printer() = default;

Printer::~Printer()
{
    if (m_painter)
        KillDoc();
}

double Printer::ScaleWidth() const
{
    QPageLayout layout(QPageSize(QPageSize::A4),
                       m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (m_device)
        layout = m_device->pageLayout();
    return layout.paintRectPixels(PrintDpi).width() * double(TwipsPerPixel);
}

double Printer::ScaleHeight() const
{
    QPageLayout layout(QPageSize(QPageSize::A4),
                       m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (m_device)
        layout = m_device->pageLayout();
    return layout.paintRectPixels(PrintDpi).height() * double(TwipsPerPixel);
}

void Printer::startDocument()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (m_outputFile.isEmpty() && !printer.isNull()) {
        auto device = std::make_unique<QPrinter>(printer, QPrinter::ScreenResolution);
        device->setDocName(m_documentName);
        device->setResolution(PrintDpi);
        m_device = std::move(device);
    } else {
        // Kept in memory and written whole at EndDoc, verified (writeFileAtomic).
        m_file = std::make_unique<QBuffer>();
        m_file->open(QIODevice::WriteOnly);
        auto device = std::make_unique<QPdfWriter>(m_file.get());
        device->setResolution(PrintDpi);
        device->setTitle(m_documentName);
        m_device = std::move(device);
    }
    m_device->setPageSize(QPageSize(QPageSize::A4));
    m_device->setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_device->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device.get())) {
        finishDocument(false);
        vb::raiseError(482, QStringLiteral("Printer error"));
    }
    m_page = 1;
}

QPainter *Printer::beginDrawing()
{
    if (!m_painter)
        startDocument();
    return m_painter.get();
}

bool Printer::breakPage(double textHeight)
{
    if (!m_painter)
        startDocument();
    if (CurrentY() + textHeight <= ScaleHeight() || CurrentY() == 0)
        return false;
    NewPage();
    return true;
}

void Printer::NewPage()
{
    if (!m_painter)
        startDocument();
    m_device->newPage();
    ++m_page;
    setCurrentX(0);
    setCurrentY(0);
}

void Printer::EndDoc()
{
    if (!m_painter)
        return; // nothing was printed
    finishDocument(true);
}

void Printer::KillDoc()
{
    finishDocument(false);
}

void Printer::finishDocument(bool keep)
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_device.reset();
    m_page = 0;
    setCurrentX(0);
    setCurrentY(0);
    if (!m_file)
        return;
    std::unique_ptr<QBuffer> file = std::move(m_file);
    if (!keep)
        return;
    try {
        // The user's documents folder is made when it is missing, and an earlier print
        // there is kept (the name is chosen as the file is written); a file named by the
        // caller is written as named.
        QString target = m_outputFile;
        if (target.isEmpty()) {
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            QDir().mkpath(documents);
            target = freePdfPath(documents, safeFileName(m_documentName));
        }
        vb::writeFileAtomic(target, file->data());
        m_writtenFile = target;
    } catch (const vb::VbError &e) {
        vb::raiseError(482, QStringLiteral("Printer error: %1").arg(e.description()));
    }
    if (m_reportPath)
        vb::MsgBox(QStringLiteral("Printed to %1").arg(m_writtenFile), vb::vbInformation);
}

} // namespace forms
