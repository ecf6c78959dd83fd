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

} // namespace
