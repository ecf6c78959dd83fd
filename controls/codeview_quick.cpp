// Typed characters on the view (Enter, Escape, the blank and the quick
// search), the quick search list `lbx` over the lower part of the view, and
// the inline line editor `txtEdit` over its bottom row, which hands each
// changed line to the host through UpdateString.
#include "codeview_p.h"
#include "menuword.h"

#include <forms/keys.h>
#include <forms/twips.h>
#include <runtime/app.h>
#include <runtime/prompts.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <runtime/strings.h>

namespace controls {

namespace {

constexpr int twipsToPixels(int twips) { return (twips + 7) / 15; }

// A quick list entry: the line without markers and without an icon prefix.
QString entryText(const QString &plain)
{
    const QChar icon(markup::IconDelimiter);
    if (plain.startsWith(icon)) {
        const qsizetype second = plain.indexOf(icon, 1);
        if (second > 1)
            return plain.mid(second + 1);
    }
    return plain;
}

bool isDeclarationLine(const QString &upper)
{
    return upper.contains(QLatin1String(" DIM ")) || upper.startsWith(QLatin1String("DIM "))
        || upper.contains(QLatin1String("STATIC ")) || upper.contains(QLatin1String("PRIVATE "))
        || upper.contains(QLatin1String("PUBLIC "));
}

// Hands the events of the quick list and the editor to the view.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    EventHook(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

} // namespace

void CodeView::Impl::buildQuickWidgets()
{
    auto *events = new EventHook([this](QObject *watched, QEvent *event) {
        return watched == txtEdit ? editorEvent(event) : listEvent(watched, event);
    }, q);
    quickHook = events;
    lbx->installEventFilter(events);
    lbx->viewport()->installEventFilter(events);
    lbx->viewport()->setMouseTracking(true);
    txtEdit->installEventFilter(events);
    QObject::connect(lbx, &QListWidget::itemClicked, q, [this](QListWidgetItem *item) {
        quickClick = true;
        positionAt(item->data(Qt::UserRole).toInt());
        lbx->setFocus();
        quickClick = false;
    });
    QObject::connect(lbx, &QListWidget::currentItemChanged, q, [this](QListWidgetItem *item) {
        if (item && std::exchange(quickKeys, false))
            positionAt(item->data(Qt::UserRole).toInt());
    });
    QObject::connect(lbx, &QListWidget::itemDoubleClicked, q, [this] {
        pic->setFocus();
        lbx->hide();
    });
}

// Losing the focus writes a changed line as Enter does; only Escape drops
// the typed text. While a pop-up menu is open the editor stays.
bool CodeView::Impl::editorEvent(QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            commitEdit();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            editorMove(key == Qt::Key_Down);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            editorConfirm();
            return true;
        }
        if (key == Qt::Key_Escape) {
            editLine = 0;
            pic->setFocus();
            closeEditor();
            return true;
        }
    }
    return false;
}

// Enter, Escape and a double click hide the list; a focus loss does too,
// unless it comes from a click on the list itself.
bool CodeView::Impl::listEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            pic->setFocus();
            lbx->hide();
            return true;
        }
        quickKeys = true;   // the row a key moves to is chosen
        return false;
    }
    case QEvent::FocusOut:
        if (watched == lbx) {
            quickKeys = false;
            if (!std::exchange(quickClick, false) && lbx->isVisible())
                lbx->hide();
        }
        return false;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        Q_EMIT q->MouseMove(forms::vbButton(mouse->buttons()), forms::vbShift(mouse->modifiers()),
                            float(mouse->position().x() * forms::TwipsPerPixel),
                            float(mouse->position().y() * forms::TwipsPerPixel));
        return false;
    }
    default:
        return false;
    }
}

void CodeView::Impl::keyPress(int keyAscii)
{
    if (loading || (keyAscii >= 1 && keyAscii <= 9))
        return;
    // Escape leaves an empty view too (a map tree cleared for its build).
    if (keyAscii == 27) {
        if (vars->NoEsc)
            return;
        try {
            if (hideHost)
                hideHost();
            else
                q->window()->hide();
        } catch (const std::exception &) {
        }
        Q_EMIT q->EscapeClicked();
        return;
    }
    if (doc.lines().isEmpty())
        return;
    if (keyAscii == 32) {
        const bool headings = vars->bTitle == 2
            || (lbx->count() == 0 && (doc.mode() == DisplayMode::Sql || doc.mode() == DisplayMode::Grid));
        if (headings)
            quickSearch(QStringLiteral("::"), false);
        else if (lbx->count() > 0)
            quickView();
        else
            quickSearch(QString(), true);
        return;
    }
    if (keyAscii == 13) {
        Q_EMIT q->DblClick();
        return;
    }
    const QString answer = vb::InputBoxTypedAhead(QStringLiteral("Type SubString for Quick Search"),
                                                  QString(), QString(QChar(keyAscii)));
    if (!answer.isEmpty())
        quickSearch(vb::UCase(answer), false);
}

// The pass: substring hits (for "::" only at the line's start) or, in
// variable mode, declaration lines; hidden lines are skipped. The substring
// comes upper-cased and is matched against the stored text in any case.
void CodeView::Impl::quickSearch(const QString &substring, bool variables)
{
    const LineStore &lines = doc.lines();
    const bool headings = substring == QLatin1String("::");
    bool found = false;
    for (int j = 1; j <= lines.count(); ++j) {
        if (lines.isHidden(j))
            continue;
        const QString &stored = lines.text(j);
        // A cut line is searched whole and listed as drawn.
        const QString searched = lines.isCut(j) && !variables ? lines.wholeText(j) : stored;
        const qsizetype at = variables ? -1 : searched.indexOf(substring, 0, Qt::CaseInsensitive);
        const bool hit = variables ? isDeclarationLine(vb::UCase(stored)) : at >= 0 && (!headings || at <= 1);
        if (!hit)
            continue;
        if (!found && !variables)
            lbx->clear();
        found = true;
        auto *item = new QListWidgetItem(entryText(lines.shownText(j)));
        item->setData(Qt::UserRole, j);
        lbx->addItem(item);
    }
    if (!variables && !found && !headings)
        lbx->clear();
    previous = pos.current;
    placeQuickList();
    lbx->show();
    lbx->setFocus();
}

void CodeView::Impl::quickView()
{
    if (lbx->count() < 1)
        return;
    placeQuickList();
    lbx->show();
    lbx->setFocus();
}

// Over the drawing surface only, so that both scroll bars stay usable.
void CodeView::Impl::placeQuickList()
{
    const int k = page / 2 + 1;
    const int left = metrics.gutterWidth + twipsToPixels(20);
    const int top = k * metrics.rowHeight;
    lbx->setGeometry(left, top, std::max(pic->width() - metrics.gutterWidth - twipsToPixels(30), 0),
                     std::max(pic->height() - top, 0));
}

// A line drawn cut is not edited here: the editor would hold only its start.
bool CodeView::Impl::refuseCutLine(int line)
{
    if (!doc.lines().isCut(line))
        return false;
    vb::MsgBox(QStringLiteral("This line is too long to edit here; it is kept as it is."), vb::vbOKOnly,
               vb::App::Title());
    return true;
}

void CodeView::Impl::openEditor()
{
    if (pos.current < 1)
        return;
    commitEdit();
    if (refuseCutLine(pos.current))
        return;
    editLine = pos.current;
    txtEdit->setText(doc.lines().plainText(pos.current));
    const int hsHeight = hs->isVisibleTo(q) ? hs->height() : 0;
    const int top = (page - 1) * metrics.rowHeight - hsHeight - twipsToPixels(20);
    txtEdit->setGeometry(metrics.gutterWidth + twipsToPixels(20), std::max(top, 0),
                         std::max(pic->width() - metrics.gutterWidth - twipsToPixels(30), 0),
                         std::max(q->height() - (page - 1) * metrics.rowHeight, 0));
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
}

// Up or Down commits a changed line first, then moves and edits the next one.
// While the host writes it (and perhaps shows a box, which takes the focus),
// no edit is open, so the focus loss writes nothing a second time.
void CodeView::Impl::editorMove(bool down)
{
    writeEditedLine(std::exchange(editLine, 0), txtEdit->text());
    down ? moveDown() : moveUp();
    if (txtEdit->isVisible() && doc.lines().isCut(pos.current)) {
        closeEditor();
        pic->setFocus();
        refuseCutLine(pos.current);
    } else if (txtEdit->isVisible()) {
        editLine = pos.current;
        txtEdit->setText(doc.lines().plainText(pos.current));
    }
    if (down && pos.current - pos.top >= page)
        scrollDownOne();
}

void CodeView::Impl::editorConfirm()
{
    pic->setFocus();
    commitEdit();
}

// Closes the editor; a changed line goes to the host as Enter sends it.
void CodeView::Impl::commitEdit()
{
    const int line = std::exchange(editLine, 0);
    const QString text = txtEdit->text();
    closeEditor();
    writeEditedLine(line, text);
}

void CodeView::Impl::writeEditedLine(int line, const QString &text)
{
    if (line >= 1 && line <= doc.lines().count() && text != doc.lines().plainText(line))
        raiseUpdateString(line, text);
}

void CodeView::Impl::closeEditor()
{
    txtEdit->clear();
    txtEdit->hide();
}

void CodeView::Impl::raiseUpdateString(int line, const QString &text)
{
    Q_EMIT q->UpdateString(line, text);
}

} // namespace controls
