#pragma once
// The items of a list or combo box's design-time List, which the form file keeps in its
// binary companion ("frmMain.frx":0039): a 16-bit count, then each item as a 16-bit
// length and its Windows-1252 bytes.
#include <QStringList>

namespace vbide {

class VBComponent;
class VBControl;

// The items; empty when the control stores no List or the companion cannot be read.
QStringList companionListItems(const VBComponent &component, const VBControl &control);

} // namespace vbide
