// The runner's dialog pages: page start and end, layout, showing the page,
// acting on its result (Next, Previous, Cancel), named forms and show mode.
#include "wizardrunner.h"

#include "blanks.h"
#include "dialogbridge.h"
#include "dialogpage.h"
#include "dialogsession.h"
#include "formattributes.h"
#include "modifydialog.h"
#include "wizardlibrary.h"
#include "wizardrunner_p.h"

#include <addin/codetext.h>
#include <forms/screen.h>
#include <runtime/app.h>
#include <runtime/conversions.h>
#include <runtime/prompts.h>
#include <runtime/vberror.h>
#include <script/codecursor.h>
#include <script/engine.h>
#include <script/records.h>
#include <script/scripttext.h>

#include <exception>
#include <runtime/strings.h>

namespace workshop {

namespace {

const QString ShowErrorMessage = QStringLiteral("Show function Error. Use Form{} script as parameter.");
const QString NestedPageMessage =
    QStringLiteral("A dialog page cannot be shown while another page is on the screen.");

// The NAME= of a FORM line that stores a named form, or "".
QString namedFormName(const PageBuilder &builder, const QString &joined)
{
    if (vb::UCase(joined.left(4)) != QLatin1String("FORM"))
        return {};
    QString line = joined;
    addin::CollapseSpaces(line);
    script::normalizeEquals(line);
    return vb::UCase(builder.param(line, QStringLiteral("NAME=")));
}

// The whole-number page result: numeric text as CLng, any other text 2.
int resultCode(const QString &result)
{
    if (!isNumber(result))
        return 2;
    try {
        return int(wholeNumberOf(result));
    } catch (const std::exception &) {
        return 2;
    }
}

} // namespace

QString WizardRunner::picturePath(const QString &line) const
{
    return GetPicturePath(
        line, [this](const QString &name) { return m_library.ResolvePath(name); }, m_library.appPath(),
        &m_engine.state().vars);
}

void WizardRunner::startPage(Pass &pass)
{
    PageBuild &page = m_dialog->page;
    pass.inForm = true;
    pass.blockFound = true;
    page.helpText.clear();
    page.insideHelp = false;
    page.mustChange.clear();
    page.registry.clear();
    page.pageWidth = 0;
    page.pageColor = 0;
    page.nextGiven = false;
    page.previousGiven = false;
    page.tbxCount = 0;
    page.firstArbtnOfPage = -1;
    m_dialog->sTextMap.clear();
}

void WizardRunner::pageLine(Pass &pass, const QString &joined)
{
    PageBuild &page = m_dialog->page;
    const QString name = pass.showMode ? QString() : namedFormName(*m_builder, joined);
    if (!name.isEmpty()) {
        // A named form is stored, never counted as a page (also on a re-run).
        pass.inForm = false;
        pass.inNamedForm = true;
        pass.namedForm = name;
        pass.namedBlock = QStringLiteral("FORM{") + lineEnd() + joined + lineEnd();
        return;
    }
    if (page.pageCounter + 1 < page.targetPage)
        return; // a page before the one Previous goes back to
    m_builder->pageLine(joined);
    if (m_engine.state().bStop)
        pass.ended = true;
}

void WizardRunner::namedFormLine(Pass &pass, const QString &line)
{
    const QString trimmed = trimBlanks(line);
    pass.namedBlock += trimmed + lineEnd();
    if (!trimmed.startsWith(QLatin1Char('}')))
        return;
    pass.inNamedForm = false;
    // A re-run after Previous reads the block again: the stored form (and what
    // MODIFY made of it) stays.
    const QString key = QChar(1) + pass.namedForm + QChar(1);
    if (!m_dialog->sForms.contains(key))
        m_dialog->sForms += key + pass.namedBlock + QChar(2);
}

void WizardRunner::endPage(Pass &pass, const QString &closingLine)
{
    PageBuild &page = m_dialog->page;
    pass.inForm = false;
    page.insideHelp = false;
    if (page.contentBottom > 100)
        layoutPage();
    page.x = 100;
    page.y = 100;
    // A caption above the last box lines up the controls of its row; the next page
    // starts a row of its own.
    page.captionAbove = false;
    page.nameCounter = 0;
    page.contentBottom = 100;
    page.highestPage = qMax(page.highestPage, ++page.pageCounter);
    frmDlg &dlg = m_dialog->dlg;
    if (!page.previousGiven)
        dlg.cmdPrev.setEnabled(page.pageCounter >= 2);
    if (page.pageCounter < page.targetPage)
        return;
    page.targetPage = 0;
    if (!pass.showMode) {
        RestoreDialogValues(m_engine, *m_dialog, page.pageCounter);
        removeHistoryBlock(m_engine.state().sHistory, page.pageCounter);
    }
    if (isLastPage(pass)) {
        if (!page.nextGiven)
            dlg.cmdNext.setCaption(QStringLiteral("Finish"));
        dlg.cmdNext.setDefault(true);
    }
    page.nextGiven = false;
    page.previousGiven = false;
    const QString result = displayPage(closingLine);
    if (pass.showMode)
        finishShownPage(pass, result);
    else
        actOnResult(pass, result);
}

namespace {

constexpr double FrameWidth = 240;   // a window's side frames, twips
constexpr double FrameHeight = 500;  // its title bar and bottom frame
constexpr double BarHeight = 255;    // the horizontal scroll bar
// How far a page reaches, in twips: its area is drawn on an image of its
// size, so a control placed or sized far beyond any screen is cut there.
constexpr double WidestPage = 60000;
constexpr double TallestPage = 240000;

// A scroll bar's range for `overflow` twips of page out of sight, at least `least`.
void setScrollRange(forms::ScrollBar &bar, double overflow, double least)
{
    const int max = int(qBound(least, overflow, TallestPage));
    const int small = qMax(1, max < 1000 ? max / 10 : max / 20);
    bar.setMax(max);
    bar.setSmallChange(small);
    bar.setLargeChange(2 * small);
    bar.setValue(0);
}

} // namespace

// The dialog's size, the fixed buttons under the page and the scroll range.
// The dialog stays within the screen's free area: the rest of the page is
// reached with the scroll bars.
void WizardRunner::layoutPage()
{
    PageBuild &page = m_dialog->page;
    frmDlg &dlg = m_dialog->dlg;
    const double usable = qMin(forms::Screen::Height() - 1400, forms::Screen::AvailableHeight() - FrameHeight - 850);
    double pageWidth = qBound(6500.0, page.pageWidth + 200, WidestPage);
    const double contentBottom = qMin(page.contentBottom, TallestPage);
    const double widest = qMax(forms::Screen::AvailableWidth() - FrameWidth, 6850.0);
    const double overflow = qMax(0.0, pageWidth + 350 - widest);
    const double dialogWidth = pageWidth + 350 - overflow;
    const double bar = overflow > 0 ? BarHeight : 0;
    dlg.cmdHelp.setContainer(dlg.pic);
    dlg.txtHelp.setContainer(dlg.pic);
    double dialogHeight = usable + 850;
    double y = dialogHeight - 850;
    if (contentBottom + bar <= usable) {
        dialogHeight = contentBottom + bar + 850;
        dlg.vs.setVisible(false);
        pageWidth += 220;
        y = contentBottom + bar;
    }
    const double shownWidth = pageWidth - overflow; // the page area's width on the screen
    dlg.Move(dlg.Left(), dlg.Top(), dialogWidth, dialogHeight);
    dlg.Line1.setX1(10);
    dlg.Line1.setY1(y);
    dlg.Line1.setX2(dialogWidth - 10);
    dlg.Line1.setY2(y);
    dlg.cmdCancel.setTop(y + 90);
    dlg.cmdNext.Move(shownWidth - 1200, y + 90);
    dlg.cmdPrev.Move(shownWidth - 2300, y + 90);
    dlg.combo.Move(shownWidth - 5000, y + 90);
    dlg.cmdHelp.Move(shownWidth - 245, 30);
    dlg.txtHelp.setText({});
    if (page.helpText.size() > 1)
        dlg.txtHelp.setText(page.helpText);
    page.helpText.clear();
    dlg.pic.setBackColor(dlg.BackColor());
    dlg.pic.Move(0, 0, pageWidth, dialogHeight - 940 - bar);
    dlg.vs.Move(shownWidth + 10, 0, dlg.vs.Width(), dlg.pic.Height() - 30);
    setScrollRange(dlg.vs, contentBottom + 500 - usable, 500);
    if (overflow > 0) {
        dlg.hs.Move(0, dlg.pic.Height(), shownWidth, bar);
        setScrollRange(dlg.hs, overflow, 1);
        dlg.hs.setVisible(true);
    }
}

// The last page: no "FORM{" in the first 40 characters of what remains.
bool WizardRunner::isLastPage(const Pass &pass) const
{
    return !vb::UCase(pass.rest.left(40)).contains(QLatin1String("FORM{"));
}

QString WizardRunner::displayPage(const QString &closingLine)
{
    script::EngineState &st = m_engine.state();
    if (st.bNoShow) {
        st.bNoShow = false;
        return closingLine;
    }
    DialogSession &s = *m_dialog;
    s.mBtn = std::make_unique<ClsEvent>(); // a new relay per page: one event per click
    s.mBtn->FormEvent = [this](const QString &name) { mBtn_FormEvent(m_engine, *m_dialog, name); };
    s.dlg.mBtnEvent = s.mBtn.get();
    s.dlg.txtInfo.setText(s.page.registry);
    return s.dlg.Display(m_library.VBInst(), s.page.mustChange);
}

void WizardRunner::actOnResult(Pass &pass, const QString &result)
{
    PageBuild &page = m_dialog->page;
    const int code = resultCode(result);
    if (code > 1 || code == 1)
        CollectDialogValues(m_engine, *m_dialog, page.registry, page.pageCounter);
    m_dialog->dlg.Unload();
    if (code > 1)
        return;
    if (code == 1) {
        page.targetPage = page.pageCounter - 1;
        page.pageCounter = 0;
        page.registry.clear();
        pass.rest = pass.wholeScript;
        return;
    }
    pass.cancelled = true;
    pass.ended = true;
}

void WizardRunner::finishShownPage(Pass &pass, const QString &result)
{
    PageBuild &page = m_dialog->page;
    m_engine.result() = vb::Variant(result);
    if (resultCode(result) == 2)
        CollectDialogValues(m_engine, *m_dialog, page.registry, page.pageCounter);
    m_dialog->dlg.Unload();
    m_engine.state().bNoShow = false;
    pass.ended = true;
}

// A text that is not a FORM{ block names a stored form.
bool WizardRunner::showModeText(QString &text)
{
    if (vb::UCase(text.left(5)) == QLatin1String("FORM{"))
        return true;
    const QString key = QChar(1) + vb::UCase(text.chopped(qMin<qsizetype>(2, text.size()))) + QChar(1);
    const QString &forms = m_dialog->sForms;
    const qsizetype at = forms.indexOf(key);
    const qsizetype end = at < 0 ? -1 : forms.indexOf(QChar(2), at + key.size());
    if (end < 0)
        return false;
    text = forms.mid(at + key.size(), end - at - key.size());
    return true;
}

void WizardRunner::showPage(const QString &value, bool noShow)
{
    script::EngineState &st = m_engine.state();
    if (m_dialog->dlg.isDisplayed()) {
        m_engine.ShowScriptError(NestedPageMessage);
        return;
    }
    QString text = value + lineEnd();
    if (!showModeText(text)) {
        m_engine.ShowScriptError(ShowErrorMessage);
        st.bNoShow = false;
        return;
    }
    st.bNoShow = noShow;
    const PageBuild saved = m_dialog->page;
    PageBuild &page = m_dialog->page;
    page.showMode = true;
    page.pageCounter = 0;
    page.highestPage = 0;
    page.targetPage = 0;
    page.x = page.y = 100;
    page.rowTop = 0;
    page.contentBottom = 100;
    Pass pass;
    pass.showMode = true;
    pass.rest = text;
    try {
        lineLoop(pass);
    } catch (const std::exception &error) {
        vb::Screen::setMousePointer(vb::vbDefault);
        vb::MsgBox(vb::errorDescription(error));
        m_dialog->dlg.Unload();
    }
    st.bNoShow = false;
    const PageBuild after = m_dialog->page;
    page = saved; // the calling page's state; the element counters go on
    page.btnCount = after.btnCount;
    page.achkCount = after.achkCount;
    page.arbtnCount = after.arbtnCount;
    page.arCmbCount = after.arCmbCount;
    page.lblRefCount = after.lblRefCount;
    page.m_lstCount = after.m_lstCount;
    page.captionAbove = after.captionAbove;
}

void WizardRunner::registerDialogStatements()
{
    using script::Engine;
    using script::StatementCall;
    m_engine.registerStatement(QStringLiteral("SHOW"), [this](Engine &, const StatementCall &c) {
        showPage(c.value, false);
    });
    m_engine.registerStatement(QStringLiteral("NOSHOW"), [this](Engine &, const StatementCall &c) {
        showPage(c.value, true);
    });
    m_engine.registerBuiltin(QStringLiteral("SHOW("), script::ArgForm::One,
                             [this](Engine &e, const QStringList &args) {
                                 showPage(args.value(0), false);
                                 return std::optional<QString>(e.resultText());
                             });
    m_engine.registerStatement(QStringLiteral("MODIFY"), [this](Engine &e, const StatementCall &c) {
        ModifyDialogControl(e, *m_dialog, c.value, [this](const QString &line) { return picturePath(line); });
    });
    m_engine.registerStatement(QStringLiteral("UNLOAD"), [this](Engine &e, const StatementCall &c) {
        // Only from a dialog event's Sub: the Sub returns next, the page closes after it.
        script::CodeCursor *code = e.currentCode();
        if (!e.state().bEvent || e.state().iDepth < 1 || !code || !code->moveTo(script::kEndSubRecord))
            return;
        m_dialog->dlg.CloseDlg(c.value);
    });
}

} // namespace workshop
