#pragma once
// The copy dialog opened on the shop project, with the steps its tests share.
#include "dialogdriver.h"
#include "shopproject.h"

#include <tools/frmedit.h>

namespace toolstest {

class CopyDialog : public ::testing::Test {
protected:
    ShopProject shop;
    tools::frmEdit f;

    void TearDown() override { f.Unload(); }

    // Opens the dialog on a component and runs act while it shows.
    void open(const QString &component, const std::function<void()> &act)
    {
        f.txtName.setText(component);
        whileShown(f, [&] { f.Display(shop.component(component)); }, act);
    }
    void addEntry(const QString &entry)
    {
        clickRow(f.lstComp, rowOf(f.lstComp, entry));
        click(f.cmdAdd);
    }
    void filter(const QString &text)
    {
        f.txtFind.widget()->setFocus();
        QTest::keyClicks(f.txtFind.widget(), text);
        QTest::keyClick(f.txtFind.widget(), Qt::Key_Return);
    }
};


} // namespace toolstest
