#include <runtime/app.h>
#include <runtime/clipboard.h>
#include <runtime/colors.h>
#include <runtime/dispatch.h>
#include <runtime/settings.h>
#include <runtime/vberror.h>

#include "qtprinters.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QUuid>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// A settings application name of its own, removed after the test.
class Settings : public ::testing::Test {
protected:
    void TearDown() override
    {
        try {
            DeleteSetting(app, "Options");
        } catch (const VbError &) {
        }
    }
    const QString app = "TolvanTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(Settings, SaveGetAndDelete)
{
    EXPECT_EQ(GetSetting(app, "Options", "Path", "none"), "none");
    SaveSetting(app, "Options", "Path", "C:\\Tolvan\\lib.txt");
    SaveSetting(app, "Options", "Key/With\\Slashes", "1");
    SaveSetting(app, "Options\\Sub", "Deep", "2");
    EXPECT_EQ(GetSetting(app, "Options", "Path"), "C:\\Tolvan\\lib.txt");
    EXPECT_EQ(GetSetting(app, "options", "Key/With\\Slashes"), "1");
    EXPECT_EQ(GetSetting(app, "Options\\Sub", "Deep"), "2");
    const auto all = GetAllSettings(app, "Options");
    EXPECT_TRUE(all.contains(std::pair<QString, QString>("Key/With\\Slashes", "1")));
    DeleteSetting(app, "Options", "Path");
    EXPECT_EQ(GetSetting(app, "Options", "Path", "gone"), "gone");
    EXPECT_THROW(DeleteSetting(app, "Options", "Path"), VbError);
    EXPECT_THROW(DeleteSetting(app, "Nothing"), VbError);
}

TEST(Services, ClipboardCarriesUnicodeText)
{
    Clipboard::SetText(QStringLiteral("ab\u20AC\u0416"));
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("ab\u20AC\u0416"));
    {
        Clipboard::TextKeeper keeper;
        Clipboard::SetText("transfer");
        EXPECT_EQ(Clipboard::GetText(), "transfer");
    }
    EXPECT_EQ(Clipboard::GetText(), QStringLiteral("ab\u20AC\u0416"));
    Clipboard::Clear();
    EXPECT_EQ(Clipboard::GetText(), "");
}

TEST(Services, MousePointerHoldsOneState)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Screen::setMousePointer(vbHourglass);
    Screen::setMousePointer(vbHourglass);
    EXPECT_EQ(Screen::MousePointer(), vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::setMousePointer(vbIbeam);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    Screen::setMousePointer(vbDefault);
    EXPECT_EQ(Screen::MousePointer(), vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Services, AppAndTicks)
{
    EXPECT_EQ(App::Title(), "Tolvan");
    const QString old = App::Path();
    EXPECT_TRUE(old.endsWith('/'));
    App::setPath("/opt/tolvan\\data");
    EXPECT_EQ(App::Path(), "/opt/tolvan/data/");
    App::setPath(old);
    const auto before = GetTickCount();
    DoEvents();
    EXPECT_GE(GetTickCount() - before, 0u);
    EXPECT_LT(GetTickCount() - before, 10000u);
}

TEST(Services, ColoursAreVbLongs)
{
    EXPECT_EQ(RGB(255, 0, 0), 0xFF);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(RGB(300, 1, 2), 0x0201FF);
    EXPECT_THROW(RGB(-1, 0, 0), VbError);
    EXPECT_EQ(QBColor(4), 0x000080);
    EXPECT_EQ(QBColor(12), 0x0000FF);
    EXPECT_EQ(QBColor(15), 0xFFFFFF);
    EXPECT_THROW(QBColor(16), VbError);
    EXPECT_EQ(toQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(fromQColor(QColor(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(toQColor(vbWindowBackground), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(toQColor(long(qint32(vbButtonFace))),
              QGuiApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(isSystemColor(-2147483633L));
    EXPECT_FALSE(isSystemColor(0xFFFFFF));
}

TEST(Services, DispatchDefaultsRaise438)
{
    Dispatch object;
    try {
        object.getProperty("Caption");
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 438);
        EXPECT_EQ(e.description(), "Object doesn't support this property or method");
        EXPECT_STREQ(e.what(), "Object doesn't support this property or method");
    }
    EXPECT_THROW(object.call("Show", {}), VbError);
    EXPECT_THROW(Variant(1).toObject(), VbError);
    EXPECT_EQ(VbError(53).description(), "File not found");
    EXPECT_EQ(VbError(1234).description(), "Application-defined or object-defined error");
    EXPECT_EQ(VbError(5, "Custom").description(), "Custom");
}

} // namespace
