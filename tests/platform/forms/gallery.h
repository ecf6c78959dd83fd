#pragma once
// A test form with one control of every kind, built offscreen.

#include <forms/forms.h>

#include <QStringList>

class frmGallery : public forms::Form {
public:
    frmGallery() : Form(QStringLiteral("frmGallery")) {}

    QStringList events; // "lstItems_Click", ...

    forms::Label lblName{this, QStringLiteral("lblName")};
    forms::TextBox txtName{this, QStringLiteral("txtName")};
    forms::TextBox txtNotes{this, QStringLiteral("txtNotes")};
    forms::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    forms::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};
    forms::CheckBox chkAll{this, QStringLiteral("chkAll")};
    forms::Frame fraKind{this, QStringLiteral("fraKind")};
    forms::ControlArray<forms::OptionButton> optKind{this, QStringLiteral("optKind"), {0, 1, 2}};
    forms::OptionButton optOther{this, QStringLiteral("optOther")};
    forms::OptionButton optLoose{this, QStringLiteral("optLoose")};
    forms::OptionButton optSpare{this, QStringLiteral("optSpare")};
    forms::ListBox lstItems{this, QStringLiteral("lstItems")};
    forms::ComboBox cboFind{this, QStringLiteral("cboFind")};
    forms::ComboBox cboList{this, QStringLiteral("cboList")};
    forms::HScrollBar hsbZoom{this, QStringLiteral("hsbZoom")};
    forms::VScrollBar vsbPos{this, QStringLiteral("vsbPos")};
    forms::PictureBox picDraw{this, QStringLiteral("picDraw")};
    forms::Image imgLogo{this, QStringLiteral("imgLogo")};
    forms::Line linSep{this, QStringLiteral("linSep")};
    forms::Shape shpBox{this, QStringLiteral("shpBox")};
    forms::Timer tmrTick{this, QStringLiteral("tmrTick")};
    forms::ImageList imgTools{this, QStringLiteral("imgTools")};
    forms::Toolbar tbTools{this, QStringLiteral("tbTools")};
    forms::Menu mnuList{this, QStringLiteral("mnuList")};
    forms::Menu mnuListCopy{this, QStringLiteral("mnuListCopy"), mnuList};
    forms::Menu mnuListSep{this, QStringLiteral("mnuListSep"), mnuList};
    forms::Menu mnuListClear{this, QStringLiteral("mnuListClear"), mnuList};

protected:
    void build() override
    {
        using namespace forms;
        Move(0, 0, 9000, 7200);
        setCaption(QStringLiteral("Gallery"));
        lblName.Move(120, 120, 1200, 255);
        lblName.setCaption(QStringLiteral("&Name:"));
        txtName.Move(1440, 120, 2400, 315);
        txtNotes.setMultiLine(true);
        txtNotes.setScrollBars(2);
        txtNotes.Move(1440, 480, 2400, 900);
        cmdOK.Move(7200, 120, 1200, 375);
        cmdOK.setCaption(QStringLiteral("OK"));
        cmdOK.setDefault(true);
        cmdCancel.Move(7200, 600, 1200, 375);
        cmdCancel.setCaption(QStringLiteral("Cancel"));
        cmdCancel.setCancel(true);
        chkAll.Move(120, 1500, 1800, 255);
        fraKind.Move(120, 1860, 2400, 1500);
        for (int i = 0; i < 3; ++i) {
            optKind(i).setContainer(fraKind);
            optKind(i).Move(120, 240 + i * 300, 1800, 255);
        }
        optOther.setContainer(fraKind);
        optOther.Move(120, 1140, 1800, 255);
        optLoose.Move(2640, 1860, 1800, 255);
        optSpare.Move(4080, 2800, 1800, 255);
        lstItems.Move(4080, 120, 2880, 1800);
        lstItems.setSorted(true);
        cboFind.Move(4080, 2040, 2880, 315);
        cboList.Move(4080, 2400, 2880, 315);
        cboList.setStyle(2);
        hsbZoom.Move(120, 3480, 2400, 255);
        hsbZoom.setMax(100);
        vsbPos.Move(2640, 2160, 255, 1200);
        picDraw.Move(4080, 2880, 2880, 1800);
        imgLogo.Move(120, 3840, 480, 480);
        linSep.setX1(120);
        linSep.setY1(4440);
        linSep.setX2(3840);
        linSep.setY2(4440);
        shpBox.Move(720, 3840, 480, 480);
        shpBox.setShape(3);
        tmrTick.setInterval(0);
        tbTools.Move(0, 5400, 6000, 450);
        tbTools.setImageList(imgTools);
        mnuList.setCaption(QStringLiteral("List"));
        mnuList.setVisible(false);
        mnuListCopy.setCaption(QStringLiteral("&Copy"));
        mnuListSep.setCaption(QStringLiteral("-"));
        mnuListClear.setCaption(QStringLiteral("C&lear"));

        auto log = [this](const QString &name) { return [this, name] { events << name; }; };
        lstItems.onClick = log(QStringLiteral("lstItems_Click"));
        cboFind.onClick = log(QStringLiteral("cboFind_Click"));
        cboFind.onChange = log(QStringLiteral("cboFind_Change"));
        txtName.onChange = log(QStringLiteral("txtName_Change"));
        chkAll.onClick = log(QStringLiteral("chkAll_Click"));
        optOther.onClick = log(QStringLiteral("optOther_Click"));
        optLoose.onClick = log(QStringLiteral("optLoose_Click"));
        hsbZoom.onChange = log(QStringLiteral("hsbZoom_Change"));
        cmdOK.onClick = log(QStringLiteral("cmdOK_Click"));
        cmdCancel.onClick = log(QStringLiteral("cmdCancel_Click"));
        lblName.onClick = log(QStringLiteral("lblName_Click"));
        mnuListCopy.onClick = log(QStringLiteral("mnuListCopy_Click"));
        mnuListClear.onClick = log(QStringLiteral("mnuListClear_Click"));
        optKind.onEach([this](OptionButton &o, int Index) {
            o.onClick = [this, Index] { events << QStringLiteral("optKind_Click(%1)").arg(Index); };
        });
    }
};
