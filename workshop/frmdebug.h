#pragma once
// frmDebug: the modal "Ruzuzi Didaze Debug Window" of the script debugger.
// The caller fills and reads its controls; Display returns the button chosen:
// 0 Cancel (also the close box), 1 Go, 2 Abort, 3 Out.
#include <controls/tvbutton.h>
#include <forms/controls.h>
#include <forms/form.h>

namespace workshop {

class frmDebug : public forms::Form {
public:
    frmDebug();

    long Display();

    forms::Label Label1{this, QStringLiteral("Label1")};
    forms::ListBox lstProg{this, QStringLiteral("lstProg")};
    forms::Label Label2{this, QStringLiteral("Label2")};
    forms::TextBox txtEdit{this, QStringLiteral("txtEdit")};
    forms::Label Label4{this, QStringLiteral("Label4")};
    forms::TextBox txtSkip{this, QStringLiteral("txtSkip")};
    forms::Label Label3{this, QStringLiteral("Label3")};
    forms::TextBox txtResult{this, QStringLiteral("txtResult")};
    controls::TvButton cmdOk{this, QStringLiteral("cmdOk")};
    controls::TvButton cmdOut{this, QStringLiteral("cmdOut")};
    controls::TvButton cmdCancel{this, QStringLiteral("cmdCancel")};
    controls::TvButton cmdAbort{this, QStringLiteral("cmdAbort")};

protected:
    void build() override;

private:
    void choose(long code);
    long m_code = 0;
};

} // namespace workshop
