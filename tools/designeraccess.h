#pragma once
// What the code tools read of a designer and a code module through the IDE: the control
// entries, one control by entry name, a property's value as text, and the lines a search
// finds.
#include <runtime/variant.h>
#include <tools/copyrecord.h>

#include <QString>
#include <vector>

namespace vbide {
class CodeModule;
class Designer;
class Property;
class VBComponent;
class VBControl;
} // namespace vbide

namespace tools {

struct ControlEntry {
    QString text;   // "CommandButton  cmdOK"
    bool menu = false;
};
// One entry per control in designer order (menus included; an array element with its
// index). A control whose name cannot be read is left out.
std::vector<ControlEntry> controlEntries(vbide::Designer &designer);

// The control named by an entry's name part ("cmdOK", "cmdAction(2)"); nullptr when absent.
vbide::VBControl *controlByEntryName(vbide::Designer &designer, const QString &nameText);

// The property's value as text (CStr: numbers, "True"/"False"); "" when it cannot be read.
QString GetPropertyValue(vbide::Property &property);
// The property's value; Empty when it cannot be read (a text whose record is lost).
vb::Variant currentValue(vbide::Property &property);
// What a paste of the control leaves behind in its binary file (a list's List and
// ItemData, kept there as records of their own), said for the user; "" when nothing.
QString unpastedRecordsNote(vbide::VBControl &control);

// The copyable property lines of a control, each with its property name.
struct PropertyEntry {
    QString name;
    QString line;
};
std::vector<PropertyEntry> copyableProperties(vbide::VBControl &control);

struct FoundLine {
    int line = 0;
    QString text;
};
// Every line holding `target` (any case), from line 1 on, as CodeModule.Find reports them.
std::vector<FoundLine> findLines(const vbide::CodeModule &module, const QString &target);

// A component that copies and pastes can name: no standard module, class module or
// related document.
bool isCopyComponent(const vbide::VBComponent &component);

// The designer of a component; nullptr when it has none or it cannot be read.
vbide::Designer *designerOf(vbide::VBComponent &component);

} // namespace tools
