#pragma once
// frmQuick: the modal "Quick Reminder" window. QBColorView prints the sixteen
// QBColor colours, each in its own colour; WhoIam prints the add-in's
// information page in a wider window. The page is printed afresh at every
// activation; each showing ends with the window unloaded.
#include <forms/controls.h>
#include <forms/form.h>

#include <vector>

namespace navigator {

// One printed line of the page: its text, QBColor number, underline and indent (twips).
struct QuickLine {
    QString text;
    int color = 0;
    bool underline = false;
    double indent = 0;
    friend bool operator==(const QuickLine &, const QuickLine &) = default;
};

// The page a mode prints: 1 the colour palette, 2 the information page.
std::vector<QuickLine> quickPage(int mode);

class frmQuick : public forms::Form {
public:
    frmQuick();

    void QBColorView();
    void WhoIam(const QString &sNote);
    void cmdCancel_Click();

    int mode = 0;
    QString sNote;
    // The lines printed by the last activation.
    std::vector<QuickLine> printed;

    forms::PictureBox pic{this, QStringLiteral("pic")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

protected:
    void build() override;
    void Form_Activate() override;
};

} // namespace navigator
