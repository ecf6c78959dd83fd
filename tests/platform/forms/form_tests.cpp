// The form life cycle: loading on first use, Unload keeping fields, modal loops, geometry.

#include <forms/forms.h>

#include <runtime/app.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

class frmLife : public Form {
public:
    frmLife() : Form(QStringLiteral("frmLife")) {}
    QString sField;
    int loads = 0;
    int unloads = 0;
    int activations = 0;
    int firstActivations = 0;
    int resizes = 0;
    int cancelQuery = 0;
    int lastUnloadMode = -1;
    TextBox txtName{this, QStringLiteral("txtName")};
    CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    int okClicks = 0;

protected:
    void build() override
    {
        Move(0, 0, 4800, 3600);
        setCaption(QStringLiteral("Life"));
        txtName.Move(120, 120, 2000, 300);
        txtName.setText(QStringLiteral("design"));
        cmdOK.Move(120, 600, 1200, 375);
        cmdOK.setCaption(QStringLiteral("OK"));
        cmdOK.setDefault(true);
        cmdOK.onClick = [this] { ++okClicks; };
    }
    void Form_Load() override { ++loads; }
    void Form_Activate() override
    {
        ++activations;
        firstActivations += isFirstActivation() ? 1 : 0;
    }
    void Form_Resize() override { ++resizes; }
    void Form_QueryUnload(int &Cancel, int UnloadMode) override
    {
        lastUnloadMode = UnloadMode;
        Cancel = cancelQuery;
    }
    void Form_Unload(int &) override { ++unloads; }
    void Form_MouseDown(int Button, int Shift, double X, double Y) override
    {
        mouse = QStringLiteral("%1 %2 %3 %4").arg(Button).arg(Shift).arg(X).arg(Y);
    }
    void Form_KeyPress(int &KeyAscii) override { keys += QChar(KeyAscii); }

public:
    QString mouse;
    QString keys;
};

} // namespace

TEST(FormLife, UseOfAControlLoadsTheForm)
{
    frmLife f;
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.txtName.Text(), QStringLiteral("design"));
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.loads, 1);
    EXPECT_FALSE(f.Visible());
}

TEST(FormLife, UnloadKeepsFieldsAndRebuildsControls)
{
    frmLife f;
    f.sField = QStringLiteral("kept");
    f.Show();
    f.txtName.setText(QStringLiteral("typed"));
    f.txtName.setTag(QStringLiteral("tag"));
    EXPECT_TRUE(f.Unload());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_EQ(f.lastUnloadMode, vbFormCode);
    EXPECT_EQ(f.sField, QStringLiteral("kept"));
    EXPECT_EQ(f.txtName.Text(), QStringLiteral("design"));
    EXPECT_EQ(f.txtName.Tag(), QString());
    EXPECT_EQ(f.loads, 2);
}

TEST(FormLife, QueryUnloadCancelKeepsTheFormLoaded)
{
    frmLife f;
    f.Show();
    f.cancelQuery = 1;
    EXPECT_FALSE(f.Unload());
    EXPECT_TRUE(f.isLoaded());
    f.window()->close(); // the window's close box
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.lastUnloadMode, vbFormControlMenu);
    f.cancelQuery = 0;
    f.window()->close();
    EXPECT_FALSE(f.isLoaded());
}

TEST(FormLife, GeometryIsInTwipsWithAFixedFrame)
{
    frmLife f;
    f.Move(300, 450, 6000, 4500);
    EXPECT_DOUBLE_EQ(f.Width(), 6000);
    EXPECT_DOUBLE_EQ(f.Height(), 4500);
    EXPECT_DOUBLE_EQ(f.ScaleWidth(), 6000 - FormFrameWidth);
    EXPECT_DOUBLE_EQ(f.ScaleHeight(), 4500 - FormFrameHeight);
    EXPECT_DOUBLE_EQ(f.txtName.Left(), 120);
    EXPECT_DOUBLE_EQ(f.txtName.Width(), 1995); // whole pixels, as VB rounds
    f.Move(0, 0, 10, 10); // below the minimum: no error
    EXPECT_GE(f.ScaleWidth(), 0);
}

TEST(FormLife, ActivateTellsTheFirstActivation)
{
    frmLife f;
    f.Show();
    QApplication::processEvents();
    EXPECT_GE(f.activations, 1);
    EXPECT_EQ(f.firstActivations, 1);
}

TEST(FormLife, ModalShowEndsOnHide)
{
    frmLife f;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = f.isModal();
        f.Hide();
    });
    f.Show(vbModal);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(f.isModal());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_FALSE(f.Visible());
}

TEST(FormLife, ModalShowEndsOnUnloadFromAHandler)
{
    frmLife f;
    f.Load();
    f.cmdOK.onClick = [&] { f.Unload(); };
    QTimer::singleShot(0, [&] { QTest::mouseClick(f.cmdOK.widget(), Qt::LeftButton); });
    f.Show(vbModal);
    EXPECT_FALSE(f.isLoaded());
    QApplication::processEvents(); // the deferred deletion of the window
}

TEST(FormLife, EnterClicksTheDefaultButton)
{
    frmLife f;
    f.Show();
    f.txtName.SetFocus();
    QTest::keyClick(f.txtName.widget(), Qt::Key_Return);
    EXPECT_EQ(f.okClicks, 1);
}

TEST(FormLife, ResizeRunsOnMinimiseAndRestore)
{
    frmLife f;
    f.Show();
    QApplication::processEvents();
    const int before = f.resizes;
    f.setWindowState(vbMinimized);
    EXPECT_EQ(f.WindowState(), vbMinimized);
    f.setWindowState(vbNormal);
    EXPECT_EQ(f.WindowState(), vbNormal);
    EXPECT_GE(f.resizes, before + 2);
}

TEST(FormLife, FormMouseAndKeysInTwips)
{
    frmLife f;
    f.Show();
    QTest::mousePress(f.window(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 100));
    EXPECT_EQ(f.mouse, QStringLiteral("1 1 3000 1500"));
    f.window()->setFocus();
    QTest::keyClicks(f.window(), QStringLiteral("ab"));
    EXPECT_EQ(f.keys, QStringLiteral("ab"));
}

TEST(FormLife, LateBoundFormAndLabelAutoSize)
{
    frmLife f;
    f.setProperty(QStringLiteral("caption"), QStringLiteral("By name"));
    EXPECT_EQ(f.Caption(), QStringLiteral("By name"));
    Label &added = static_cast<Label &>(f.Controls().Add(QStringLiteral("VB.Label"), QStringLiteral("lblAuto")));
    added.setAutoSize(true);
    added.setCaption(QStringLiteral("A rather long caption"));
    EXPECT_NEAR(added.Width(), f.TextWidth(QStringLiteral("A rather long caption")), 120);
    const vb::Variant ctl = f.getProperty(QStringLiteral("txtName"));
    EXPECT_EQ(ctl.toObject()->getProperty(QStringLiteral("Text")).toString(), QStringLiteral("design"));
}

TEST(FormLife, TabOrderFollowsTabIndexAndFixedBordersKeepTheSize)
{
    frmLife f;
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    EXPECT_LT(f.txtName.TabIndex(), f.cmdOK.TabIndex());
    f.txtName.SetFocus();
    QTest::keyClick(f.txtName.widget(), Qt::Key_Tab);
    EXPECT_EQ(f.ActiveControl(), &f.cmdOK);
    f.txtName.setTabIndex(5);
    f.cmdOK.SetFocus();
    QTest::keyClick(f.cmdOK.widget(), Qt::Key_Tab);
    EXPECT_EQ(f.ActiveControl(), &f.txtName);

    f.setBorderStyle(3);
    EXPECT_EQ(f.window()->minimumSize(), f.window()->maximumSize());
    f.Move(0, 0, 3000, 2400);
    EXPECT_DOUBLE_EQ(f.Width(), 3000);
    EXPECT_EQ(f.window()->minimumSize(), f.window()->maximumSize());
}

namespace {

class frmDrawn : public Form {
public:
    frmDrawn() : Form(QStringLiteral("frmDrawn")) {}
    int paints = 0;

protected:
    void build() override
    {
        Move(0, 0, 3000 + FormFrameWidth, 2250 + FormFrameHeight);
        setBackColor(0xFFFFFF);
    }
    void Form_Paint() override
    {
        ++paints;
        Line(0, 0, 600, 600, 0x0000FF, LineStyle::BoxFill);
    }
};

} // namespace

TEST(FormLife, FormDrawingShowsOnTheClientAreaAndPaintRuns)
{
    frmDrawn f;
    f.Show();
    f.setCurrentX(900);
    f.Print(QStringLiteral("Hello"));
    EXPECT_DOUBLE_EQ(f.CurrentY(), f.TextHeight());
    QWidget *client = f.clientWidget();
    const QImage grab = client->grab().toImage();
    EXPECT_GE(f.paints, 1);
    EXPECT_EQ(grab.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(grab.pixelColor(100, 140), QColor(Qt::white));
    EXPECT_GT(f.TextWidth(QStringLiteral("Hello")), 0);
}

TEST(FormLife, UnloadInFormLoadLeavesTheFormUnloaded)
{
    struct frmQuit : Form {
        frmQuit() : Form(QStringLiteral("frmQuit")) {}
        void Form_Load() override { Unload(); }
    } f;
    f.Show();
    EXPECT_FALSE(f.isLoaded());
    QApplication::processEvents();
}

// Forms shown modeless belong to the IDE's main window: they stay above it without
// blocking it, and let go of it while minimised.
TEST(FormOwner, ModelessFormsBelongToTheMainWindowWithoutBlockingIt)
{
    QMainWindow main;
    auto *button = new QPushButton(QStringLiteral("IDE"));
    main.setCentralWidget(button);
    int ideClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++ideClicks; });
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    vb::App::setMainWindow(&main);
    struct Release {
        ~Release() { vb::App::setMainWindow(nullptr); }
    } release;

    frmLife f;
    f.Show();
    QWidget *w = f.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &main);
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->isVisible());
    // A dialog to the window manager, so that it is kept above its owner only.
    EXPECT_EQ(w->windowType(), Qt::Dialog);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), main.windowHandle());
    EXPECT_EQ(w->windowHandle()->modality(), Qt::NonModal);

    // The IDE still takes input.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ideClicks, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Minimised by code: a window of its own; restored: the main window's again.
    f.setWindowState(vbMinimized);
    QApplication::processEvents();
    EXPECT_EQ(f.WindowState(), vbMinimized);
    EXPECT_EQ(f.window()->parentWidget(), nullptr);
    EXPECT_EQ(f.window()->windowType(), Qt::Window);
    f.setWindowState(vbNormal);
    QApplication::processEvents();
    EXPECT_EQ(f.WindowState(), vbNormal);
    EXPECT_EQ(f.window()->parentWidget(), &main);
    EXPECT_TRUE(f.window()->isVisible());

    // A form shown modally is not made the main window's.
    frmLife modal;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(modal.window()->parentWidget(), nullptr);
        modal.Hide();
    });
    modal.Show(vbModal);

    // The main window going lets go of its windows, which stay open.
    vb::App::setMainWindow(nullptr);
    EXPECT_EQ(f.window()->parentWidget(), nullptr);
    EXPECT_TRUE(f.window()->isVisible());
    f.Unload();
}

namespace {

// A dialog as VB forms are laid out: a list above a row of buttons at the bottom right,
// all placed for a client area of `width` x `height` twips.
class frmWide : public Form {
public:
    frmWide(double width, double height, int borderStyle)
        : Form(QStringLiteral("frmWide")), m_width(width), m_height(height), m_border(borderStyle) {}
    ListBox lstItems{this, QStringLiteral("lstItems")};
    TextBox txtName{this, QStringLiteral("txtName")};
    CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};
    int resizes = 0;

protected:
    void build() override
    {
        setBorderStyle(m_border);
        Move(0, 0, m_width + FormFrameWidth, m_height + FormFrameHeight);
        lstItems.Move(120, 120, m_width - 240, m_height - 1200);
        txtName.Move(120, m_height - 960, 3000, 315);
        cmdOK.Move(m_width - 2760, m_height - 495, 1215, 375);
        cmdCancel.Move(m_width - 1335, m_height - 495, 1215, 375);
    }
    void Form_Resize() override { ++resizes; }

private:
    double m_width, m_height;
    int m_border;
};

} // namespace

// A window larger than the screen's free area, or placed partly beyond it, opens inside it;
// a fixed dialog's controls are narrowed and lowered with it, each button whole and apart.
TEST(FormLife, AWindowLargerThanTheScreenOpensWithinIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const double screenWidth = toTwips(area.width());
    const double screenHeight = toTwips(area.height());
    struct Case {
        const char *what;
        double width, height;
        int border;
        double left;
    };
    const Case cases[] = {
        {"a fixed dialog wider than the screen", screenWidth * 1.2, 4000, 3, 0},
        {"a fixed dialog taller than the screen", 6000, screenHeight * 1.2, 3, 0},
        {"a sizable window larger both ways", screenWidth * 1.3, screenHeight * 1.3, 2, 0},
        {"a small dialog placed partly beyond the right edge", 4000, 3000, 3, screenWidth - 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmWide f(c.width, c.height, c.border);
        f.Load();
        f.Move(c.left, 0);
        f.Show();
        QApplication::processEvents();
        const QRect frame = f.window()->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        if (c.border == 2) {
            EXPECT_GT(f.resizes, 0) << "a sizable window lays itself out";
            continue;
        }
        const QRect client(QPoint(0, 0), f.clientWidget()->size());
        for (Control *button : {static_cast<Control *>(&f.cmdOK), static_cast<Control *>(&f.cmdCancel), static_cast<Control *>(&f.txtName)})
            EXPECT_TRUE(client.contains(button->widget()->geometry())) << button->Name().toStdString();
        EXPECT_LE(f.cmdOK.Left() + f.cmdOK.Width(), f.cmdCancel.Left()) << "the buttons stay apart";
        EXPECT_LE(f.lstItems.Top() + f.lstItems.Height(), f.txtName.Top()) << "the list gave up its height";
        EXPECT_NEAR(f.cmdOK.Height(), 375, 15) << "a button keeps its height";
        f.Unload();
    }
}

// A control added at run time comes last in the tab order; setTabOrder puts
// the controls given first, and the window then opens on the first of them.
TEST(FormLife, TabOrderOfAddedControlsAndSetTabOrder)
{
    const auto controlStops = [](Form &form, int n) {
        QList<QWidget *> seen;
        for (int i = 0; i < n; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            if (seen.contains(w))
                break;
            if (w != form.window())
                seen << w;
        }
        return seen;
    };
    frmLife f;
    f.Load();
    Control &added = f.Controls().Add(QStringLiteral("VB.TextBox"), QStringLiteral("txtAdded"));
    added.Move(120, 1200, 2000, 300);
    added.setVisible(true);
    EXPECT_GT(added.TabIndex(), f.cmdOK.TabIndex());
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    EXPECT_EQ(QApplication::focusWidget(), f.txtName.widget());
    EXPECT_EQ(controlStops(f, 10), (QList<QWidget *>{f.cmdOK.widget(), added.widget(), f.txtName.widget()}));
    f.Unload();

    f.Load();
    Control &again = f.Controls().Add(QStringLiteral("VB.TextBox"), QStringLiteral("txtAdded"));
    again.setVisible(true);
    f.setTabOrder({&again, &f.cmdOK});
    EXPECT_LT(again.TabIndex(), f.cmdOK.TabIndex());
    EXPECT_LT(f.cmdOK.TabIndex(), f.txtName.TabIndex());
    f.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
    EXPECT_EQ(QApplication::focusWidget(), again.widget());
    EXPECT_EQ(controlStops(f, 10), (QList<QWidget *>{f.cmdOK.widget(), f.txtName.widget(), again.widget()}));
    f.Unload();
}
