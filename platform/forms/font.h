#pragma once
// VB fonts mapped onto the fonts installed here (fonts-liberation2):
// "MS Sans Serif", "Arial" and unnamed fonts become Liberation Sans, "Courier New" and
// fixed fonts Liberation Mono, at the same point size.

#include <QFont>
#include <QString>

namespace forms {

struct FontSpec {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

// Changes one member of an object's font (FontName, FontSize, ... setters).
template <class Owner, class Value, class Arg>
void setFontMember(Owner &owner, Value FontSpec::*member, const Arg &value)
{
    FontSpec font = owner.Font();
    font.*member = value;
    owner.setFont(font);
}

// The installed family that stands in for a VB font name.
QString mappedFamily(const QString &vbName);
QFont toQFont(const FontSpec &spec);
// Reads a widget's font back; Name keeps the VB name given by the caller.
FontSpec fromQFont(const QFont &font, const QString &vbName);

} // namespace forms
