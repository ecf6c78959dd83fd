#pragma once
// Stands in for the code view control in the navigator window until that
// control is placed there: a plain white box with the members the window uses.
#include <forms/usercontrol.h>

namespace navigator {

class CodeViewPlaceholder : public forms::UserControl {
public:
    using UserControl::UserControl;
    QString typeName() const override { return QStringLiteral("ucListBox"); }

    // True switches the colour analysis off.
    bool yesColor = false;
    int ListIndex() const { return m_listIndex; }
    void setListIndex(int index) { m_listIndex = index; }
    // Moves the current line without raising Click.
    void SetStrPos(int line) { m_listIndex = line; }

protected:
    void build() override { setBackColor(0xFFFFFF); }

private:
    int m_listIndex = 0;
};

} // namespace navigator
