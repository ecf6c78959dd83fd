#pragma once
// frmDBSearch: the wizard pop-up list of "PopUpLst.txt" in the add-in's
// folder. Display returns the chosen entry (caption, 100 blanks, the entry
// from its "{" on) or "".
#include <forms/controls.h>
#include <forms/form.h>

namespace workshop {

class frmDBSearch : public forms::Form {
public:
    frmDBSearch();

    // sWrd is the word under the caret; the list does not use it.
    QString Display(const QString &sWrd);

    forms::ListBox lstMenu{this, QStringLiteral("lstMenu")};
    forms::CommandButton cmdOk{this, QStringLiteral("cmdOk")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

protected:
    void build() override;

private:
    void loadList();
    int m_ok = 0;
};

} // namespace workshop
