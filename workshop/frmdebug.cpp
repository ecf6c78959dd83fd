#include <workshop/frmdebug.h>

#include <workshop/debugger.h>

#include <runtime/vberror.h>

namespace workshop {

frmDebug::frmDebug() : Form(QStringLiteral("frmDebug")) {}

void frmDebug::build()
{
    setCaption(QStringLiteral("Ruzuzi Didaze Debug Window"));
    setBorderStyle(3);
    Move(0, 0, 8055 + 120, 4275 + 405);
    const struct { forms::Label &label; double l, t, w, h; const char *caption; } labels[] = {
        {Label1, 150, 60, 2370, 255, "Current CodeLines:"},
        {Label2, 135, 1650, 2835, 270, "Input variable to watch:"},
        {Label4, 6810, 1650, 1095, 255, "Skip N lines:"},
        {Label3, 105, 2250, 2235, 270, "Result TextBox:"},
    };
    for (const auto &l : labels) {
        l.label.Move(l.l, l.t, l.w, l.h);
        l.label.setCaption(QString::fromLatin1(l.caption));
    }
    lstProg.Move(120, 315, 6630, 1110);
    txtEdit.Move(75, 1890, 6630, 315);
    txtSkip.Move(6795, 1890, 1185, 315);
    txtResult.setMultiLine(true);
    txtResult.setScrollBars(2);
    txtResult.Move(90, 2505, 7875, 1665);
    for (forms::Control *c : std::initializer_list<forms::Control *>{&lstProg, &txtEdit, &txtSkip, &txtResult})
        c->setFontName(QStringLiteral("Arial"));
    const struct { controls::TvButton &button; double top; const char *caption; const char *tip; long code; } buttons[] = {
        {cmdOk, 60, "  Go", "Execute operator", 1},
        {cmdOut, 450, "  Out", "Debug after Exit Sub", 3},
        {cmdCancel, 840, "Cancel", "", 0},
        {cmdAbort, 1230, "  Abort", "Abort Script", 2},
    };
    for (const auto &b : buttons) {
        b.button.Move(6900, b.top, 1110, 330);
        b.button.setPropertyBag(controls::TvButton::designBag(
            {QString::fromLatin1(b.caption), {}, QString::fromLatin1(b.tip), 0}));
        const long code = b.code;
        b.button.onClick = [this, code] { choose(code); };
    }
    txtEdit.onKeyPress = [this](int &KeyAscii) {
        if (KeyAscii != 13)
            return;
        KeyAscii = 0;
        if (!txtEdit.Text().isEmpty())
            choose(1);
    };
}

void frmDebug::choose(long code)
{
    m_code = code;
    Hide();
}

long frmDebug::Display()
{
    m_code = 0;
    try {
        Show(forms::vbModal);
    } catch (const std::exception &) {
        return 0;
    }
    return m_code;
}

DebugAnswer showDebugWindow(const DebugPromptView &view)
{
    frmDebug window;
    window.Load();
    window.Move(view.left, view.top);
    for (const QString &line : view.listing)
        window.lstProg.AddItem(line);
    if (window.lstProg.ListCount() > 0)
        window.lstProg.setListIndex(0);
    window.txtResult.setText(view.result);
    DebugAnswer answer;
    answer.choice = DebugChoice(window.Display());
    if (window.isLoaded()) {
        answer.selected = std::max(0, window.lstProg.ListIndex());
        answer.expression = window.txtEdit.Text();
        answer.skip = window.txtSkip.Text();
        answer.left = window.Left();
        answer.top = window.Top();
        window.Unload();
    }
    return answer;
}

} // namespace workshop
