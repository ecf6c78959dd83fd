// User controls: the container's events, the property bag, the extender, raised events.

#include <forms/forms.h>

#include <runtime/conversions.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class ucCounter : public UserControl {
public:
    ucCounter(ControlHost *host, const QString &name) : UserControl(host, name) {}
    QString typeName() const override { return QStringLiteral("ucCounter"); }

    QStringList calls;
    QString caption;
    int step = 1;
    std::function<void(int Value)> onCounted; // an event for the host

    void Count() { raise(onCounted, ++m_value); } // RaiseEvent Counted(m_value)
    PictureBox picFace{this, QStringLiteral("picFace")};

protected:
    void build() override
    {
        picFace.Move(0, 0, 600, 300);
        picFace.onClick = [this] { Count(); };
    }
    void UserControl_Initialize() override { calls << QStringLiteral("Initialize"); }
    void UserControl_InitProperties() override
    {
        calls << QStringLiteral("InitProperties");
        caption = Extender().Name();
    }
    void UserControl_ReadProperties(PropertyBag &PropBag) override
    {
        calls << QStringLiteral("ReadProperties");
        caption = vb::CStr(PropBag.ReadProperty(QStringLiteral("Caption"), QStringLiteral("none")));
        step = vb::CLng(PropBag.ReadProperty(QStringLiteral("Step"), 1));
    }
    void UserControl_WriteProperties(PropertyBag &PropBag) override
    {
        PropBag.WriteProperty(QStringLiteral("Caption"), caption, QStringLiteral("none"));
        PropBag.WriteProperty(QStringLiteral("Step"), step, 1);
    }
    void UserControl_Resize() override
    {
        calls << QStringLiteral("Resize");
        picFace.Move(0, 0, ScaleWidth(), ScaleHeight());
    }

private:
    int m_value = 0;
};

class frmHost : public Form {
public:
    frmHost() : Form(QStringLiteral("frmHost")) { registerControlClass(QStringLiteral("Test.ucCounter"), [](ControlHost *h, const QString &n) { return std::make_unique<ucCounter>(h, n); }); }
    ucCounter ucOne{this, QStringLiteral("ucOne")};
    ucCounter ucTwo{this, QStringLiteral("ucTwo")};
    ControlArray<ucCounter> ucMany{this, QStringLiteral("ucMany")};
    TextBox txtEdit{this, QStringLiteral("txtEdit")};
    CommandButton cmdGo{this, QStringLiteral("cmdGo")};
    QStringList events;
    int cancelValidate = 0;

protected:
    void build() override
    {
        ucOne.Move(120, 120, 1200, 600);
        PropertyBag bag;
        bag.WriteProperty(QStringLiteral("Caption"), QStringLiteral("Stored"), QStringLiteral("none"));
        ucTwo.setPropertyBag(bag);
        ucTwo.Move(120, 900, 1200, 600);
        txtEdit.Move(1500, 120, 1200, 300);
        cmdGo.Move(1500, 600, 1200, 375);
        ucOne.onCounted = [this](int Value) { events << QStringLiteral("ucOne_Counted %1").arg(Value); };
        ucOne.onValidate = [this](int &Cancel) {
            events << QStringLiteral("ucOne_Validate");
            Cancel = cancelValidate;
        };
    }
};

} // namespace

TEST(UserControls, InitialiseThenInitOrReadProperties)
{
    frmHost f;
    f.Load();
    EXPECT_EQ(f.ucOne.calls, (QStringList{"Initialize", "InitProperties", "Resize"}));
    EXPECT_EQ(f.ucOne.caption, QStringLiteral("ucOne"));
    EXPECT_EQ(f.ucTwo.calls, (QStringList{"Initialize", "ReadProperties", "Resize"}));
    EXPECT_EQ(f.ucTwo.caption, QStringLiteral("Stored"));
    EXPECT_TRUE(f.ucOne.Ambient().UserMode);
}

TEST(UserControls, WritePropertiesLeavesDefaultsOut)
{
    frmHost f;
    f.Load();
    f.ucOne.caption = QStringLiteral("Changed");
    const PropertyBag bag = f.ucOne.saveProperties();
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("Caption")});
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("caption")).toString(), QStringLiteral("Changed"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Step"), 7).toLong(), 7);
}

TEST(UserControls, ResizeFollowsTheExtenderAndEventsReachTheHost)
{
    frmHost f;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.ucOne.calls.clear();
    f.ucOne.Move(120, 120, 2400, 900);
    EXPECT_EQ(f.ucOne.calls, QStringList{QStringLiteral("Resize")});
    EXPECT_DOUBLE_EQ(f.ucOne.picFace.Width(), 2400);
    f.ucOne.setTag(QStringLiteral("t"));
    EXPECT_EQ(f.ucOne.Extender().Tag(), QStringLiteral("t"));
    QTest::mouseClick(f.ucOne.picFace.widget(), Qt::LeftButton);
    EXPECT_EQ(f.events, QStringList{QStringLiteral("ucOne_Counted 1")});
    EXPECT_EQ(f.ActiveControl(), &f.ucOne); // the focus is in its picture box
}

TEST(UserControls, ValidateRunsBeforeFocusLeavesAndCanCancel)
{
    frmHost f;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    f.ucOne.picFace.SetFocus();
    f.txtEdit.setCausesValidation(false);
    f.txtEdit.SetFocus();
    EXPECT_TRUE(f.events.isEmpty()); // the text box does not validate
    f.ucOne.picFace.SetFocus();
    f.cancelValidate = 1;
    f.cmdGo.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.events, QStringList{QStringLiteral("ucOne_Validate")});
    EXPECT_EQ(f.ActiveControl(), &f.ucOne); // cancelled: the focus went back
}

TEST(UserControls, AsArrayElementAndAddedByCode)
{
    frmHost f;
    f.Load();
    f.ucMany.Load(1);
    EXPECT_EQ(f.ucMany(1).calls, (QStringList{"Initialize", "InitProperties", "Resize"}));
    EXPECT_EQ(f.ucMany(1).Index(), 1);
    Control &added = f.Controls().Add(QStringLiteral("test.ucCounter"), QStringLiteral("ucAdded"));
    auto &counter = dynamic_cast<ucCounter &>(added);
    EXPECT_EQ(counter.caption, QStringLiteral("ucAdded"));
    EXPECT_FALSE(added.Visible());
    f.Unload();
    f.Load();
    EXPECT_EQ(f.ucMany.Count(), 1);
}
