// The navigator's toolbar (25 buttons with tags, styles, tooltips and images),
// the drop-down items of its first activation and the IDE quick menu.
#include "frmaddin.h"
#include "toolbarbuttons.h"

#include <navigator/icons.h>

#include <array>

namespace navigator {

namespace {

struct ToolbarButtonSpec {
    const char *tag;
    int style;
    const char *tip;
};

// Index = position + 1; separators count.
constexpr std::array<ToolbarButtonSpec, 25> ToolbarButtons{{
    {"", forms::tbrSeparator, ""},
    {"Previous", forms::tbrDefault, "Previous CodePoint"},
    {"Next", forms::tbrDefault, "Next CodePoint"},
    {"First", forms::tbrDefault, "First CodePoint"},
    {"Last", forms::tbrDefault, "Last CodePoint"},
    {"History", forms::tbrDropdown, "CodePoint`s History"},
    {"", forms::tbrSeparator, ""},
    {"Refresh", forms::tbrDefault, "Refresh"},
    {"Favorites", forms::tbrDropdown, "Add\\Remove Project Favorites"},
    {"BookMarks", forms::tbrDropdown, "Get BookMarks"},
    {"CloseWnd", forms::tbrDefault, "Close All Windows except current"},
    {"Find", forms::tbrDefault, "Searching in Designers"},
    {"", forms::tbrSeparator, ""},
    {"Actions", forms::tbrDropdown, "Additional Actions"},
    {"aCopy", forms::tbrDefault, "Copy Component Properties"},
    {"aPaste", forms::tbrDefault, "Paste Component Properties"},
    {"Pen", forms::tbrDefault, "Quick Declare of Variables or Procedure"},
    {"Note", forms::tbrDefault, "Project Notes"},
    {"", forms::tbrSeparator, ""},
    {"Map", forms::tbrDefault, "Dependencies and Project Map"},
    {"", forms::tbrSeparator, ""},
    {"Start", forms::tbrDropdown, "Start Template"},
    {"About", forms::tbrDefault, "About Developer"},
    {"pImmed", forms::tbrDefault, "Clear Immediate window"},
    {"pExit", forms::tbrDefault, "Exit from Tolvan"},
}};

struct DropDownItems {
    int button;
    std::array<const char *, 4> items;
};

// Added at each first activation; told apart by their 1-based position.
constexpr std::array<DropDownItems, 3> FirstActivationItems{{
    {9,
     {"Show Favorites", "Add \\ Remove current CodeLine into Favorites List", "Show Favorites Designers",
      "Add current Designer into Favorites List"}},
    {10, {"Get BookMarks List", "Put current CodeLine into BookMarks List", nullptr, nullptr}},
    {14, {"Clone current Component", "Ruzuzi Didaze WorkShop", nullptr, nullptr}},
}};

} // namespace

void frmAddIn::designToolbar()
{
    tlbr.Move(0, 0, MaxLayoutWidth + 3000, 420);
    imgl.ListImages().Clear();
    for (const ToolbarButtonSpec &b : ToolbarButtons)
        if (b.style != forms::tbrSeparator)
            imgl.ListImages().Add(-1, QString::fromLatin1(b.tag), forms::Picture(iconFor(QString::fromLatin1(b.tag))));
    tlbr.setImageList(imgl);
    // The buttons are made afresh at each load, so the drop-down items added
    // by the first activation never pile up.
    tlbr.Buttons().Clear();
    for (const ToolbarButtonSpec &b : ToolbarButtons) {
        const QString tag = QString::fromLatin1(b.tag);
        const vb::Variant image = b.style == forms::tbrSeparator ? vb::Variant() : vb::Variant(tag);
        forms::ToolbarButton &button = tlbr.Buttons().Add(-1, {}, {}, b.style, image);
        button.setTag(tag);
        button.setToolTipText(QString::fromLatin1(b.tip));
    }
    // The history lists code lines: an "&" there is text, not an access key.
    tlbr.Buttons()(HistoryButton).setMenuUsesMnemonic(false);
}

void frmAddIn::addDropDownItems()
{
    for (const DropDownItems &d : FirstActivationItems)
        for (const char *text : d.items)
            if (text)
                tlbr.Buttons()(d.button).ButtonMenus().Add(-1, {}, QString::fromLatin1(text));
}

void frmAddIn::designMenus()
{
    mnuPLB.setCaption(QStringLiteral("PLB"));
    mnuPLB.setVisible(false);
    mnuIDE.setCaption(QStringLiteral("IDE"));
    mnuIDE.setVisible(false);
    const std::pair<forms::Menu *, const char *> items[] = {
        {&mnuExec, "&Exec Template"},       {&mnuIDECurrent, "&Current Code"},
        {&mnuIDEPrev, "&Back to previous line"}, {&mnuIDESearch, "&Search current word"},
        {&mnuIDEDeclare, "&Declare variable"},   {&mnuIDETitle, "Project &Title"},
    };
    for (const auto &[menu, caption] : items)
        menu->setCaption(QString::fromLatin1(caption));
}

} // namespace navigator
