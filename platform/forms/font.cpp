#include <forms/font.h>

#include <array>

namespace forms {

namespace {

const std::array<const char *, 8> MonoNames{
    "Courier New", "Courier", "Fixedsys", "Terminal", "Lucida Console", "Consolas",
    "Liberation Mono", "Monospace"};

} // namespace

QString mappedFamily(const QString &vbName)
{
    const QString name = vbName.trimmed();
    for (const char *mono : MonoNames)
        if (name.compare(QLatin1String(mono), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Liberation Mono");
    if (name.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    // "MS Sans Serif", "Arial", unnamed and every other face.
    return QStringLiteral("Liberation Sans");
}

QFont toQFont(const FontSpec &spec)
{
    QFont font(mappedFamily(spec.Name));
    font.setPointSizeF(spec.Size > 0 ? spec.Size : 8.25);
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setUnderline(spec.Underline);
    font.setStrikeOut(spec.Strikethrough);
    if (font.family() == QLatin1String("Liberation Mono"))
        font.setStyleHint(QFont::Monospace);
    return font;
}

FontSpec fromQFont(const QFont &font, const QString &vbName)
{
    FontSpec spec;
    spec.Name = vbName;
    spec.Size = font.pointSizeF();
    spec.Bold = font.bold();
    spec.Italic = font.italic();
    spec.Underline = font.underline();
    spec.Strikethrough = font.strikeOut();
    return spec;
}

} // namespace forms
