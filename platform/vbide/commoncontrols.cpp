#include "commoncontrols.h"

#include "companion.h"
#include "picturerecord.h"
#include "vbcomponent.h"

#include <runtime/vberror.h>

#include <functional>

namespace vbide {
namespace {

const QString kButtonsId = QStringLiteral("{66833FE8-8583-11D1-B16A-00C0F0283628}");
const QString kButtonId = QStringLiteral("{66833FEA-8583-11D1-B16A-00C0F0283628}");

// The class ids of an image list's Images and ListImage blocks, by the control's library.
struct ImagesIds {
    const char *library;
    const char *images;
    const char *listImage;
};
constexpr ImagesIds kImagesIds[] = {
    {"MSComctlLib", "{2C247F25-8591-11D1-B16A-00C0F0283628}", "{2C247F27-8591-11D1-B16A-00C0F0283628}"},
    {"ComctlLib", "{0713E8C2-850A-101B-AFC0-4210102A8DA7}", "{0713E8C3-850A-101B-AFC0-4210102A8DA7}"},
};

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

// A collection the control keeps in a block of numbered child blocks.
struct CollectionSyntax {
    QString block;   // "Buttons"
    QString blockId; // its class id, for a block made anew
    QString count;   // "NumButtons"
    QString child;   // "Button": Button1, Button2, ...
};

// Creates an empty collection block before the control's contained controls.
DesignerItem &createCollectionBlock(VBControl &control, const CollectionSyntax &syntax)
{
    const LineEnd eol = lineEndOr(control.beginLine.eol, LineEnd::CrLf);
    const QString indent = control.indent + QLatin1String("   ");
    DesignerItem item;
    item.kind = DesignerItem::Kind::Block;
    item.name = syntax.block;
    item.value = syntax.blockId;
    item.raw = {indent + QLatin1String("BeginProperty ") + syntax.block + u' ' + syntax.blockId + u' ', eol};
    item.blockLines = {{line(indent + QLatin1String("   "), syntax.count, QStringLiteral("0")), eol},
                       {indent + QLatin1String("EndProperty"), eol}};
    auto at = std::find_if(control.items.begin(), control.items.end(),
                           [](const DesignerItem &i) { return i.kind == DesignerItem::Kind::Control; });
    return *control.items.insert(at, std::move(item));
}

// Raises the collections' errors for a new item at a 1-based index with a key.
void checkNewItem(const QStringList &keys, int index, const QString &key)
{
    if (index < 1 || index > int(keys.size()) + 1)
        vb::raiseError(35600, QStringLiteral("Index out of bounds"));
    for (const QString &k : keys) {
        if (!key.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0)
            vb::raiseError(35602, QStringLiteral("Key is not unique in collection"));
    }
}

using ChildLines = std::function<std::vector<RawLine>(const QString &indent, LineEnd eol)>;

// Inserts the lines of a new child at a 1-based index of a collection that holds count
// children: the children from the index on are renumbered and the count follows.
void insertChild(VBControl &control, const CollectionSyntax &syntax, int index, int count, const ChildLines &child)
{
    DesignerItem *item = blockItem(control, syntax.block);
    if (!item)
        item = &createCollectionBlock(control, syntax);
    std::vector<RawLine> &lines = item->blockLines;
    const QString indent = item->raw.text.left(item->raw.text.indexOf(u'B')) + QLatin1String("   ");
    size_t insertAt = lines.size() - 1; // before the block's EndProperty
    int depth = 0;
    int number = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const QString t = lines[i].text.trimmed();
        if (isBegin(t) && depth++ == 0 && ++number >= index) {
            if (number == index)
                insertAt = i;
            lines[i].text = indent + QLatin1String("BeginProperty ") + syntax.child + QString::number(number + 1) + u' '
                            + blockHeader(t).classId + u' ';
        } else if (isEnd(t)) {
            --depth;
        } else if (depth == 0 && t.startsWith(syntax.count, Qt::CaseInsensitive)) {
            lines[i].text = line(indent, syntax.count, QString::number(count + 1));
        }
    }
    const std::vector<RawLine> added = child(indent, item->raw.eol);
    lines.insert(lines.begin() + qsizetype(insertAt), added.begin(), added.end());
    if (control.designer())
        control.designer()->setDirty(true);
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
    QStringList keys;
    for (const ToolbarButton &b : toolbarButtons(toolbar))
        keys << b.key;
    checkNewItem(keys, index, button.key);
    const CollectionSyntax buttons{QStringLiteral("Buttons"), kButtonsId, QStringLiteral("NumButtons"),
                                   QStringLiteral("Button")};
    insertChild(toolbar, buttons, index, int(keys.size()), [&](const QString &indent, LineEnd eol) {
        return buttonLines(indent, index, button, eol);
    });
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

namespace {

const ImagesIds &imagesIdsOf(const VBControl &imageList)
{
    if (imageList.ClassName().compare(QLatin1String("ImageList"), Qt::CaseInsensitive) != 0)
        vb::raiseError(438);
    const QString library = imageList.ProgId().section(u'.', 0, 0);
    for (const ImagesIds &ids : kImagesIds) {
        if (library.compare(QLatin1String(ids.library), Qt::CaseInsensitive) == 0)
            return ids;
    }
    vb::raiseError(5, QStringLiteral("Images cannot be added to an image list of the library %1").arg(library));
}

// The ListImage class id: the one the list's images already use, else the library's.
QString listImageId(const VBControl &imageList, const ImagesIds &ids)
{
    const auto block = propertyBlock(imageList, QStringLiteral("Images"));
    if (block && !block->children.empty() && !block->children.front().classId.isEmpty())
        return block->children.front().classId;
    return QLatin1String(ids.listImage);
}

} // namespace

void addListImage(VBComponent &component, VBControl &imageList, int index, const QString &key,
                  const QByteArray &image, int widthPixels, int heightPixels)
{
    if (image.isEmpty())
        vb::raiseError(481);
    const ImagesIds &ids = imagesIdsOf(imageList);
    const std::vector<ListImage> images = listImages(imageList);
    QStringList keys;
    for (const ListImage &i : images)
        keys << i.key;
    checkNewItem(keys, index, key);
    companionBytes(component); // read before anything changes
    const QString childId = listImageId(imageList, ids);
    const QString picture = companionReference(companionReferenceName(component),
                                               appendCompanionRecord(component, pictureObjectRecord(image)));
    if (images.empty() && imageList.twips(QStringLiteral("ImageWidth")) <= 0) {
        imageList.setPropertyValue(QStringLiteral("ImageWidth"), widthPixels);
        imageList.setPropertyValue(QStringLiteral("ImageHeight"), heightPixels);
    }
    const CollectionSyntax syntax{QStringLiteral("Images"), QLatin1String(ids.images), QStringLiteral("NumListImages"),
                                  QStringLiteral("ListImage")};
    insertChild(imageList, syntax, index, int(images.size()), [&](const QString &indent, LineEnd eol) {
        const QString inner = indent + QLatin1String("   ");
        return std::vector<RawLine>{
            {indent + QLatin1String("BeginProperty ListImage") + QString::number(index) + u' ' + childId + u' ', eol},
            {line(inner, QStringLiteral("Picture"), picture), eol},
            {line(inner, QStringLiteral("Key"), quoted(key)), eol},
            {indent + QLatin1String("EndProperty"), eol}};
    });
}

} // namespace vbide
