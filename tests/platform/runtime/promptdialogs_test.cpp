// The real dialogs behind MsgBox and InputBox, driven on the offscreen platform.
#include <runtime/prompts.h>

#include "qtprinters.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Runs act on the modal dialog once it shows (the prompt call blocks until
// it closes); lives as long as the statement that shows the dialog.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget *)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                m_timer.stop();
                m_act(modal);
            }
        });
        m_timer.start(5);
    }

private:
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
};

TEST(PromptDialogs, MessageBoxShowsButtonsTitleAndDefault)
{
    QString title, text, defaultText;
    int buttons = 0;
    WhenModal driver([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->defaultButton()->click();
    });
    const int answer = MsgBox("Save changes?", vbYesNoCancel + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(title, "Tolvan");
    EXPECT_EQ(text, "Save changes?");
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(defaultText.remove('&'), "No");
}

TEST(PromptDialogs, ButtonsCanSayWhatTheyDo)
{
    QStringList shown;
    WhenModal driver([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        QAbstractButton *overwrite = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            shown << button->text();
            if (button->text() == "&Overwrite")
                overwrite = button;
        }
        ASSERT_NE(overwrite, nullptr);
        overwrite->click();
    });
    EXPECT_EQ(MsgBoxWithCaptions("Changed on disk.", vbOKCancel, {"&Overwrite", "Cancel"}), vbOK);
    shown.sort();
    EXPECT_EQ(shown, QStringList({"&Overwrite", "Cancel"}));
}

TEST(PromptDialogs, EscapeCancelsWhereVbAllowsIt)
{
    WhenModal driver([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("Go on?", vbOKCancel, "Check"), vbCancel);
    WhenModal again([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("Done."), vbOK);
}

TEST(PromptDialogs, InputBoxReturnsTextOrEmptyOnCancel)
{
    WhenModal driver([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Rename");
        EXPECT_EQ(dialog->textValue(), "old");
        dialog->setTextValue("new name");
        dialog->accept();
    });
    EXPECT_EQ(InputBox("Name:", "Rename", "old"), "new name");
    WhenModal again([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(InputBox("Name:", {}, "old"), "");
}

// The window manager cuts a title wider than its box ("Prope...edures"):
// the box is as wide as its title with room for the title bar's buttons.
TEST(PromptDialogs, InputBoxShowsItsWholeTitle)
{
    struct Case {
        QString title;
        QString prompt;
        QString label;
    };
    const Case cases[] = {
        {"Property procedures", "Name of the property:", "Name of the property:"},
        {"Save result", "Input FileName without path for Saving\r\nor Global_common_variable+FileName",
         "Input FileName without path for Saving\nor Global_common_variable+FileName"},
        {"A title much longer than any prompt of the wizards", "Name:", "Name:"},
    };
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        int width = 0;
        QString label;
        WhenModal driver([&](QWidget *w) {
            width = w->width();
            label = qobject_cast<QInputDialog *>(w)->labelText();
            qobject_cast<QDialog *>(w)->reject();
        });
        InputBox(c.prompt, c.title, "Caption");
        EXPECT_GE(width, titleFont.horizontalAdvance(c.title) + 100);
        EXPECT_GE(width, 360);
        EXPECT_EQ(label, c.label) << "the prompt's lines, without a stray CR";
    }
}

// A message box is as wide as its title with the title bar's buttons, also
// when its text is short (the script error box was 188 pixels wide and
// showed "Ruzu... idaze"), and never wider than the screen.
TEST(PromptDialogs, MessageBoxShowsItsWholeTitle)
{
    struct Case {
        QString title;
        QString text;
    };
    const Case cases[] = {
        {"Ruzuzi Didaze", "Label X not found\r\n"},
        {"A title much longer than any message of the wizards", "Done."},
        {QString(400, u'W'), "A title wider than the screen."},
    };
    const QFontMetrics titleFont(QApplication::font("QMdiSubWindowTitleBar"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.left(60).toStdString());
        int width = 0;
        int screenWidth = 0;
        WhenModal driver([&](QWidget *w) {
            width = w->width();
            screenWidth = w->screen()->availableGeometry().width();
            qobject_cast<QMessageBox *>(w)->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(MsgBox(c.text, vbOKCancel, c.title), vbCancel);
        // The title bar's icon and three buttons take about 130 pixels.
        EXPECT_GE(width, std::min(titleFont.horizontalAdvance(c.title) + 130, screenWidth - 40));
        EXPECT_LE(width, screenWidth);
    }
}

} // namespace
