// The Printer writes PDF files whose pages are the pages printed.

#include <forms/printer.h>
#include <forms/screen.h>

#include <runtime/app.h>
#include <runtime/prompts.h>
#include <pdfpages.h>
#include <scriptedprompts.h>
#include <tempdir.h>

#include <QDir>
#include <QPrinterInfo>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

using namespace forms;

using testsupport::pdfPageCount;

TEST(PrinterPdf, NewPageAndEndDocWriteOnePdfPagePerPage)
{
    testsupport::TempDir dir;
    Printer printer;
    printer.setReportPdfPath(false);
    printer.setOutputFileName(dir.file(QStringLiteral("three.pdf")));
    printer.Print(QStringLiteral("page one"));
    printer.NewPage();
    printer.Print(QStringLiteral("page two"));
    printer.NewPage();
    printer.Line(0, 0, 1440, 1440);
    EXPECT_EQ(printer.Page(), 3);
    printer.EndDoc();
    EXPECT_EQ(printer.outputFileName(), dir.file(QStringLiteral("three.pdf")));
    EXPECT_EQ(pdfPageCount(printer.outputFileName()), 3);
}

TEST(PrinterPdf, PrintBreaksPagesByItself)
{
    testsupport::TempDir dir;
    Printer printer;
    printer.setReportPdfPath(false);
    printer.setOutputFileName(dir.file(QStringLiteral("long.pdf")));
    printer.setFontSize(10);
    const int linesPerPage = int(std::floor(printer.ScaleHeight() / printer.TextHeight()));
    ASSERT_GT(linesPerPage, 10);
    const int lines = linesPerPage * 2 + 5;
    for (int i = 0; i < lines; ++i)
        printer.Print(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(printer.Page(), 3);
    printer.EndDoc();
    EXPECT_EQ(pdfPageCount(dir.file(QStringLiteral("long.pdf"))), 3);
}

// Lines printed from a left offset (CurrentX 400, as the code and notes prints set it)
// keep it on every page: the line that breaks to a new page too.
TEST(PrinterPdf, ALineThatBreaksThePageKeepsItsLeftOffset)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(QStringLiteral("offset.pdf"));
    {
        Printer printer;
        printer.setReportPdfPath(false);
        printer.setOutputFileName(pdf);
        printer.setFontSize(10);
        const int lines = int(std::floor(printer.ScaleHeight() / printer.TextHeight())) * 2 + 5;
        for (int i = 0; i < lines; ++i) {
            printer.setCurrentX(400);
            printer.Print(QStringLiteral("L%1").arg(i));
        }
        printer.EndDoc();
    }
    const QList<QList<testsupport::PdfWord>> pages = testsupport::pdfWordsByPage(pdf);
    if (pages.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pages.size(), 3);
    const double left = pages[0].value(0).left;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        ASSERT_FALSE(pages[page].isEmpty());
        for (const testsupport::PdfWord &word : pages[page])
            EXPECT_NEAR(word.left, left, 0.5) << "page " << page + 1 << ", " << word.text.toStdString();
    }
}

TEST(PrinterPdf, NothingPrintedWritesNothingAndKillDocKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("old.pdf"), "old");
    {
        Printer printer;
        printer.setReportPdfPath(false);
        printer.setOutputFileName(path);
        printer.EndDoc();
        printer.Print(QStringLiteral("x"));
        printer.KillDoc();
    }
    EXPECT_EQ(dir.read(QStringLiteral("old.pdf")), QByteArray("old"));
}

namespace {

// Prints one line as the document `name`, with no printer to print on; the file written.
QString printOneLine(const QString &name, testsupport::ScriptedPrompts &prompts)
{
    prompts.answer(vb::vbOK); // "Printed to ..."
    Printer printer;
    printer.setDocumentName(name);
    printer.Print(QStringLiteral("x"));
    printer.EndDoc();
    return printer.outputFileName();
}

// HOME names another folder while this lives.
class HomeFolder {
public:
    explicit HomeFolder(const QString &folder) : m_previous(qgetenv("HOME"))
    {
        qputenv("HOME", QFile::encodeName(folder));
    }
    ~HomeFolder() { qputenv("HOME", m_previous); }

private:
    QByteArray m_previous;
};

} // namespace

TEST(PrinterPdf, WithoutAPrinterWritesToDocumentsAndTellsThePath)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    const QString expected = QDir(documents).filePath(QStringLiteral("Map_ Project.pdf"));
    QFile::remove(expected);
    testsupport::ScriptedPrompts prompts;
    EXPECT_EQ(printOneLine(QStringLiteral("Map: Project"), prompts), expected);
    EXPECT_EQ(pdfPageCount(expected), 1);
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records().first().text.contains(expected));
    QFile::remove(expected);
}

TEST(PrinterPdf, AMissingDocumentsFolderIsMade)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    testsupport::TempDir home;
    const HomeFolder homeForTheTest(home.path());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::cleanPath(home.path()))) << documents.toStdString();
    ASSERT_FALSE(QFileInfo::exists(documents));
    testsupport::ScriptedPrompts prompts;
    const QString expected = QDir(documents).filePath(QStringLiteral("Project Map.pdf"));
    EXPECT_EQ(printOneLine(QStringLiteral("Project Map"), prompts), expected);
    EXPECT_EQ(pdfPageCount(expected), 1);
}

TEST(PrinterPdf, AnEarlierPrintIsKeptAndTheNewPathShown)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    testsupport::TempDir home;
    const HomeFolder homeForTheTest(home.path());
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    ASSERT_TRUE(documents.path().startsWith(QDir::cleanPath(home.path()))) << documents.path().toStdString();
    QDir().mkpath(documents.path());
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(documents.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(QStringLiteral("Code.pdf"), "first");
    write(QStringLiteral("CODE (2).PDF"), "second, another case");
    testsupport::ScriptedPrompts prompts;
    EXPECT_EQ(printOneLine(QStringLiteral("Code"), prompts), documents.filePath(QStringLiteral("Code (3).pdf")));
    EXPECT_EQ(printOneLine(QStringLiteral("Code"), prompts), documents.filePath(QStringLiteral("Code (4).pdf")));
    EXPECT_EQ(pdfPageCount(documents.filePath(QStringLiteral("Code (4).pdf"))), 1);
    const auto read = [&](const QString &name) {
        QFile f(documents.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(read(QStringLiteral("Code.pdf")), QByteArray("first"));
    EXPECT_EQ(read(QStringLiteral("CODE (2).PDF")), QByteArray("second, another case"));
    ASSERT_EQ(prompts.records().size(), 2);
    EXPECT_TRUE(prompts.records().last().text.contains(documents.filePath(QStringLiteral("Code (4).pdf"))));
}

TEST(ScreenObject, SizeInTwipsAndOnePointerState)
{
    EXPECT_GT(Screen::Width(), 0);
    EXPECT_EQ(std::fmod(Screen::Width(), TwipsPerPixel), 0);
    Screen::setMousePointer(11);
    Screen::setMousePointer(11);
    EXPECT_EQ(Screen::MousePointer(), 11);
    Screen::setMousePointer(0);
    EXPECT_EQ(Screen::MousePointer(), 0);
}
