#include "dialogbridge.h"

#include "blanks.h"
#include "dialogsession.h"

#include <runtime/conversions.h>
#include <runtime/flagguard.h>
#include <script/dialogvalues.h>
#include <script/engine.h>

#include <algorithm>
#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

struct Token {
    QString kind;
    QString name;
    int index = -1; // an array element's index
};

Token readToken(const QString &entry)
{
    Token t{entry.left(4), entry.mid(5)};
    if (t.name.startsWith(u'(')) {
        t.name = t.name.mid(1, t.name.size() - 2);
        const qsizetype amp = t.name.indexOf(u'&');
        t.index = amp < 0 ? 0 : t.name.mid(amp + 1).toInt();
        if (amp >= 0)
            t.name.truncate(amp);
    }
    return t;
}

// The registry's tokens up to the first "|" that stands too early to close one.
QList<Token> registryTokens(const QString &registry)
{
    QList<Token> tokens;
    qsizetype from = 0;
    qsizetype bar;
    while ((bar = registry.indexOf(u'|', from)) - from >= 5) {
        tokens.append(readToken(registry.mid(from, bar - from)));
        from = bar + 1;
    }
    return tokens;
}

forms::Control &namedControl(frmDlg &dlg, const QString &name)
{
    forms::Control *control = dlg.findControl(name);
    if (!control)
        throw std::runtime_error("control not found");
    return *control;
}

// The tbx editor of a multi-line text box, or null.
forms::TextBox *textEditor(DialogSession &s, const QString &name)
{
    const QString key = u'|' + name + u'=';
    const qsizetype at = s.sTextMap.indexOf(key);
    if (s.sTextMap.size() <= 4 || at < 0)
        return nullptr;
    const qsizetype start = at + key.size();
    return &s.dlg.tbx(s.sTextMap.mid(start, s.sTextMap.indexOf(u'|', start) - start).toInt());
}

// A multi-line text: the editor's text, blanks trimmed at the end and a last
// line completed with CR LF, goes into the hidden box that holds the value.
void copyEditorText(DialogSession &s, const QString &name)
{
    forms::TextBox *editor = textEditor(s, name);
    if (!editor)
        return;
    QString text = rtrimBlanks(editor->Text());
    const qsizetype br = text.indexOf(crlf());
    if (br >= 0 && text.size() > br + 2 && !text.endsWith(crlf()))
        text += crlf();
    namedControl(s.dlg, name).setProperty(QStringLiteral("Text"), vb::Variant(text));
}

QString comboValue(forms::ComboBox &box)
{
    return script::escapeDialogValue(box.Text()) + QChar(11) + QString::number(box.ListIndex());
}

QString listValue(forms::ListBox &box)
{
    return script::escapeDialogValue(box.Text()) + QChar(11) + QString::number(box.ListIndex());
}

QString codeListValue(controls::ucListBox &list)
{
    const int index = list.ListIndex();
    return script::escapeDialogValue(list.getValue()) + QChar(11) + QString::number(index - 1) + QChar(10)
           + script::escapeDialogValue(index > 0 ? list.List(index) : QString());
}

// A COMB token names a combo box or, for a LIST line, a list box.
QString choiceValue(DialogSession &s, const Token &t)
{
    try {
        if (t.index >= 0)
            return comboValue(s.dlg.arCmb(t.index));
        forms::Control &control = namedControl(s.dlg, t.name);
        if (auto *box = dynamic_cast<forms::ComboBox *>(&control))
            return comboValue(*box);
        if (auto *list = dynamic_cast<forms::ListBox *>(&control))
            return listValue(*list);
    } catch (const std::exception &) {
    }
    return QString(QChar(11)) + QStringLiteral("-1"); // errors are ignored for a combo
}

std::optional<QString> recordValue(DialogSession &s, const Token &t)
{
    frmDlg &dlg = s.dlg;
    if (t.kind == QLatin1String("TEXT")) {
        copyEditorText(s, t.name);
        return script::escapeDialogValue(vb::CStr(namedControl(dlg, t.name).getProperty(QStringLiteral("Text"))));
    }
    if (t.kind == QLatin1String("COMB"))
        return choiceValue(s, t);
    if (t.kind == QLatin1String("RADI") || t.kind == QLatin1String("OPTI")) {
        const bool on = t.index >= 0 ? dlg.arbtn(t.index).Value()
                                     : vb::CBool(namedControl(dlg, t.name).getProperty(QStringLiteral("Value")));
        return on ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (t.kind == QLatin1String("CHEC")) {
        const int value = t.index >= 0 ? dlg.achk(t.index).Value()
                                       : vb::CLng(namedControl(dlg, t.name).getProperty(QStringLiteral("Value")));
        return QString::number(value);
    }
    if (t.kind == QLatin1String("MLIS"))
        return codeListValue(dlg.m_lst(t.index < 0 ? 0 : t.index));
    return std::nullopt;
}

// A saved list index: the number after Chr(11); nothing without one.
std::optional<long> savedListIndex(const QString &value)
{
    const qsizetype mark = value.indexOf(QChar(11));
    if (mark < 0)
        return std::nullopt;
    return long(std::clamp(vb::Val(value.mid(mark + 1)), -1e9, 1e9));
}

bool savedOn(const QString &value)
{
    const QString first = vb::UCase(value.left(1));
    return first == QLatin1String("T") || first == QLatin1String("1");
}

void restoreListIndex(forms::Control &box, const QString &value)
{
    const std::optional<long> index = savedListIndex(value);
    if (!index)
        return;
    try {
        box.setProperty(QStringLiteral("ListIndex"), vb::Variant(int(*index > 0 ? *index : 0)));
    } catch (const std::exception &) {
    }
}

// A code view list: its marked lines and its current line again, each where the list
// still reads as it did. The value starts with the marked lines, each ending in CR LF,
// or with the current line alone.
void restoreCodeList(controls::ucListBox &list, const QString &value)
{
    const qsizetype mark = value.indexOf(QChar(11));
    const qsizetype lineMark = value.indexOf(QChar(10), mark + 1);
    if (mark < 0 || lineMark < 0)
        return;
    const QString marked = value.left(mark);
    if (marked.endsWith(crlf())) {
        const QStringList texts = marked.chopped(2).split(crlf());
        qsizetype next = 0;
        for (int line = 1; line <= list.ListCount() && next < texts.size(); ++line) {
            if (list.List(line) == texts[next]) {
                list.setMarked(line, true);
                ++next;
            }
        }
    }
    const double index = vb::Val(value.mid(mark + 1, lineMark - mark - 1));
    if (index < 0 || index >= list.ListCount())
        return;
    const int line = int(index) + 1;
    if (list.List(line) == value.mid(lineMark + 1))
        list.SetStrPos(line);
}

// An element of the page's control arrays, found through the registry: the record
// names the script's control, which no control of the form carries.
void restoreElement(frmDlg &dlg, const Token &t, const QString &value)
{
    if (t.kind == QLatin1String("RADI") || t.kind == QLatin1String("OPTI"))
        dlg.arbtn(t.index).setValue(savedOn(value));
    else if (t.kind == QLatin1String("CHEC"))
        dlg.achk(t.index).setValue(savedOn(value) ? 1 : 0);
    else if (t.kind == QLatin1String("COMB"))
        restoreListIndex(dlg.arCmb(t.index), value);
    else if (t.kind == QLatin1String("MLIS"))
        restoreCodeList(dlg.m_lst(t.index), value);
}

void restoreRecord(DialogSession &s, const QList<Token> &tokens, const QString &kind, const QString &name,
                   const QString &value)
{
    const auto element = std::find_if(tokens.begin(), tokens.end(), [&](const Token &t) {
        return t.index >= 0 && t.kind == kind && t.name == name;
    });
    if (element != tokens.end()) {
        restoreElement(s.dlg, *element, value);
        return;
    }
    forms::Control &control = namedControl(s.dlg, name);
    if (kind == QLatin1String("TEXT")) {
        control.setProperty(QStringLiteral("Text"), vb::Variant(value));
        // The visible editor too: the next collection reads it.
        if (forms::TextBox *editor = textEditor(s, name))
            editor->setText(value);
    } else if (kind == QLatin1String("COMB")) {
        restoreListIndex(control, value);
    } else if (kind == QLatin1String("RADI") || kind == QLatin1String("OPTI") || kind == QLatin1String("CHEC")) {
        control.setProperty(QStringLiteral("Value"), vb::Variant(savedOn(value) ? 1 : 0));
    }
}

} // namespace

forms::Control *pageControl(frmDlg &dlg, const QString &name)
{
    if (forms::Control *control = dlg.findControl(name))
        return control;
    const QString upper = vb::UCase(name);
    for (const Token &t : registryTokens(dlg.txtInfo.Text())) {
        if (t.index < 0 || t.name != upper)
            continue;
        if (t.kind == QLatin1String("RADI") || t.kind == QLatin1String("OPTI"))
            return &dlg.arbtn(t.index);
        if (t.kind == QLatin1String("CHEC"))
            return &dlg.achk(t.index);
        if (t.kind == QLatin1String("COMB"))
            return &dlg.arCmb(t.index);
        if (t.kind == QLatin1String("MLIS"))
            return &dlg.m_lst(t.index);
    }
    return nullptr;
}

void CollectDialogValues(script::Engine &engine, DialogSession &session, const QString &registry, int page)
{
    if (registry.size() < 3)
        return;
    QString collected;
    try {
        for (const Token &t : registryTokens(registry)) {
            if (const std::optional<QString> value = recordValue(session, t))
                collected += t.kind + u'.' + t.name + u'=' + *value + QChar(6);
        }
    } catch (const std::exception &) {
        return; // a control that cannot be read: nothing is stored
    }
    if (collected.size() <= 1)
        return;
    script::EngineState &st = engine.state();
    const QString block = QStringLiteral("<(") + QString::number(page) + u'|' + collected;
    if (st.bEvent)
        st.sEventValues = block;
    else
        st.sHistory += block;
}

void RestoreDialogValues(script::Engine &engine, DialogSession &session, int page)
{
    const QString &history = engine.state().sHistory;
    const QString key = QStringLiteral("<(") + QString::number(page) + u'|';
    const qsizetype at = history.indexOf(key);
    if (history.size() < 3 || at < 0)
        return;
    const qsizetype start = at + key.size();
    const qsizetype next = history.indexOf(QStringLiteral("<("), start);
    QString block = history.mid(start, next < 0 ? -1 : next - start);
    // The page is built but not shown yet: its registry is still the builder's.
    const QList<Token> tokens = registryTokens(session.page.registry);
    try {
        qsizetype end;
        while ((end = block.indexOf(QChar(6))) >= 0) {
            const QString piece = block.left(end);
            block.remove(0, end + 1);
            const QString rest = piece.mid(5);
            const qsizetype eq = rest.indexOf(u'=');
            if (eq < 1)
                continue;
            restoreRecord(session, tokens, piece.left(4), rest.left(eq), script::unescapeDialogValue(rest.mid(eq + 1)));
        }
    } catch (const std::exception &) {
        // the first control that cannot be set ends the restore
    }
}

void removeHistoryBlock(QString &history, int page)
{
    const QString key = QStringLiteral("<(") + QString::number(page) + u'|';
    const qsizetype at = history.indexOf(key);
    if (history.size() <= 3 || at < 0)
        return;
    const qsizetype next = history.indexOf(QStringLiteral("<("), at + key.size());
    history = history.left(at) + (next < 0 ? QString() : history.mid(next));
}

QString dialogEventCall(const QString &page, const QString &event)
{
    const auto safe = [](QString text) {
        text.removeIf([](QChar c) { return c == u'"' || c.unicode() < 32; });
        return text;
    };
    return QStringLiteral("Call Form_Click(\"") + safe(page) + QStringLiteral("\",\"") + safe(event)
           + QStringLiteral("\")");
}

void mBtn_FormEvent(script::Engine &engine, DialogSession &session, const QString &sBtnName)
{
    script::EngineState &st = engine.state();
    if (st.bEvent) {
        if (sBtnName.startsWith(QLatin1String("DBL_")))
            session.sLock = sBtnName;
        return;
    }
    vb::ClearOnExit eventEnds(st.bEvent); // an error never leaves the lock set
    QString name = sBtnName;
    while (true) {
        st.bEvent = true;
        st.sEventValues.clear();
        session.sLock.clear();
        try {
            CollectDialogValues(engine, session, session.dlg.txtInfo.Text(), 1);
            engine.RunCode(dialogEventCall(session.dlg.Tag(), name) + u':');
        } catch (const std::exception &) {
        }
        if (session.sLock.isEmpty())
            break;
        name = session.sLock;
    }
}

} // namespace workshop
