#include "commoncontrols.h"

#include <runtime/vberror.h>

namespace vbide {
namespace {

const QString kButtonsId = QStringLiteral("{66833FE8-8583-11D1-B16A-00C0F0283628}");
const QString kButtonId = QStringLiteral("{66833FEA-8583-11D1-B16A-00C0F0283628}");

bool isBegin(QStringView t)
{
    return t.startsWith(QLatin1String("BeginProperty "), Qt::CaseInsensitive);
}

bool isEnd(QStringView t)
{
    return t.compare(QLatin1String("EndProperty"), Qt::CaseInsensitive) == 0;
}

PropertyBlock blockHeader(const QString &beginLine)
{
    const QStringList words = beginLine.trimmed().split(u' ', Qt::SkipEmptyParts);
    PropertyBlock block;
    block.name = words.value(1);
    block.classId = words.value(2);
    return block;
}

// Parses lines [pos, ...) up to the block's EndProperty; pos ends after it.
void parseInto(PropertyBlock &block, const std::vector<RawLine> &lines, size_t &pos)
{
    while (pos < lines.size()) {
        const QString t = lines[pos].text.trimmed();
        ++pos;
        if (isEnd(t))
            return;
        if (isBegin(t)) {
            PropertyBlock child = blockHeader(t);
            parseInto(child, lines, pos);
            block.children.push_back(std::move(child));
        } else if (const qsizetype eq = t.indexOf(u'='); eq > 0) {
            block.values.emplace_back(t.left(eq).trimmed(), t.mid(eq + 1).trimmed());
        }
    }
}

DesignerItem *blockItem(VBControl &control, const QString &name)
{
    for (DesignerItem &item : control.items) {
        if (item.kind == DesignerItem::Kind::Block && item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QString line(const QString &indent, const QString &name, const QString &value)
{
    return indent + name + QString(std::max<int>(1, 16 - int(name.size())), u' ') + QLatin1String("=   ") + value;
}

QString quoted(const QString &text)
{
    return u'"' + QString(text).replace(u'"', QLatin1String("\"\"")) + u'"';
}

std::vector<RawLine> buttonLines(const QString &indent, int number, const ToolbarButton &b, LineEnd eol)
{
    const QString inner = indent + QLatin1String("   ");
    std::vector<RawLine> out{{indent + QLatin1String("BeginProperty Button") + QString::number(number) + u' ' + kButtonId + u' ', eol}};
    if (!b.caption.isEmpty())
        out.push_back({line(inner, QStringLiteral("Caption"), quoted(b.caption)), eol});
    if (!b.key.isEmpty())
        out.push_back({line(inner, QStringLiteral("Key"), quoted(b.key)), eol});
    if (!b.toolTipText.isEmpty())
        out.push_back({line(inner, QStringLiteral("Object.ToolTipText"), quoted(b.toolTipText)), eol});
    if (b.style != 0)
        out.push_back({line(inner, QStringLiteral("Style"), QString::number(b.style)), eol});
    if (b.image != 0)
        out.push_back({line(inner, QStringLiteral("ImageIndex"), QString::number(b.image)), eol});
    out.push_back({indent + QLatin1String("EndProperty"), eol});
    return out;
}

// Creates an empty Buttons block before the control's contained controls.
DesignerItem &createButtonsBlock(VBControl &toolbar)
{
    const LineEnd eol = lineEndOr(toolbar.beginLine.eol, LineEnd::CrLf);
    const QString indent = toolbar.indent + QLatin1String("   ");
    DesignerItem item;
    item.kind = DesignerItem::Kind::Block;
    item.name = QStringLiteral("Buttons");
    item.value = kButtonsId;
    item.raw = {indent + QLatin1String("BeginProperty Buttons ") + kButtonsId + u' ', eol};
    item.blockLines = {{line(indent + QLatin1String("   "), QStringLiteral("NumButtons"), QStringLiteral("0")), eol},
                       {indent + QLatin1String("EndProperty"), eol}};
    auto at = std::find_if(toolbar.items.begin(), toolbar.items.end(),
                           [](const DesignerItem &i) { return i.kind == DesignerItem::Kind::Control; });
    return *toolbar.items.insert(at, std::move(item));
}

} // namespace

QString PropertyBlock::value(const QString &name) const
{
    for (const auto &[n, v] : values) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return valueFromFileText(v).toString();
    }
    return {};
}

std::optional<PropertyBlock> propertyBlock(const VBControl &control, const QString &name)
{
    for (const DesignerItem &item : control.items) {
        if (item.kind != DesignerItem::Kind::Block || item.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        PropertyBlock block = blockHeader(item.raw.text);
        size_t pos = 0;
        parseInto(block, item.blockLines, pos);
        return block;
    }
    return std::nullopt;
}

std::vector<ToolbarButton> toolbarButtons(const VBControl &toolbar)
{
    std::vector<ToolbarButton> out;
    const auto block = propertyBlock(toolbar, QStringLiteral("Buttons"));
    if (!block)
        return out;
    for (const PropertyBlock &b : block->children) {
        out.push_back({b.value(QStringLiteral("Key")), b.value(QStringLiteral("Caption")),
                       b.value(QStringLiteral("Object.ToolTipText")), b.value(QStringLiteral("Style")).toInt(),
                       b.value(QStringLiteral("ImageIndex")).toInt()});
    }
    return out;
}

void addToolbarButton(VBControl &toolbar, int index, const ToolbarButton &button)
{
    const std::vector<ToolbarButton> existing = toolbarButtons(toolbar);
    if (index < 1 || index > int(existing.size()) + 1)
        vb::raiseError(35600, QStringLiteral("Index out of bounds"));
    for (const ToolbarButton &b : existing) {
        if (!button.key.isEmpty() && b.key.compare(button.key, Qt::CaseInsensitive) == 0)
            vb::raiseError(35602, QStringLiteral("Key is not unique in collection"));
    }
    DesignerItem *item = blockItem(toolbar, QStringLiteral("Buttons"));
    if (!item)
        item = &createButtonsBlock(toolbar);
    std::vector<RawLine> &lines = item->blockLines;
    const LineEnd eol = item->raw.eol;
    const QString indent = item->raw.text.left(item->raw.text.indexOf(u'B')) + QLatin1String("   ");
    // Renumber the buttons from the index on and find where the new one goes.
    size_t insertAt = lines.size() - 1; // before the block's EndProperty
    int depth = 0;
    int number = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const QString t = lines[i].text.trimmed();
        if (isBegin(t) && depth++ == 0 && ++number >= index) {
            if (number == index)
                insertAt = i;
            lines[i].text = indent + QLatin1String("BeginProperty Button") + QString::number(number + 1) + u' '
                            + blockHeader(t).classId + u' ';
        } else if (isEnd(t)) {
            --depth;
        } else if (depth == 0 && t.startsWith(QLatin1String("NumButtons"), Qt::CaseInsensitive)) {
            lines[i].text = line(indent, QStringLiteral("NumButtons"), QString::number(existing.size() + 1));
        }
    }
    const std::vector<RawLine> added = buttonLines(indent, index, button, eol);
    lines.insert(lines.begin() + insertAt, added.begin(), added.end());
    if (toolbar.designer())
        toolbar.designer()->setDirty(true);
}

std::vector<ListImage> listImages(const VBControl &imageList)
{
    std::vector<ListImage> out;
    const auto block = propertyBlock(imageList, QStringLiteral("Images"));
    if (!block)
        return out;
    for (const PropertyBlock &b : block->children) {
        QString picture;
        for (const auto &[name, value] : b.values) {
            if (name.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0)
                picture = value;
        }
        out.push_back({b.value(QStringLiteral("Key")), picture});
    }
    return out;
}

} // namespace vbide
