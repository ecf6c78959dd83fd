// The code tools' windows on the sample project (or the project named by
// TOLVAN_TOOLS_PROJECT): every visible control inside the window, none over another, every
// caption fitting its control. With TOLVAN_TOOLS_SHOTS naming a folder, each state is
// also written there as a PNG to look at.
#include "dialogdriver.h"

#include <tools/frmedit.h>
#include <tools/frmpaste.h>

#include <vbide/projectfiles.h>
#include <vbide/vbcomponent.h>
#include <vbide/vbe.h>
#include <vbide/vbproject.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace toolstest;

namespace {

QString projectFile()
{
    const QByteArray given = qgetenv("TOLVAN_TOOLS_PROJECT");
    return given.isEmpty() ? QStringLiteral(TOLVAN_SOURCE_DIR "/examples/Sample/Sample.vbp") : QString::fromLocal8Bit(given);
}

QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

// Checks the layout of the window as shown and writes it as a PNG when asked to.
void inspect(forms::Form &form, const QString &name)
{
    QWidget *window = form.window();
    ASSERT_TRUE(window);
    std::vector<forms::Control *> shown;
    for (forms::Control *c : form.Controls())
        if (c->widget() && c->widget()->isVisible())
            shown.push_back(c);
    const QRect client = form.clientWidget()->rect();
    for (forms::Control *c : shown) {
        const QRect r = c->widget()->geometry();
        EXPECT_TRUE(client.contains(r)) << name.toStdString() << ": " << c->Name().toStdString() << " leaves the window";
        const QString text = textOf(c->widget());
        const int room = r.width() - (qobject_cast<QPushButton *>(c->widget()) ? 8 : 0);
        EXPECT_LE(c->widget()->fontMetrics().horizontalAdvance(QString(text).remove(u'&')), room)
            << name.toStdString() << ": the caption of " << c->Name().toStdString() << " is clipped";
        for (forms::Control *other : shown) {
            if (other != c && other->widget()->parentWidget() == c->widget()->parentWidget()) {
                EXPECT_FALSE(r.intersects(other->widget()->geometry()))
                    << name.toStdString() << ": " << c->Name().toStdString() << " covers " << other->Name().toStdString();
            }
        }
    }
    const QByteArray folder = qgetenv("TOLVAN_TOOLS_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        window->grab().save(QString::fromLocal8Bit(folder) + u'/' + name + QLatin1String(".png"));
    }
}

class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vbide::loadProjectOrGroup(vbe, projectFile()));
        for (int i = 1; i <= project().VBComponents().Count(); ++i) {
            vbide::VBComponent *c = project().VBComponents().Item(i);
            if (c->Designer() && !c->Designer()->allControls().empty()) {
                (source ? target : source) = c;
                if (target)
                    break;
            }
        }
        ASSERT_TRUE(source && target) << "the project needs two designers with controls";
    }
    vbide::VBProject &project() { return *vbe.ActiveVBProject(); }

    vbide::VBE vbe;
    vbide::VBComponent *source = nullptr;
    vbide::VBComponent *target = nullptr;
};

} // namespace

TEST_F(ToolWindows, CopyDialog)
{
    tools::frmEdit f;
    f.txtName.setText(source->Name());
    whileShown(f, [&] { f.Display(source); }, [&] {
        inspect(f, "copy-listed");
        clickRow(f.lstComp, f.lstComp.ListCount() - 1);
        click(f.cmdAdd);
        inspect(f, "copy-properties");
        clickRow(f.lstComp, 0);
        click(f.cmdAdd);
        clickRow(f.lstAdd, f.lstAdd.ListCount() - 1);
        inspect(f, "copy-orphans");
        for (int i = 1; i < f.lstComp.ListCount() && f.lstAdd.ListCount() < 3; ++i) {
            clickRow(f.lstComp, i);
            click(f.CmdEvent);
        }
        inspect(f, "copy-events");
        EXPECT_TRUE(rowsFit(f.lstComp));
        EXPECT_TRUE(rowsFit(f.lstAdd));
        click(f.cmdClr);
        inspect(f, "copy-cleared");
        click(f.CancelButton);
    });
    f.Unload();
}

TEST_F(ToolWindows, PasteDialog)
{
    // Copy a control and the events of another from the source, then paste on the target.
    tools::frmEdit edit;
    edit.txtName.setText(source->Name());
    QString record;
    whileShown(edit, [&] { edit.Display(source); }, [&] {
        for (int i = edit.lstComp.ListCount() - 1; i >= 1 && edit.lstAdd.ListCount() < 4; --i) {
            clickRow(edit.lstComp, i);
            click(edit.cmdAdd);
            click(edit.CmdEvent);
        }
        click(edit.OKButton);
    });
    record = edit.strResult;
    edit.Unload();
    ASSERT_GE(record.size(), 2);

    tools::frmPaste f;
    f.txtName.setText(target->Name());
    whileShown(f, [&] { f.Display(target, record); }, [&] {
        inspect(f, "paste-record");
        clickRow(f.lstAdd, 0);
        if (f.lstView.ListCount() > 0)
            clickRow(f.lstView, 0);
        inspect(f, "paste-choice");
        click(f.CancelButton);
    });
    f.Unload();

    tools::frmPaste menus;
    menus.txtName.setText(target->Name());
    whileShown(menus, [&] { menus.Display(target, "MENU{\r\n&Tools,mnuTools\r\n&Options,mnuTools.mnuOptions\r\n}"); },
               [&] {
                   inspect(menus, "paste-menu");
                   click(menus.CancelButton);
               });
    menus.Unload();
}
