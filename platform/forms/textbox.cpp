#include <forms/controls.h>

#include "eventrelay_p.h"
#include "flagguard_p.h"
#include "properties_p.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace forms {

namespace {

// VB's multi-line text separates lines with CR LF; the editor with LF.
QString toEditorText(const QString &vbText)
{
    QString text = vbText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString fromEditorText(const QString &editorText)
{
    QString text = editorText;
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Editor positions count a line break once, VB's twice.
int toVbPosition(const QString &editorText, int pos)
{
    return pos + int(QStringView(editorText).left(pos).count(QLatin1Char('\n')));
}

int toEditorPosition(const QString &editorText, int vbPos)
{
    int vb = 0;
    for (int i = 0; i < editorText.size(); ++i) {
        const int step = editorText.at(i) == QLatin1Char('\n') ? 2 : 1;
        if (vb + step > vbPos)
            return i;
        vb += step;
    }
    return int(editorText.size());
}

} // namespace

namespace {

// A single-line box is never lower than one line of its font, as in VB.
class OneLineEdit : public QLineEdit {
public:
    explicit OneLineEdit(QWidget *parent) : QLineEdit(parent) { keepOneLine(); }

protected:
    void changeEvent(QEvent *event) override
    {
        QLineEdit::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            keepOneLine();
    }

private:
    void keepOneLine() { setMinimumHeight(fontMetrics().height() + 4); }
};

} // namespace

QWidget *TextBox::createWidget(QWidget *parent)
{
    m_multiLine = false;
    m_scrollBars = 0;
    m_maxLength = 0;
    m_passwordChar.clear();
    m_alignment = 0;
    m_hideSelection = true;
    return buildEditor(parent);
}

QWidget *TextBox::buildEditor(QWidget *parent)
{
    auto changed = [this] {
        if (!m_settingText)
            runGuarded([this] { raise(onChange); });
    };
    if (!m_multiLine) {
        auto *edit = new OneLineEdit(parent);
        edit->setFrame(true);
        QObject::connect(edit, &QLineEdit::textChanged, edit, changed);
        return edit;
    }
    auto *edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, changed);
    return edit;
}

void TextBox::widgetCreated()
{
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
        relayEvents(edit->viewport());
}

QString TextBox::Text() const
{
    ensureLoaded();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        return line->text();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
        return fromEditorText(edit->toPlainText());
    return {};
}

void TextBox::setText(const QString &value)
{
    ensureLoaded();
    QString text = value;
    if (m_maxLength > 0 && !m_multiLine)
        text.truncate(m_maxLength);
    if (text == Text())
        return;
    {
        FlagGuard guard(m_settingText);
        if (auto *line = qobject_cast<QLineEdit *>(widget()))
            line->setText(text);
        else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
            edit->setPlainText(toEditorText(text));
    }
    raise(onChange);
}

void TextBox::setMultiLine(bool value)
{
    ensureLoaded();
    if (value == m_multiLine || !widget())
        return;
    const QString text = Text();
    m_multiLine = value;
    FlagGuard guard(m_settingText);
    replaceWidget(buildEditor(widget()->parentWidget()));
    widgetCreated();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        line->setText(text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
        edit->setPlainText(toEditorText(text));
    setScrollBars(m_scrollBars);
    setAlignment(m_alignment);
}

void TextBox::setScrollBars(int value)
{
    ensureLoaded();
    m_scrollBars = value;
    auto *edit = qobject_cast<QPlainTextEdit *>(widget());
    if (!edit)
        return;
    const bool horizontal = value == 1 || value == 3;
    const bool vertical = value == 2 || value == 3;
    edit->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TextBox::Locked() const
{
    ensureLoaded();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        return line->isReadOnly();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
        return edit->isReadOnly();
    return false;
}

void TextBox::setLocked(bool value)
{
    ensureLoaded();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        line->setReadOnly(value);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
        edit->setReadOnly(value);
}

void TextBox::setMaxLength(int value)
{
    ensureLoaded();
    m_maxLength = std::max(0, value);
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        line->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

void TextBox::setPasswordChar(const QString &value)
{
    ensureLoaded();
    m_passwordChar = value.left(1);
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        line->setEchoMode(m_passwordChar.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void TextBox::setAlignment(int value)
{
    ensureLoaded();
    m_alignment = value;
    const Qt::Alignment a = value == vbRightJustify ? Qt::AlignRight
                          : value == vbCenter       ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        line->setAlignment(a | Qt::AlignVCenter);
}

int TextBox::SelStart() const
{
    ensureLoaded();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget())) {
        const QTextCursor c = edit->textCursor();
        return toVbPosition(edit->toPlainText(), c.selectionStart());
    }
    return 0;
}

int TextBox::SelLength() const
{
    ensureLoaded();
    if (auto *line = qobject_cast<QLineEdit *>(widget()))
        return int(line->selectedText().size());
    if (auto *edit = qobject_cast<QPlainTextEdit *>(widget())) {
        const QTextCursor c = edit->textCursor();
        const QString text = edit->toPlainText();
        return toVbPosition(text, c.selectionEnd()) - toVbPosition(text, c.selectionStart());
    }
    return 0;
}

void TextBox::setSelStart(int value)
{
    ensureLoaded();
    if (value < 0)
        vb::raiseError(380);
    if (auto *line = qobject_cast<QLineEdit *>(widget())) {
        line->setCursorPosition(std::min(value, int(line->text().size())));
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget())) {
        QTextCursor c = edit->textCursor();
        c.setPosition(toEditorPosition(edit->toPlainText(), value));
        edit->setTextCursor(c);
    }
}

void TextBox::setSelLength(int value)
{
    ensureLoaded();
    if (value < 0)
        vb::raiseError(380);
    const int start = SelStart();
    if (auto *line = qobject_cast<QLineEdit *>(widget())) {
        line->setSelection(start, std::min(value, int(line->text().size()) - start));
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget())) {
        const QString text = edit->toPlainText();
        QTextCursor c = edit->textCursor();
        c.setPosition(toEditorPosition(text, start));
        c.setPosition(toEditorPosition(text, start + value), QTextCursor::KeepAnchor);
        edit->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    const int start = SelStart();
    return Text().mid(start, SelLength());
}

void TextBox::setSelText(const QString &value)
{
    ensureLoaded();
    const QString before = Text();
    {
        FlagGuard guard(m_settingText);
        if (auto *line = qobject_cast<QLineEdit *>(widget()))
            line->insert(value);
        else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget()))
            edit->insertPlainText(toEditorText(value));
    }
    if (Text() != before)
        raise(onChange);
}

const PropertyTable &TextBox::properties() const
{
    using vb::Variant;
    static const PropertyTable table{&controlProperties(), {
        prop<TextBox>("Text", [](TextBox &c) { return c.Text(); },
                      [](TextBox &c, const Variant &v) { c.setText(vb::CStr(v)); }),
        prop<TextBox>("MultiLine", [](TextBox &c) { return c.MultiLine(); },
                      [](TextBox &c, const Variant &v) { c.setMultiLine(vb::CBool(v)); }),
        prop<TextBox>("ScrollBars", [](TextBox &c) { return c.ScrollBars(); },
                      [](TextBox &c, const Variant &v) { c.setScrollBars(vb::CLng(v)); }),
        prop<TextBox>("Locked", [](TextBox &c) { return c.Locked(); },
                      [](TextBox &c, const Variant &v) { c.setLocked(vb::CBool(v)); }),
        prop<TextBox>("MaxLength", [](TextBox &c) { return c.MaxLength(); },
                      [](TextBox &c, const Variant &v) { c.setMaxLength(vb::CLng(v)); }),
        prop<TextBox>("PasswordChar", [](TextBox &c) { return c.PasswordChar(); },
                      [](TextBox &c, const Variant &v) { c.setPasswordChar(vb::CStr(v)); }),
        prop<TextBox>("Alignment", [](TextBox &c) { return c.Alignment(); },
                      [](TextBox &c, const Variant &v) { c.setAlignment(vb::CLng(v)); }),
        prop<TextBox>("SelStart", [](TextBox &c) { return c.SelStart(); },
                      [](TextBox &c, const Variant &v) { c.setSelStart(vb::CLng(v)); }),
        prop<TextBox>("SelLength", [](TextBox &c) { return c.SelLength(); },
                      [](TextBox &c, const Variant &v) { c.setSelLength(vb::CLng(v)); }),
        prop<TextBox>("SelText", [](TextBox &c) { return c.SelText(); },
                      [](TextBox &c, const Variant &v) { c.setSelText(vb::CStr(v)); }),
    }};
    return table;
}

} // namespace forms
