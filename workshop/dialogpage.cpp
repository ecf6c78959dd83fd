// The page line handler: line kinds, common attributes and the placement point.
#include "dialogpage.h"

#include "blanks.h"
#include "formattributes.h"

#include <addin/codetext.h>
#include <forms/controls.h>
#include <runtime/prompts.h>
#include <script/engine.h>
#include <script/records.h>
#include <script/scripttext.h>

#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

// Kinds that build without a NAME= (PICT is not among them).
const QString NamelessKinds = QStringLiteral("LABE_LINE_FORM_SHAP_HREF_IMAG_");

bool isRelative(const QString &value) { return value.startsWith(u'+') || value.startsWith(u'-'); }

} // namespace

QString arrayTokenName(const QString &name, int index)
{
    return u'(' + name + u'&' + QString::number(index) + u')';
}

QString ExpandLineBreaks(QString text) { return text.replace(QChar(3), crlf()); }

QString GetPicturePath(const QString &text, const std::function<QString(const QString &)> &resolvePath,
                       const QString &appPath, const script::VariableStore *store)
{
    const QString value = GetParamValue(text, QStringLiteral("PICTURE="), store);
    if (value.isEmpty())
        return {};
    if (value.indexOf(u'+', 1) >= 1)
        return resolvePath(value);
    QString folder = resolvePath(QStringLiteral("$PICTURES+"));
    if (folder.isEmpty())
        folder = appPath + QStringLiteral("/WorkShop/Pictures/");
    if (value.contains(u'\\') || value.contains(u'/'))
        return value;
    return folder + value;
}

PageBuilder::PageBuilder(script::Engine &engine, DialogSession &session)
    : m_engine(engine), m_session(session), m_page(session.page), m_dlg(session.dlg)
{
}

QString PageBuilder::param(const QString &text, const QString &key) const
{
    return GetParamValue(text, key, &m_engine.state().vars);
}

void PageBuilder::pageLine(const QString &rawLine)
{
    const QString line = trimBlanks(rawLine);
    if (line.size() < 4) {
        if (m_page.insideHelp)
            m_page.helpText += line + crlf();
        return;
    }
    const QString kind = vb::UCase(line.left(4));
    if (nonControlLine(line, kind))
        return;
    controlLine(line, kind);
}

// Help text, DIM, HELP and CONST lines; true when the line was one of them.
bool PageBuilder::nonControlLine(const QString &line, const QString &kind)
{
    if (m_page.insideHelp) {
        if (kind == QLatin1String("END "))
            m_page.insideHelp = false;
        else
            m_page.helpText += line + crlf();
        return true;
    }
    if (kind == QLatin1String("DIM ")) {
        m_engine.ExecuteDim(line);
        return true;
    }
    if (kind == QLatin1String("HELP")) {
        m_page.helpText = line.mid(4) + crlf();
        m_page.insideHelp = true;
        return true;
    }
    if (vb::UCase(line.left(6)) != QLatin1String("CONST "))
        return false;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 7)
        return true;
    const QString name = vb::UCase(trimBlanks(line.mid(6, eq - 6)));
    const QString value = trimBlanks(line.mid(eq + 1));
    script::VariableStore &vars = m_engine.state().vars;
    if (!name.isEmpty() && !value.isEmpty() && !vars.indexText().contains(QStringLiteral("<(_") + name + u'='))
        vars.addConstant(name, value);
    return true;
}

void PageBuilder::controlLine(QString line, const QString &kind)
{
    addin::CollapseSpaces(line);
    ControlLine c;
    c.text = script::normalizeEquals(line);
    c.kind = kind;
    c.name = vb::UCase(param(c.text, QStringLiteral("NAME=")));
    if (!c.name.isEmpty() && m_page.pageCounter >= m_page.highestPage)
        checkPreviouslyDefined(c.name);
    if (m_engine.state().bStop)
        return;
    if (c.name.isEmpty() && !NamelessKinds.contains(kind))
        return;
    if (vb::UCase(c.text.left(3)) == QLatin1String("REM"))
        return;
    readCommon(c);
    try {
        build(c);
    } catch (const std::exception &) {
        // the line ends; what the control received stays
    }
    m_page.contentBottom = qMax(m_page.contentBottom, m_page.y);
}

// A name used by a control of an earlier page.
void PageBuilder::checkPreviouslyDefined(const QString &name)
{
    script::EngineState &st = m_engine.state();
    const QString key = u'.' + name + u'=';
    const qsizetype at = st.sHistory.indexOf(key);
    if (at < 0)
        return;
    if (m_page.showMode) {
        st.sHistory.insert(at + 1, QChar(5)); // the old record becomes unreachable
        return;
    }
    QString records = st.sWhere; // the current statement, listed as the error box lists it
    const QString text = QStringLiteral("Variable name ") + name + QStringLiteral(" was previously defined") + crlf()
                         + QStringLiteral("Use another name.") + crlf() + script::formatStatements(records);
    if (vb::MsgBox(text, vb::vbOKCancel) == vb::vbCancel)
        st.bStop = true;
}

void PageBuilder::readCommon(ControlLine &c)
{
    const QString &t = c.text;
    c.caption = param(t, QStringLiteral("?="));
    c.backColor = attributeColor(param(t, QStringLiteral("BACKCOLOR=")));
    QString fore = param(t, QStringLiteral("COLOR="));
    if (fore.isEmpty())
        fore = param(t, QStringLiteral("FORECOLOR="));
    c.foreColor = attributeColor(fore);
    if (isTrueFlag(param(t, QStringLiteral("MODIFIED="))))
        m_page.mustChange += c.name + QChar(2);
    c.fontName = param(t, QStringLiteral("FONTNAME="));
    c.fontSize = param(t, QStringLiteral("FONTSIZE="));
    c.enabled = param(t, QStringLiteral("ENABLED="));
    c.valid = param(t, QStringLiteral("VALID="));
    c.len = param(t, QStringLiteral("LEN="));
    c.defaultValue = param(t, QStringLiteral("DEFAULT="));
    placeX(param(t, QStringLiteral("X=")));
    placeY(param(t, QStringLiteral("Y=")));
    c.bold = isTrueFlag(param(t, QStringLiteral("BOLD=")));
}

void PageBuilder::placeX(const QString &value)
{
    if (!isNumber(value))
        return;
    m_page.x = isRelative(value) ? m_page.x + numberOf(value) : numberOf(value);
}

// Y=: a number places the row; any other word returns to the previous row.
void PageBuilder::placeY(const QString &value)
{
    if (value.isEmpty())
        return;
    if (!isNumber(value)) {
        m_page.y = m_page.rowTop;
    } else if (isRelative(value)) {
        m_page.y += numberOf(value);
    } else {
        m_page.y = numberOf(value);
        m_page.captionAbove = false;
    }
}

void PageBuilder::build(const ControlLine &c)
{
    const QString &k = c.kind;
    if (k == QLatin1String("FORM"))
        buildForm(c);
    else if (k == QLatin1String("BUTT") || k == QLatin1String("COMM"))
        buildButton(c, k == QLatin1String("BUTT"));
    else if (k == QLatin1String("LIST") || k == QLatin1String("COMB") || k == QLatin1String("MLIS"))
        buildList(c);
    else if (k == QLatin1String("TEXT"))
        buildText(c);
    else if (k == QLatin1String("LABE") || k == QLatin1String("HREF"))
        buildLabel(c, k == QLatin1String("HREF"));
    else if (k == QLatin1String("CHEC"))
        buildCheck(c);
    else if (k == QLatin1String("RADI") || k == QLatin1String("OPTI"))
        buildOption(c);
    else if (k == QLatin1String("FRAM") || k == QLatin1String("IMAG") || k == QLatin1String("PICT"))
        buildFrameOrImage(c, k != QLatin1String("FRAM"));
    else if (k == QLatin1String("LINE"))
        buildLine(c);
    else if (k == QLatin1String("SHAP"))
        buildShape(c);
}

// ---- shared steps ----

forms::Control &PageBuilder::addControl(const QString &progId, const QString &name)
{
    return m_dlg.Controls().Add(progId, name, &m_dlg.pic);
}

void PageBuilder::intoPage(forms::Control &control) { m_dlg.placeOnPage(control); }

void PageBuilder::countWidth(const forms::Control &control)
{
    m_page.pageWidth = qMax(m_page.pageWidth, control.Left() + control.Width());
}

void PageBuilder::applyFont(forms::Control &control, const ControlLine &c, bool bold)
{
    if (isNumber(c.fontSize))
        control.setFontSize(double(wholeNumberOf(c.fontSize)));
    if (!c.fontName.isEmpty())
        control.setFontName(c.fontName);
    if (bold && c.bold)
        control.setFontBold(true);
}

// Labels, check and option boxes: fore colour, the page colour behind, BACKCOLOR= last.
void PageBuilder::applyChoiceColours(forms::Control &control, const ControlLine &c)
{
    if (c.foreColor)
        control.setForeColor(*c.foreColor);
    if (m_page.pageColor != 0)
        control.setBackColor(m_page.pageColor);
    if (c.backColor)
        control.setBackColor(*c.backColor);
}

void PageBuilder::registerToken(const QString &kind, const QString &name)
{
    m_page.registry += kind + u'.' + name + u'|';
}

QString PageBuilder::autoName(const QString &suffix)
{
    return QString::number(m_page.nameCounter) + suffix;
}

// Check and option boxes are asked for 100 twips; they keep one line of text.
double PageBuilder::oneLineHeight() { return qMax(100.0, m_dlg.TextHeight(QStringLiteral("A")) + 30); }

double PageBuilder::measure(const QString &text, bool bold)
{
    if (!bold)
        return m_dlg.TextWidth(text);
    m_dlg.setFontBold(true);
    const double width = m_dlg.TextWidth(text);
    m_dlg.setFontBold(false);
    return width;
}

// The caption label of a text box or list: named counter & "Lbl", at (X, Y).
forms::Label &PageBuilder::captionLabel(const ControlLine &c, bool fontRule)
{
    auto &label = static_cast<forms::Label &>(addControl(QStringLiteral("VB.Label"), autoName(QStringLiteral("Lbl"))));
    ++m_page.nameCounter;
    label.setCaption(c.caption);
    if (fontRule)
        applyFont(label, c, false);
    if (c.foreColor)
        label.setForeColor(*c.foreColor);
    if (m_page.pageColor != 0)
        label.setBackColor(m_page.pageColor);
    if (c.bold)
        label.setFontBold(true);
    label.Move(m_page.x, m_page.y);
    return label;
}

} // namespace workshop
