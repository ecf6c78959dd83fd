#include "modifydialog.h"

#include "dialogsession.h"
#include "formattributes.h"

#include <addin/codetext.h>
#include <forms/picture.h>
#include <runtime/app.h>
#include <runtime/colors.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>
#include <script/engine.h>
#include <script/scripttext.h>

#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString SyntaxMessage = QStringLiteral("Use Modify(\"MyForm.myTxt\",\"default=string\") syntax");
const QString NoDialogMessage = QStringLiteral("Dialog not found.");

// A quoted first value is stored between Chr(6); what follows its closing
// quote (further pairs) is kept.
QString delimitQuotedValue(QString attributes, qsizetype eq)
{
    if (attributes.mid(eq + 1, 1) != QLatin1String("\""))
        return attributes;
    attributes[eq + 1] = QChar(6);
    const qsizetype close = attributes.indexOf(u'"', eq + 2);
    if (close < 0)
        return attributes + QChar(6);
    attributes[close] = QChar(6);
    return attributes;
}

// The key at the start of the line or after a comma or a blank.
qsizetype findKey(const QString &line, const QString &key)
{
    const QString upper = vb::UCase(line);
    for (qsizetype at = upper.indexOf(key); at >= 0; at = upper.indexOf(key, at + 1))
        if (at == 0 || line[at - 1] == u',' || line[at - 1] == u' ')
            return at;
    return -1;
}

QString rewrittenLine(const QString &line, QString attributes)
{
    const qsizetype eq = attributes.indexOf(u'=');
    if (eq < 1)
        return line;
    const QString key = vb::UCase(attributes.left(eq + 1));
    attributes = delimitQuotedValue(attributes, eq);
    const qsizetype pos = findKey(line, key);
    if (pos < 0)
        return line + u',' + attributes;
    const qsizetype start = pos + key.size();
    qsizetype end = -1;
    const QChar first = start < line.size() ? line[start] : QChar();
    if (first == u'"' || first == QChar(6)) {
        end = line.indexOf(first, start + 1);
        if (end >= 0)
            ++end;
    } else {
        end = line.indexOf(u',', start);
    }
    return line.left(pos) + attributes + (end < 0 ? QString() : line.mid(end));
}

struct Target {
    forms::Control *control = nullptr;
    QString kind;
    bool list = false;
};

forms::Control *arrayElement(frmDlg &dlg, const QString &kind, int index, bool &list)
{
    if (kind == QLatin1String("CHEC"))
        return &dlg.achk(index);
    if (kind == QLatin1String("COMB"))
        return &dlg.arCmb(index);
    if (kind == QLatin1String("BUTT"))
        return &dlg.btn(index);
    if (kind == QLatin1String("MLIS")) {
        list = true;
        return &dlg.m_lst(index);
    }
    return &dlg.arbtn(index);
}

forms::Control *namedOrTextEditor(DialogSession &s, const QString &target)
{
    const QString key = u'|' + target + u'=';
    const qsizetype at = s.sTextMap.indexOf(key);
    if (s.sTextMap.size() > 4 && at >= 0) {
        const qsizetype start = at + key.size();
        return &s.dlg.tbx(s.sTextMap.mid(start, s.sTextMap.indexOf(u'|', start) - start).toInt());
    }
    return s.dlg.findControl(target);
}

forms::Control *buttonByTag(frmDlg &dlg, const QString &target)
{
    for (int i : dlg.btn.indexes()) {
        const QString tag = dlg.btn(i).Tag();
        if (tag == target || tag == u'(' + target)
            return &dlg.btn(i);
    }
    return nullptr;
}

Target findTarget(DialogSession &s, const QString &target)
{
    Target t;
    const QString registry = s.dlg.txtInfo.Text();
    qsizetype at = registry.indexOf(QStringLiteral(".(") + target + u'&');
    if (at >= 4) {
        t.kind = registry.mid(at - 4, 4);
        const qsizetype amp = at + target.size() + 2;
        const qsizetype close = registry.indexOf(u')', amp);
        const int index = close < 0 ? 0 : registry.mid(amp + 1, close - amp - 1).toInt();
        t.control = arrayElement(s.dlg, t.kind, index, t.list);
        return t;
    }
    at = registry.indexOf(u'.' + target + u'|');
    if (at >= 4) {
        t.kind = registry.mid(at - 4, 4);
        t.control = namedOrTextEditor(s, target);
        return t;
    }
    t.control = s.dlg.findControl(target);
    if (!t.control)
        t.control = buttonByTag(s.dlg, target);
    return t;
}

// A colour of MODIFY: below 17 a QBColor number (16 and negatives fail).
long modifyColor(const QString &value)
{
    const long n = vb::CLng(vb::Variant(value));
    return n < 17 ? vb::QBColor(int(n)) : n;
}

void fillList(const Target &t, QString value)
{
    t.control->call(QStringLiteral("Clear"), {});
    if (value.isEmpty())
        return;
    QString separator = QStringLiteral("|");
    if (value.contains(QStringLiteral("\r\n"))) {
        separator = QStringLiteral("\r\n");
        if (t.list) {
            static_cast<controls::ucListBox *>(t.control)->setText(value);
            return;
        }
    } else {
        value.replace(u'\n', u'|').replace(u'\r', u'|');
    }
    qsizetype at;
    while ((at = value.indexOf(separator)) >= 0) {
        t.control->call(QStringLiteral("AddItem"), {vb::Variant(value.left(at))});
        value.remove(0, at + separator.size());
    }
    if (!value.isEmpty())
        t.control->call(QStringLiteral("AddItem"), {vb::Variant(value)});
}

void setPicture(forms::Control &control, const QString &path)
{
    const forms::Picture picture = forms::LoadPicture(path);
    if (auto *image = dynamic_cast<forms::Image *>(&control))
        image->setPicture(picture);
    else if (auto *button = dynamic_cast<forms::CommandButton *>(&control))
        button->setPicture(picture);
    else if (auto *box = dynamic_cast<forms::PictureBox *>(&control))
        box->setPicture(picture);
    else
        vb::raiseError(438);
}

void setCaptionOrValue(const Target &t, const QString &key, const QString &value)
{
    forms::Control &c = *t.control;
    static const QStringList textKinds{QStringLiteral("TEXT"), QStringLiteral("COMB"), QStringLiteral("COMM"),
                                       QStringLiteral("LABE")};
    if (textKinds.contains(t.kind))
        c.setProperty(QStringLiteral("Text"), vb::Variant(value));
    else if (key == QLatin1String("?") || key == QLatin1String("CAPTION"))
        c.setProperty(QStringLiteral("Caption"), vb::Variant(value));
    else if (t.kind != QLatin1String("CHEC") && !dynamic_cast<forms::CheckBox *>(&c))
        c.setProperty(QStringLiteral("Value"), vb::Variant(value));
    else if (vb::UCase(value) == QLatin1String("TRUE"))
        c.setProperty(QStringLiteral("Value"), vb::Variant(1));
    else
        c.setProperty(QStringLiteral("Value"), vb::Variant(isNumber(value) ? wholeNumberOf(value) : 0));
}

void setGeometryKey(forms::Control &c, const QString &key, long n)
{
    if (key == QLatin1String("HEIGHT"))
        c.setHeight(n);
    else if (key == QLatin1String("WIDTH"))
        c.setWidth(n);
    else if (key == QLatin1String("X") || key == QLatin1String("LEFT"))
        c.setLeft(n);
    else
        c.setTop(n);
}

void applyKey(const Target &t, const QString &key, const QString &value,
              const std::function<QString(const QString &)> &picturePath)
{
    forms::Control &c = *t.control;
    const auto flag = [&value] { return vb::CBool(vb::Variant(value)); };
    const auto whole = [&value] { return long(vb::CLng(vb::Variant(value))); };
    if (key == QLatin1String("BOLD")) {
        c.setFontBold(flag());
    } else if (key == QLatin1String("UNDERLINE")) {
        c.setFontUnderline(flag());
    } else if (key == QLatin1String("FORECOLOR") || key == QLatin1String("COLOR")) {
        c.setForeColor(modifyColor(value));
    } else if (key == QLatin1String("BACKCOLOR")) {
        c.setBackColor(modifyColor(value));
    } else if (QStringList{"?", "CAPTION", "DEFAULT", "VALUE"}.contains(key)) {
        setCaptionOrValue(t, key, value);
    } else if (key == QLatin1String("VISIBLE")) {
        c.setVisible(flag());
    } else if (key == QLatin1String("ENABLED")) {
        if (t.kind == QLatin1String("TEXT"))
            c.setProperty(QStringLiteral("Locked"), vb::Variant(!flag()));
        else
            c.setEnabled(flag());
    } else if (QStringList{"HEIGHT", "WIDTH", "X", "LEFT", "Y", "TOP"}.contains(key)) {
        setGeometryKey(c, key, whole());
    } else if (key == QLatin1String("FONTNAME")) {
        c.setFontName(value);
    } else if (key == QLatin1String("FONTSIZE")) {
        c.setFontSize(double(whole()));
    } else if (key == QLatin1String("SHAPE")) {
        c.setProperty(QStringLiteral("Shape"), vb::Variant(int(whole())));
    } else if (key == QLatin1String("STYLE")) {
        if (t.list)
            static_cast<controls::ucListBox &>(c).sGrid(value);
    } else if (key == QLatin1String("INDEX")) {
        if (t.list)
            static_cast<controls::ucListBox &>(c).SetStrPos(int(vb::CDbl(vb::Variant(value)) + 1));
        else
            c.setProperty(QStringLiteral("ListIndex"), vb::Variant(int(whole())));
    } else if (key == QLatin1String("LIST")) {
        fillList(t, value);
    } else if (key == QLatin1String("PICTURE")) {
        if (const QString path = picturePath(QStringLiteral(",Picture=") + value); !path.isEmpty())
            setPicture(c, path);
    }
}

void modifyLive(script::Engine &engine, DialogSession &s, const QString &targetText, const QString &attributes,
                const std::function<QString(const QString &)> &picturePath)
{
    const QString target = vb::UCase(targetText);
    const qsizetype eq = attributes.indexOf(u'=');
    if (eq < 1) {
        engine.ShowScriptError(SyntaxMessage);
        return;
    }
    const QString value = attributes.mid(eq + 1);
    const QString key = vb::UCase(attributes.left(eq));
    if (target == QLatin1String("ME")) {
        s.dlg.setCaption(value);
        return;
    }
    const Target t = findTarget(s, target);
    if (!t.control) {
        engine.ShowScriptError(QStringLiteral("Control ") + target + QStringLiteral(" not found."));
        return;
    }
    applyKey(t, key, value, picturePath);
    vb::DoEvents();
}

} // namespace

QString modifyStoredForm(QString &sForms, const QString &targetText, QString attributes)
{
    attributes.replace(QStringLiteral("\r\n"), QString(QChar(3)));
    const QString target = vb::UCase(targetText);
    const qsizetype dot = target.indexOf(u'.');
    if (dot < 1)
        return SyntaxMessage;
    const QString control = target.mid(dot + 1);
    const qsizetype start = sForms.indexOf(QChar(1) + target.left(dot) + QChar(1));
    const qsizetype end = start < 0 ? -1 : sForms.indexOf(QChar(2), start);
    if (end < 0)
        return NoDialogMessage;
    QString rest = sForms.mid(start, end - start);
    QString head;
    qsizetype br;
    while ((br = rest.indexOf(QStringLiteral("\r\n"))) >= 0) {
        QString line = rest.left(br);
        rest.remove(0, br + 2);
        addin::CollapseSpaces(line);
        QString normalized = line;
        script::normalizeEquals(normalized);
        if (vb::UCase(GetParamValue(normalized, QStringLiteral("NAME="))) == control) {
            const QString block = head + rewrittenLine(normalized, attributes) + QStringLiteral("\r\n") + rest;
            sForms = sForms.left(start) + block + sForms.mid(end);
            return {};
        }
        head += line + QStringLiteral("\r\n");
    }
    return control + QStringLiteral(" not found.");
}

void ModifyDialogControl(script::Engine &engine, DialogSession &session, const QString &args,
                         const std::function<QString(const QString &)> &picturePath)
{
    const qsizetype sep = args.indexOf(QChar(2));
    if (sep < 1) {
        engine.ShowScriptError(SyntaxMessage);
        return;
    }
    const QString target = args.left(sep);
    const QString attributes = args.mid(sep + 1);
    try {
        if (engine.state().bEvent) {
            modifyLive(engine, session, target, attributes, picturePath);
            return;
        }
        const QString problem = modifyStoredForm(session.sForms, target, attributes);
        if (!problem.isEmpty())
            engine.ShowScriptError(problem);
    } catch (const std::exception &error) {
        engine.ShowScriptError(vb::errorDescription(error));
    }
}

} // namespace workshop
