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

// Runs act on the modal dialog once it shows (the prompt call blocks until then).
void whenModal(std::function<void(QWidget *)> act)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
        if (QWidget *modal = QApplication::activeModalWidget())
            act(modal);
        else
            QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

TEST(PromptDialogs, MessageBoxShowsButtonsTitleAndDefault)
{
    QString title, text, defaultText;
    int buttons = 0;
    whenModal([&](QWidget *w) {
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
    whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("Go on?", vbOKCancel, "Check"), vbCancel);
    whenModal([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox("Done."), vbOK);
}

TEST(PromptDialogs, InputBoxReturnsTextOrEmptyOnCancel)
{
    whenModal([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Rename");
        EXPECT_EQ(dialog->textValue(), "old");
        dialog->setTextValue("new name");
        dialog->accept();
    });
    EXPECT_EQ(InputBox("Name:", "Rename", "old"), "new name");
    whenModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(InputBox("Name:", {}, "old"), "");
}

} // namespace
