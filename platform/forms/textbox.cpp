#include <forms/controls.h>
#include <forms/boxlines.h>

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

// Puts a VB text into the editor, a block per line, each block tagged with
// the index of its line.
void showLines(QPlainTextEdit *edit, const GivenLines &given)
{
    edit->setPlainText(given.lines.join(u'\n'));
    int line = 0;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        b.setUserState(line++);
}

// The editor's text in VB's terms: the blocks' texts with their ends, and
// where each block starts in it.
struct VbText {
    QString text;
    QList<int> starts;
};

VbText vbTextOf(const QPlainTextEdit *edit, const GivenLines &given)
{
    QList<EditorBlock> blocks;
    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
        blocks.append({b.text(), b.userState()});
    const QStringList ends = blockEnds(given, blocks);
    VbText vb;
    vb.starts.reserve(blocks.size());
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        vb.starts.append(int(vb.text.size()));
        vb.text += vbBlockText(blocks[i].text);
        if (i < ends.size())
            vb.text += ends[i];
    }
    return vb;
}

// Where an editor position lies in the VB text (a line end of two
// characters counts two, as does a line break typed inside a block).
int toVbPosition(const QPlainTextEdit *edit, const GivenLines &given, int pos)
{
    const QTextBlock block = edit->document()->findBlock(pos);
    if (!block.isValid())
        return 0;
    const VbText vb = vbTextOf(edit, given);
    const int offset = pos - block.position();
    return vb.starts.value(block.blockNumber()) + int(vbBlockText(block.text().left(offset)).size());
}

// The editor position of a VB position; one inside a line end is the end of
// its line, one past the text the end of the text.
int toEditorPosition(const QPlainTextEdit *edit, const GivenLines &given, int vbPos)
{
    const VbText vb = vbTextOf(edit, given);
    QTextBlock block = edit->document()->begin();
    for (qsizetype i = 0; block.isValid(); ++i, block = block.next()) {
        const bool last = !block.next().isValid();
        if (!last && vbPos >= vb.starts.value(i + 1))
            continue;
        const QString text = block.text();
        int at = vb.starts.value(i);
        int offset = 0;
        for (; offset < text.size(); ++offset) {
            at += text[offset] == QChar(0x2028) ? 2 : 1;
            if (at > vbPos)
                break;
        }
        return block.position() + offset;
    }
    return 0;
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
        return vbTextOf(edit, m_given).text;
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
            showLines(edit, m_given = givenLines(text));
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
        showLines(edit, m_given = givenLines(text));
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
        return toVbPosition(edit, m_given, c.selectionStart());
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
        return toVbPosition(edit, m_given, c.selectionEnd()) - toVbPosition(edit, m_given, c.selectionStart());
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
        c.setPosition(toEditorPosition(edit, m_given, value));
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
        QTextCursor c = edit->textCursor();
        c.setPosition(toEditorPosition(edit, m_given, start));
        c.setPosition(toEditorPosition(edit, m_given, start + value), QTextCursor::KeepAnchor);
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
            edit->insertPlainText(value);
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
