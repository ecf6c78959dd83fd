#include "promptdialogs.h"
#include "unattended.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <array>
#include <vector>

namespace vb {

namespace {

constexpr int TitleBarButtons = 130; // icon and close button of a title bar, in pixels
constexpr int MinimumInputWidth = 360;

struct ButtonSet {
    std::array<int, 3> results;     // VB results in the box's order, 0 = none
    int escapeResult;               // 0: Esc does nothing
};

// Indexed by the buttons value (0..5).
constexpr ButtonSet kButtonSets[] = {
    {{vbOK, 0, 0}, vbOK},
    {{vbOK, vbCancel, 0}, vbCancel},
    {{vbAbort, vbRetry, vbIgnore}, 0},
    {{vbYes, vbNo, vbCancel}, vbCancel},
    {{vbYes, vbNo, 0}, 0},
    {{vbRetry, vbCancel, 0}, vbCancel},
};

QMessageBox::StandardButton standardButton(int result)
{
    switch (result) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon icon(int buttons)
{
    switch (buttons & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The window manager cuts a title wider than its window ("Ruzu... idaze"): the
// width that shows the whole title with the title bar's icon and buttons.
int titleFitWidth(const QString &title)
{
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    return metrics.horizontalAdvance(title) * 6 / 5 + TitleBarButtons;
}

int screenWidth(const QWidget &box)
{
    return (box.screen() ? box.screen()->availableGeometry() : QRect(0, 0, 1600, 1000)).width();
}

// A message box sizes itself to its text: a spacer row as wide as the title
// (within the screen) keeps it from being narrower.
void widenForTitle(QMessageBox &box, const QString &title)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = std::min(titleFitWidth(title), screenWidth(box) - 40) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, width), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

const ButtonSet &buttonSet(int buttons)
{
    const int index = buttons & 0x7;
    return kButtonSets[index < 6 ? index : 0];
}

} // namespace

bool noScreenForBoxes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")
        || !QGuiApplication::primaryScreen();
}

int showMessageDialog(const Prompt &prompt)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return vbCancel;
    QMessageBox box(icon(prompt.buttons), prompt.title, prompt.text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const ButtonSet &set = buttonSet(prompt.buttons);
    std::vector<std::pair<QAbstractButton *, int>> made;
    for (int result : set.results) {
        if (result == 0)
            continue;
        QAbstractButton *button = box.addButton(standardButton(result));
        if (made.size() < std::size_t(prompt.captions.size()))
            button->setText(prompt.captions[qsizetype(made.size())]);
        made.emplace_back(button, result);
    }
    const std::size_t defaultIndex = std::size_t((prompt.buttons >> 8) & 0x3);
    if (defaultIndex < made.size())
        box.setDefaultButton(qobject_cast<QPushButton *>(made[defaultIndex].first));
    if (set.escapeResult != 0)
        box.setEscapeButton(box.button(standardButton(set.escapeResult)));
    widenForTitle(box, prompt.title);
    box.exec();
    for (const auto &[button, result] : made) {
        if (box.clickedButton() == button)
            return result;
    }
    return set.escapeResult != 0 ? set.escapeResult : set.results[0];
}

void prepareInputDialog(QInputDialog &box, const Prompt &prompt)
{
    box.setWindowTitle(prompt.title);
    QString text = prompt.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    box.setLabelText(text);
    box.setTextValue(prompt.defaultText);
    // As wide as its title, its prompt and its text, and never narrower than
    // an input box of the VB run-time.
    const int textWidth = box.fontMetrics().horizontalAdvance(prompt.defaultText) + 60;
    const QSize hint = box.sizeHint();
    box.resize(std::min({std::max({hint.width(), titleFitWidth(prompt.title), textWidth, MinimumInputWidth}),
                         screenWidth(box) - 40}),
               hint.height());
}

QString showInputDialog(const Prompt &prompt)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    QInputDialog box(QApplication::activeWindow());
    prepareInputDialog(box, prompt);
    if (prompt.typedAhead) {
        // Once shown, the typed text is not selected and the caret follows it.
        QTimer::singleShot(0, &box, [&box] {
            if (auto *edit = box.findChild<QLineEdit *>()) {
                edit->deselect();
                edit->end(false);
            }
        });
    }
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

} // namespace vb
