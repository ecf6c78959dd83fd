// The FORM line, the buttons BUTT and COMM, and the lists LIST, COMB and MLIS.
#include "dialogpage.h"

#include "formattributes.h"

#include <forms/picture.h>
#include <runtime/app.h>
#include <runtime/conversions.h>

#include <exception>

namespace workshop {

namespace {

// Back colour given to every list and to the elements taken for COMB lines with events, before any
// BACKCOLOR= is applied.
constexpr long White = 0xFFFFFF;
// Width in twips used when lenWidth finds no width in LEN=, for buttons and all list kinds.
constexpr double DefaultWidth = 2100;
// A new list box's height per row asked for by HEIGHT=.
constexpr double ListRowDivisor = 2.033;

// Any std::exception from LoadPicture gives an empty Picture, so a bad file leaves the form or
// button without a picture and the line still completes.
forms::Picture loadedPicture(const QString &path)
{
    try {
        return forms::LoadPicture(path);
    } catch (const std::exception &) {
        return {}; // a file that cannot be loaded is skipped
    }
}

} // namespace

// TITLE= is read only when CAPTION= is empty, and an empty result leaves the dialog caption as it
// was.
void PageBuilder::buildForm(const ControlLine &c)
{
    QString caption = c.caption;
    if (caption.isEmpty())
        caption = param(c.text, QStringLiteral("TITLE="));
    if (!caption.isEmpty())
        m_dlg.setCaption(caption);
    // On the FORM line FORECOLOR= colours the dialog background; pageColor keeps it so later
    // labels on the page take the same back colour.
    if (c.foreColor) {
        m_dlg.setBackColor(*c.foreColor);
        m_page.pageColor = *c.foreColor;
    }
    const QString next = param(c.text, QStringLiteral("NEXT="));
    if (!next.isEmpty()) {
        m_dlg.cmdNext.setCaption(next);
        m_page.nextGiven = true;
    }
    const QString previous = param(c.text, QStringLiteral("PREVIOUS="));
    if (!previous.isEmpty()) {
        m_page.previousGiven = true;
        // The button's enabled state follows the boolean conversion of the PREVIOUS= text;
        // previousGiven records that this page set it.
        m_dlg.cmdPrev.setEnabled(vb::CBool(vb::Variant(previous)));
    }
    if (!c.name.isEmpty() && m_page.showMode)
        m_dlg.setTag(c.name);
    // picturePath is a std::function that may be unset, in which case the form gets no picture.
    const QString path = picturePath ? picturePath(c.text) : QString();
    if (path.isEmpty())
        return;
    forms::Image &img = m_dlg.img;
    img.setPicture(loadedPicture(path));
    img.setVisible(true);
    intoPage(img);
    if (const QString w = param(c.text, QStringLiteral("WIDTH=")); isNumber(w))
        img.setWidth(numberOf(w));
    if (const QString h = param(c.text, QStringLiteral("HEIGHT=")); isNumber(h))
        img.setHeight(numberOf(h));
    // The shared point drops to 40 twips below the image, e.g. top 500 and height 1200 give y =
    // 1740.
    m_page.y = img.Top() + img.Height() + 40;
}

void PageBuilder::buildButton(const ControlLine &c, bool array)
{
    forms::CommandButton *button = nullptr;
    QString name = c.name;
    if (array) {
        // Array buttons share m_dlg.btn indexed by btnCount; element 0 always exists, and higher
        // ones are loaded on first use.
        const int index = m_page.btnCount;
        if (index == 0) {
            // The first array button on a page hides Prev, and hides Next too unless FINISH= is
            // true.
            m_dlg.cmdPrev.setVisible(false);
            if (!isTrueFlag(param(c.text, QStringLiteral("FINISH="))))
                m_dlg.cmdNext.setVisible(false);
        } else if (!m_dlg.btn.exists(index)) {
            m_dlg.btn.Load(index);
        }
        button = &m_dlg.btn(index);
        // A reused element may keep earlier settings, so back colour, caption and bold are reset
        // before this line's attributes apply.
        button->setBackColor(m_dlg.BackColor());
        button->setCaption({});
        button->setFontBold(false);
        ++m_page.btnCount;
        if (isTrueFlag(param(c.text, QStringLiteral("WITHEVENTS="))))
            name = u'(' + name;
        button->setTag(name);
        // DEFAULT= replaces the whole tag with Chr(1) followed by the value, while the registry
        // name below still carries the "(" marker.
        if (!c.defaultValue.isEmpty())
            button->setTag(QChar(1) + c.defaultValue);
        // Both colours set the back colour; BACKCOLOR= is applied last, so it wins when both are
        // given.
        if (c.foreColor)
            button->setBackColor(*c.foreColor);
        if (c.backColor)
            button->setBackColor(*c.backColor);
        if (const QString path = picturePath ? picturePath(c.text) : QString(); !path.isEmpty())
            button->setPicture(loadedPicture(path));
        // With events the registry name becomes the array token, e.g. NAME=OK at index 2 gives
        // "(OK&2)".
        if (name.startsWith(u'('))
            name = arrayTokenName(c.name, index);
    } else {
        button = &static_cast<forms::CommandButton &>(addControl(QStringLiteral("VB.CommandButton"), c.name));
    }
    button->Move(m_page.x, m_page.y);
    button->setHeight(300);
    intoPage(*button);
    if (const QString h = param(c.text, QStringLiteral("HEIGHT=")); isNumber(h))
        button->setHeight(button->Height() * numberOf(h));
    m_page.rowTop = m_page.y;
    applyFont(*button, c, true);
    if (isFalseFlag(c.enabled))
        button->setEnabled(false);
    button->setWidth(lenWidth(c.len).value_or(DefaultWidth));
    if (!c.caption.isEmpty())
        button->setCaption(c.caption);
    button->setVisible(true);
    countWidth(*button);
    // A plain button is registered only when its name starts with "(".
    if (name.startsWith(u'('))
        registerToken(QStringLiteral("BUTT"), name);
    m_page.x = 100;
    // The next control starts back at x 100, one button height plus 100 lower, e.g. 400 twips for
    // the base height.
    m_page.y += button->Height() + 100;
}

void PageBuilder::buildList(const ControlLine &c)
{
    forms::Control *list = nullptr;
    QString kind = c.kind;
    QString name = c.name;
    const bool events = isTrueFlag(param(c.text, QStringLiteral("WITHEVENTS=")));
    // COMB with events takes the next arCmb element, and eventElement rewrites `name` to its
    // token; any kind besides LIST and COMB falls to the ucListBox array.
    if (kind == QLatin1String("LIST")) {
        list = &addControl(QStringLiteral("VB.ListBox"), c.name);
    } else if (kind == QLatin1String("COMB") && events) {
        list = &eventElement(m_dlg.arCmb, m_page.arCmbCount, White, c.name, name);
    } else if (kind == QLatin1String("COMB")) {
        list = &addControl(QStringLiteral("VB.ComboBox"), c.name);
    } else {
        const int index = m_page.m_lstCount;
        if (index > 0 && !m_dlg.m_lst.exists(index))
            m_dlg.m_lst.Load(index);
        controls::ucListBox &code = m_dlg.m_lst(index);
        ++m_page.m_lstCount;
        // A ucListBox always registers under its array token, with or without WITHEVENTS=.
        name = arrayTokenName(c.name, index);
        // Only a STYLE= value of two or more characters is passed to sGrid.
        if (const QString style = param(c.text, QStringLiteral("STYLE=")); style.size() > 1)
            code.sGrid(style);
        code.setTag({});
        if (events) {
            code.setTag(u'(' + c.name);
            code.NoSelection = true;
        }
        list = &code;
    }
    list->Move(m_page.x, m_page.y);
    m_page.rowTop = m_page.y;
    intoPage(*list);
    // MLIS lists keep their own font: applyFont is skipped for them.
    if (kind != QLatin1String("MLIS"))
        applyFont(*list, c, false);
    list->setBackColor(White);
    if (c.backColor)
        list->setBackColor(*c.backColor);
    // ENABLED=false disables a LIST; any other kind is locked only if it is a forms::ComboBox, and
    // otherwise stays usable.
    if (isFalseFlag(c.enabled)) {
        if (kind == QLatin1String("LIST"))
            list->setEnabled(false);
        else if (auto *box = dynamic_cast<forms::ComboBox *>(list))
            box->setLocked(true);
    }
    list->setWidth(lenWidth(c.len).value_or(DefaultWidth));
    double extra = 0;
    const QString rows = param(c.text, QStringLiteral("HEIGHT="));
    // A MLIS height is (rows - 1) * 250 + 480, e.g. HEIGHT=4 gives 1230; `extra` (height - 300) is
    // added to the usual 400-twip advance.
    if (kind == QLatin1String("MLIS")) {
        if (isNumber(rows))
            list->setHeight((numberOf(rows) - 1) * 250 + 480);
        extra = list->Height() - 300;
    } else if (kind == QLatin1String("LIST")) {
        // A LIST height scales the box's current height by rows / 2.033; the kind then switches to
        // COMB, so list boxes register under COMB.
        if (isNumber(rows))
            list->setHeight(numberOf(rows) * (list->Height() / ListRowDivisor));
        extra = list->Height() - 300;
        kind = QStringLiteral("COMB");
    }
    // A list box's text is read-only: its DEFAULT= is passed over.
    if (!c.defaultValue.isEmpty() && c.kind != QLatin1String("LIST"))
        list->setProperty(QStringLiteral("Text"), vb::Variant(c.defaultValue));
    // A caption goes above the list: the point drops 200 and the list sits 40 below that, and
    // captionAbove makes the next frame, label, shape or choice box start 240 lower.
    if (!c.caption.isEmpty()) {
        forms::Label &label = captionLabel(c, false);
        m_page.y += 200;
        list->setTop(m_page.y + 40);
        label.setVisible(true);
        countWidth(label);
        label.setAutoSize(true);
        m_page.captionAbove = true;
    }
    listItems(*list, c);
    list->setVisible(true);
    countWidth(*list);
    registerToken(kind, name);
    m_page.x = 100;
    m_page.y += 400 + extra;
}

// LIST= items ("|" separated, empty pieces kept) and the INDEX= selection.
void PageBuilder::listItems(forms::Control &list, const ControlLine &c)
{
    // Items split on "|": "a||b" gives "a", "" and "b", and a trailing "|" adds no empty final
    // item.
    QString items = param(c.text, QStringLiteral("LIST="));
    if (items.isEmpty())
        return;
    // Exactly one of these casts is used: ucListBox when it succeeds, otherwise the plain list
    // control.
    auto *code = dynamic_cast<controls::ucListBox *>(&list);
    auto *plain = dynamic_cast<forms::ListControl *>(&list);
    const auto add = [&](const QString &item) {
        if (code)
            code->AddItem(item);
        else
            plain->AddItem(item);
    };
    qsizetype bar;
    while ((bar = items.indexOf(u'|')) >= 0) {
        add(items.left(bar));
        items.remove(0, bar + 1);
    }
    if (!items.isEmpty())
        add(items);
    const QString index = param(c.text, QStringLiteral("INDEX="));
    // A missing or non-numeric INDEX= selects item 0; an index outside the list selects nothing.
    const int chosen = isNumber(index) ? int(wholeNumberOf(index)) : 0;
    if (code) {
        // ucListBox positions count from 1, so INDEX=2 becomes position 3; DoEvents runs for it
        // whether or not a position was set.
        if (chosen >= 0 && chosen < code->ListCount())
            code->SetStrPos(chosen + 1);
        vb::DoEvents();
    } else if (chosen >= 0 && chosen < plain->ListCount()) {
        // Plain list and combo boxes take the 0-based ListIndex directly.
        list.setProperty(QStringLiteral("ListIndex"), vb::Variant(chosen));
    }
}

} // namespace workshop
