#pragma once
// BeginProperty blocks of designer controls, and the two that callers change: a Toolbar's
// Buttons and an ImageList's images (the common controls' file syntax:
// "BeginProperty Buttons {guid}", "NumButtons", "BeginProperty Button1 {guid}", ...).
#include <vbide/designer.h>

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace vbide {

class VBComponent;

struct PropertyBlock {
    QString name;
    QString classId;
    std::vector<std::pair<QString, QString>> values; // name and stored text, in file order
    std::vector<PropertyBlock> children;
    // The stored text's value ("" when missing): quotes removed.
    QString value(const QString &name) const;
};

// The block of that name (any case) directly in the control's own block.
std::optional<PropertyBlock> propertyBlock(const VBControl &control, const QString &name);

struct ToolbarButton {
    QString key;
    QString caption;
    QString toolTipText;
    int style = 0; // tbrDefault 0, tbrCheck 1, tbrButtonGroup 2, tbrSeparator 3, ...
    int image = 0; // 1-based image of the toolbar's image list; 0 for none
    friend bool operator==(const ToolbarButton &, const ToolbarButton &) = default;
};

std::vector<ToolbarButton> toolbarButtons(const VBControl &toolbar);
// Inserts a button at a 1-based index (count + 1 appends); raises 35600 "Index out of
// bounds" for other indexes and 35602 "Key is not unique in collection" for a used key.
void addToolbarButton(VBControl &toolbar, int index, const ToolbarButton &button);

struct ListImage {
    QString key;
    QString picture; // the "file.frx":offset reference of its picture
};

std::vector<ListImage> listImages(const VBControl &imageList);

// Inserts an image at a 1-based index (count + 1 appends), stored as the image list stores
// one: its picture object's record appended to the component's binary companion and a
// ListImage block naming it (Picture, then Key). The first image of a list without an
// image size gives the list its size in pixels. Raises 35600 and 35602 as buttons do,
// 481 "Invalid picture" for an empty picture, 53 or 75 when the companion cannot be read,
// 438 for a control that is no ImageList and 5 for an image list of a library whose
// syntax is not known; nothing changes then.
void addListImage(VBComponent &component, VBControl &imageList, int index, const QString &key,
                  const QByteArray &image, int widthPixels, int heightPixels);

} // namespace vbide
