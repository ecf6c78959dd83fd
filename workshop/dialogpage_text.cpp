// Text boxes, labels, link labels, check boxes and option boxes.
#include "dialogpage.h"

#include "formattributes.h"

#include <runtime/vberror.h>

namespace workshop {

namespace {

// Default back colour of a text box before BACKCOLOR=.
constexpr long White = 0xFFFFFF;
// Width in twips when LEN= yields none.
constexpr double DefaultWidth = 2100;

} // namespace

// savedRowTop lets a hidden box give back the row it claimed.
void PageBuilder::buildText(const ControlLine &c)
{
    auto &box = static_cast<forms::TextBox &>(addControl(QStringLiteral("VB.TextBox"), c.name));
    const double savedRowTop = m_page.rowTop;
    m_page.rowTop = m_page.y;
    box.Move(m_page.x, m_page.y, box.Width(), 100); // the box keeps one text line
    intoPage(box);
    applyFont(box, c, false);
    box.setBackColor(White);
    if (c.backColor)
        box.setBackColor(*c.backColor);
    box.setWidth(lenWidth(c.len).value_or(DefaultWidth));
    if (!c.defaultValue.isEmpty())
        box.setText(ExpandLineBreaks(c.defaultValue));
    // VALID= is stored in the tag; a multi-line box moves it to the editor below.
    if (!c.valid.isEmpty())
        box.setTag(c.valid);
    const bool locked = isFalseFlag(c.enabled);
    if (locked)
        box.setLocked(true);
    const QString rows = param(c.text, QStringLiteral("HEIGHT="));
    forms::TextBox *editor = nullptr;
    // HEIGHT= over 1 multiplies the height and takes the next tbx element as the visible editor;
    // sTextMap records which one, e.g. "|MEMO=0|" for NAME=MEMO at index 0.
    if (isNumber(rows) && numberOf(rows) > 1) {
        box.setHeight(box.Height() * numberOf(rows));
        const int index = m_page.tbxCount;
        if (index > 0 && !m_dlg.tbx.exists(index))
            m_dlg.tbx.Load(index);
        editor = &m_dlg.tbx(index);
        ++m_page.tbxCount;
        m_session.sTextMap += u'|' + c.name + u'=' + QString::number(index) + u'|';
    }
    QString caption = c.caption;
    // CAPTION= puts the label above the box; with no CAPTION=, ?LEFT= puts it to the left.
    const bool left = caption.isEmpty();
    if (left)
        caption = param(c.text, QStringLiteral("?LEFT="));
    if (!caption.isEmpty()) {
        // A left caption after a control with its caption above first adds 240 twips and starts a
        // new row.
        if (left && m_page.captionAbove) {
            m_page.y += 240;
            m_page.rowTop = m_page.y;
        }
        ControlLine labelLine = c;
        labelLine.caption = caption;
        forms::Label &label = captionLabel(labelLine, true);
        if (!left) {
            m_page.y += 200;
            box.setTop(m_page.y + 40);
            m_page.captionAbove = true;
        } else {
            // A left caption sits level with the box: the box moves 30 up and 50 right of the
            // label, e.g. x 100 and label width 900 give left 1050; y drops 70, so the row
            // advances 330 instead of 400.
            box.setTop(m_page.y - 30);
            label.setAutoSize(true);
            box.setLeft(m_page.x + label.Width() + 50);
            m_page.y -= 70;
            m_page.captionAbove = false;
        }
        label.setVisible(true);
        countWidth(label);
        label.setAutoSize(true);
    } else {
        m_page.captionAbove = false;
    }
    if (editor) {
        editor->Move(box.Left(), box.Top(), box.Width(), box.Height());
        // The editor copies the box's place, size, text and colours; the box itself is not made
        // visible.
        editor->setText(box.Text());
        editor->setBackColor(box.BackColor());
        editor->setForeColor(box.ForeColor());
        if (!c.valid.isEmpty()) {
            editor->setTag(c.valid);
            box.setTag({});
        }
        intoPage(*editor);
        applyFont(*editor, c, false);
        editor->setVisible(true);
        if (locked)
            editor->setLocked(true);
        // The extra rows push the point down, e.g. a 1200-twip box adds 900 before the usual 400.
        m_page.y += box.Height() - 300;
        countWidth(*editor);
    } else {
        countWidth(box);
        // VISIBLE=false can hide only a single-line box; the name is registered either way.
        box.setVisible(!isFalseFlag(param(c.text, QStringLiteral("VISIBLE="))));
    }
    registerToken(QStringLiteral("TEXT"), c.name);
    // A hidden box restores rowTop and leaves x and y unmoved, so the next control takes its
    // place.
    if (!editor && !box.Visible()) {
        m_page.rowTop = savedRowTop; // a hidden box takes no room
        return;
    }
    m_page.x = 100;
    m_page.y += 400;
}

void PageBuilder::buildLabel(const ControlLine &c, bool link)
{
    forms::Label *label = nullptr;
    if (link) {
        QString token;
        // A link label is the next lblRef element; its token is not used, and no label is ever
        // registered.
        label = &eventElement(m_dlg.lblRef, m_page.lblRefCount, m_dlg.BackColor(), c.name, token);
        // DEFAULT= replaces the "(NAME" tag set by eventElement with Chr(1) and the value.
        if (!c.defaultValue.isEmpty())
            label->setTag(QChar(1) + c.defaultValue);
    } else {
        const QString name = c.name.size() < 2 ? autoName(QStringLiteral("Lbl")) : c.name;
        label = &static_cast<forms::Label &>(addControl(QStringLiteral("VB.Label"), name));
    }
    if (m_page.captionAbove)
        m_page.y += 240;
    ++m_page.nameCounter;
    m_page.rowTop = m_page.y;
    m_page.captionAbove = false;
    label->Move(m_page.x, m_page.y, label->Width(), 100);
    intoPage(*label);
    applyFont(*label, c, false);
    if (c.foreColor)
        label->setForeColor(*c.foreColor);
    // The FORM line's colour is used unless it is 0; BACKCOLOR= applied later overrides it.
    if (m_page.pageColor != 0)
        label->setBackColor(m_page.pageColor);
    if (!c.caption.isEmpty())
        label->setCaption(c.caption);
    if (c.backColor)
        label->setBackColor(*c.backColor);
    // The width fits the caption plus ten spaces before AutoSize is switched on.
    label->setWidth(m_dlg.TextWidth(QString(10, u' ') + c.caption));
    if (c.bold)
        label->setFontBold(true);
    if (isTrueFlag(param(c.text, QStringLiteral("UNDERLINE="))))
        label->setFontUnderline(true);
    label->setAutoSize(true);
    const QString rows = param(c.text, QStringLiteral("HEIGHT="));
    // HEIGHT= over 1 multiplies the autosized height and wraps the text in a 2000-twip width
    // unless LEN= gives one.
    if (isNumber(rows) && numberOf(rows) > 1) {
        const double height = label->Height() * numberOf(rows);
        label->setAutoSize(false);
        label->setWordWrap(true);
        label->Move(label->Left(), label->Top(), 2000, height);
        if (const std::optional<double> width = lenWidth(c.len))
            label->setWidth(*width);
    }
    countWidth(*label);
    label->setVisible(true);
    m_page.x = 100;
    m_page.y += 300;
}

void PageBuilder::buildCheck(const ControlLine &c)
{
    forms::CheckBox *box = nullptr;
    QString name = c.name;
    // With events the box is the next achk element, and `name` becomes its token for the registry.
    if (isTrueFlag(param(c.text, QStringLiteral("WITHEVENTS="))))
        box = &eventElement(m_dlg.achk, m_page.achkCount, m_dlg.BackColor(), c.name, name);
    else
        box = &static_cast<forms::CheckBox &>(addControl(QStringLiteral("VB.CheckBox"), c.name));
    placeChoice(*box, c);
    if (isTrueFlag(c.defaultValue))
        box->setValue(1);
    captionChoice(*box, c);
    finishChoice(*box, c, name);
}

void PageBuilder::buildOption(const ControlLine &c)
{
    forms::OptionButton *box = nullptr;
    QString name = c.name;
    bool previousSelected = false;
    if (isTrueFlag(param(c.text, QStringLiteral("WITHEVENTS=")))) {
        // The old element's value is read before eventElement loads the next one into the same
        // group.
        const int index = m_page.arbtnCount;
        // The previous element counts only when this page created it.
        if (index > 0 && m_page.firstArbtnOfPage >= 0 && index - 1 >= m_page.firstArbtnOfPage
            && m_dlg.arbtn.exists(index - 1))
            previousSelected = m_dlg.arbtn(index - 1).Value();
        // firstArbtnOfPage marks the first element this page takes, so older elements are not
        // touched.
        if (m_page.firstArbtnOfPage < 0)
            m_page.firstArbtnOfPage = index;
        box = &eventElement(m_dlg.arbtn, m_page.arbtnCount, m_dlg.BackColor(), c.name, name);
    } else {
        box = &static_cast<forms::OptionButton &>(addControl(QStringLiteral("VB.OptionButton"), c.name));
    }
    placeChoice(*box, c);
    if (isTrueFlag(c.defaultValue))
        box->setValue(true);
    captionChoice(*box, c);
    if (const QString frame = param(c.text, QStringLiteral("FRAME=")); !frame.isEmpty()) {
        forms::Control *holder = m_dlg.findControl(frame);
        // An unknown FRAME= raises error 730 before the box is contained or shown.
        if (!holder)
            vb::raiseError(730); // the box stays hidden
        box->setContainer(*holder);
        // After the container changes, the box is moved again to the current point.
        box->Move(m_page.x, m_page.y);
    }
    // Adding the new element to the group cleared the previous one.
    if (previousSelected)
        m_dlg.arbtn(m_page.arbtnCount - 2).setValue(true);
    finishChoice(*box, c, name);
}

// Check and option boxes: placed on a row of their own, coloured like labels.
void PageBuilder::placeChoice(forms::Control &box, const ControlLine &c)
{
    if (m_page.captionAbove)
        m_page.y += 240;
    // Height is one line of text.
    box.Move(m_page.x, m_page.y, box.Width(), oneLineHeight());
    m_page.rowTop = m_page.y;
    m_page.captionAbove = false;
    intoPage(box);
    applyFont(box, c, false);
    if (isFalseFlag(c.enabled))
        box.setEnabled(false);
    applyChoiceColours(box, c);
}

// The caption, and a width that fits it (measured bold for a bold box).
void PageBuilder::captionChoice(forms::Control &box, const ControlLine &c)
{
    if (c.bold)
        box.setFontBold(true);
    if (c.caption.isEmpty())
        return;
    box.setProperty(QStringLiteral("Caption"), vb::Variant(c.caption));
    // The width fits the caption plus seven spaces, measured bold when the box is bold.
    box.setWidth(measure(QString(7, u' ') + c.caption, c.bold));
}

// LEN= over the measured width (a word hides the box), then shown and registered.
void PageBuilder::finishChoice(forms::Control &box, const ControlLine &c, const QString &name)
{
    // With no LEN= the measured caption width stays.
    if (!c.len.isEmpty()) {
        const std::optional<double> width = lenWidth(c.len);
        if (!width)
            vb::raiseError(13);
        box.setWidth(*width);
    }
    countWidth(box);
    box.setVisible(true);
    // Registered under the line's own kind with the plain name or the array token.
    registerToken(c.kind, name);
    m_page.x = 100;
    m_page.y += 300;
}

} // namespace workshop
