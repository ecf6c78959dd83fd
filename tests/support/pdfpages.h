#pragma once
// Page count of a PDF file: pdfinfo's when it is installed, else the page
// objects in the file; -1 when the file cannot be read. The words of its pages.
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

inline int pdfPageCount(const QString &path)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (!pdfinfo.isEmpty()) {
        QProcess p;
        p.start(pdfinfo, {path});
        p.waitForFinished();
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(QString::fromLatin1(p.readAllStandardOutput()));
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The left edge (in points) of each word printed on each page, in order, as
// pdftotext -bbox gives them; nothing when pdftotext is not installed.
struct PdfWord {
    QString text;
    double left = 0;
};
inline QList<QList<PdfWord>> pdfWordsByPage(const QString &path)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QList<QList<PdfWord>> pages;
    if (pdftotext.isEmpty())
        return pages;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression item(QStringLiteral("<page |<word xMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page")))
            pages.append(QList<PdfWord>());
        else if (!pages.isEmpty())
            pages.last().append({m.captured(2), m.captured(1).toDouble()});
    }
    return pages;
}

} // namespace testsupport
