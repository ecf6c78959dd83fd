#pragma once
// The items of a list or combo box's design-time List, which the form file keeps in its
// binary companion ("frmMain.frx":0039): a 16-bit count, then each item as a 16-bit
// length and its Windows-1252 bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vbide {

class VBComponent;
class VBControl;

// The items read, or why a List the control stores could not be read ("" when it was
// read or when the control stores no List in the companion).
struct CompanionList {
    QStringList items;
    QString problem;
};

// Reads the companion through the regular-file reader: devices, pipes and huge files are
// refused. An offset or an item outside the file gives no items and says so.
CompanionList companionList(const VBComponent &component, const VBControl &control);

// The list stored at a hexadecimal offset (any number of digits) of the companion's bytes.
CompanionList companionListAt(const QByteArray &bytes, const QString &hexOffset);

} // namespace vbide
