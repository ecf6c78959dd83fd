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

TEST(PrinterPdf, WithoutAPrinterWritesToDocumentsAndTellsThePath)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    const QString expected = QDir(documents).filePath(QStringLiteral("Map_ Project.pdf"));
    QFile::remove(expected);
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    Printer printer;
    printer.setDocumentName(QStringLiteral("Map: Project"));
    printer.Print(QStringLiteral("x"));
    printer.EndDoc();
    EXPECT_EQ(printer.outputFileName(), expected);
    EXPECT_EQ(pdfPageCount(expected), 1);
    ASSERT_EQ(prompts.records().size(), 1);
    EXPECT_TRUE(prompts.records().first().text.contains(expected));
    QFile::remove(expected);
}

TEST(PrinterPdf, AMissingDocumentsFolderIsMade)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here";
    // A home of its own, where no documents folder exists yet.
    testsupport::TempDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    qputenv("HOME", previousHome);
    ASSERT_TRUE(documents.startsWith(QDir::cleanPath(home.path()))) << documents.toStdString();
    ASSERT_FALSE(QFileInfo::exists(documents));
    qputenv("HOME", QFile::encodeName(home.path()));
    testsupport::ScriptedPrompts prompts;
    prompts.answer(vb::vbOK);
    Printer printer;
    printer.setDocumentName(QStringLiteral("Project Map"));
    printer.Print(QStringLiteral("x"));
    printer.EndDoc();
    const QString expected = QDir(documents).filePath(QStringLiteral("Project Map.pdf"));
    EXPECT_EQ(printer.outputFileName(), expected);
    EXPECT_EQ(pdfPageCount(expected), 1);
    qputenv("HOME", previousHome);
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
