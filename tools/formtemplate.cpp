#include "formtemplate.h"

#include "copyrecord.h"
#include "designeraccess.h"

#include <runtime/conversions.h>
#include <runtime/strings.h>
#include <vbide/companionlist.h>
#include <vbide/designer.h>
#include <vbide/vbcomponent.h>

namespace tools {

namespace {

// The reader takes a LEN below 201 as characters for texts, check boxes, options and buttons.
constexpr int MinimumTwipsLen = 201;

// Empty for a value that cannot be read (a text whose record is lost).
vb::Variant valueOf(vbide::VBControl &control, const QString &name)
{
    return currentValue(*control.Properties().Item(name));
}

QString textOf(vbide::VBControl &control, const char *name)
{
    return valueOf(control, QLatin1String(name)).toString();
}

QString oneLine(QString text, const QString &lineBreak)
{
    text.replace(QLatin1String("\r\n"), lineBreak);
    text.replace(u'\r', lineBreak);
    text.replace(u'\n', lineBreak);
    return text;
}

QString namePart(const QString &kind, const QString &name)
{
    return kind + QLatin1String("  Name=") + name;
}

QString tail(vbide::VBControl &control, bool charactersBelowMinimum)
{
    QString width = textOf(control, "Width");
    if (charactersBelowMinimum && vb::Val(width) < MinimumTwipsLen)
        width = QString::number(MinimumTwipsLen);
    return QLatin1String(", Len=") + width + QLatin1String(", X=") + textOf(control, "Left")
           + QLatin1String(", Y=") + textOf(control, "Top");
}

QString position(vbide::VBControl &control)
{
    return QLatin1String(", X=") + textOf(control, "Left") + QLatin1String(", Y=") + textOf(control, "Top");
}

QString captionPart(vbide::VBControl &control)
{
    const QString caption = oneLine(textOf(control, "Caption"), QStringLiteral(" "));
    return caption.isEmpty() ? QString() : QLatin1String(" ,?=") + caption;
}

// At most 21 items (indices 0 to 20), up to the first empty one.
QString comboList(vbide::VBControl &control, const QStringList &storedItems)
{
    vbide::Property *list = control.Properties().find(QStringLiteral("List"));
    const bool indexed = list && list->NumIndices() == 1;
    QStringList items;
    for (int i = 0; i <= 20; ++i) {
        QString item;
        try {
            item = indexed ? list->IndexedValue(i).toString() : storedItems.value(i);
        } catch (const std::exception &) {
        }
        if (item.isEmpty())
            break;
        items << item;
    }
    return items.isEmpty() ? QString() : QLatin1String(" ,List=") + items.join(u'|');
}

// Colours read from a form file may still be in its "&H00FF00FF&" spelling.
QString hexOf(const vb::Variant &value)
{
    if (value.isString() && value.stringValue().startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        QString digits = vb::UCase(value.stringValue().mid(2));
        if (digits.endsWith(u'&'))
            digits.chop(1);
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        return digits;
    }
    return vb::Hex(value);
}

QString shapeLine(vbide::VBControl &control, const QString &className, const QString &name)
{
    return namePart(className, name) + QLatin1String(" ,Shape=") + textOf(control, "Shape")
           + QLatin1String(" ,Color=&H") + hexOf(valueOf(control, QStringLiteral("FillColor")))
           + QLatin1String(" ,Height=") + textOf(control, "Height") + tail(control, false);
}

QString textBoxLine(vbide::VBControl &control, const QString &className, const QString &name)
{
    // Line breaks travel as Chr(3), which the reader turns back into CR LF.
    const QString text = oneLine(textOf(control, "Text"), vb::Chr(3));
    return namePart(className, name) + (text.isEmpty() ? QString() : QLatin1String(" ,Default=") + text)
           + tail(control, true);
}

QString choiceLine(vbide::VBControl &control, const QString &className, const QString &name, bool on)
{
    return namePart(className, name) + captionPart(control)
           + (on ? QStringLiteral(" ,Default=True") : QString()) + tail(control, true);
}

} // namespace

QString templateLine(vbide::VBControl &control, const QString &className, const QString &name,
                     const QStringList &storedItems)
{
    const QString kind = vb::UCase(className);
    if (kind == QLatin1String("LINE"))
        return className + QLatin1String(" Y=") + textOf(control, "Y1");
    if (kind == QLatin1String("SHAPE"))
        return shapeLine(control, className, name);
    if (kind == QLatin1String("TEXTBOX"))
        return textBoxLine(control, className, name);
    if (kind == QLatin1String("LABEL"))
        return namePart(className, name) + captionPart(control) + position(control);
    if (kind == QLatin1String("COMBOBOX"))
        return namePart(className, name) + position(control) + comboList(control, storedItems);
    if (kind == QLatin1String("OPTIONBUTTON"))
        return choiceLine(control, className, name, valueOf(control, QStringLiteral("Value")).toBool());
    if (kind == QLatin1String("CHECKBOX"))
        return choiceLine(control, className, name, vb::CLng(valueOf(control, QStringLiteral("Value"))) != 0);
    if (kind == QLatin1String("COMMANDBUTTON"))
        return namePart(QStringLiteral("BUTTON"), name) + captionPart(control) + tail(control, true);
    return {};
}

FormTemplate formTemplate(vbide::VBComponent &component, const QStringList &entries)
{
    vbide::Designer &designer = *component.Designer();
    FormTemplate result;
    QString text = QStringLiteral("FORM{");
    for (const QString &entry : entries) {
        const qsizetype blank = entry.indexOf(u' ');
        if (blank < 4)
            continue; // the header entry and class names shorter than four letters
        const QString nameText = entry.mid(blank + 1).trimmed();
        vbide::VBControl *control = controlByEntryName(designer, nameText);
        if (!control)
            continue;
        const QString className = entry.left(blank);
        const QString name = parseControlRef(nameText).name;
        vbide::CompanionList stored;
        if (vb::UCase(className) == QLatin1String("COMBOBOX"))
            stored = vbide::companionList(component, *control);
        if (!stored.problem.isEmpty())
            result.unread << name + QLatin1String(".List: ") + stored.problem;
        const QString line = templateLine(*control, className, name, stored.items);
        if (!line.isEmpty())
            text += QLatin1String("\r\n") + line;
    }
    if (text.size() > 5)
        result.text = text + QLatin1String("\r\n}\r\n");
    return result;
}

} // namespace tools
