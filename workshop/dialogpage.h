#pragma once
// The page builder: reads each line of a FORM{ page (DIM, CONST, HELP ...
// END, REM and control lines), reads the common attributes, moves the shared
// placement point and builds the control on frmDlg. Errors before the build
// step escape to the runner (they end the run); errors from the build step
// on end only the line.
#include "dialogsession.h"

#include <QString>

#include <functional>
#include <optional>


namespace script {
class Engine;
class VariableStore;
}

namespace workshop {

// One control line with its common attributes, read in the given order.
struct ControlLine {
    QString text; // blank-collapsed, blanks around "=" removed
    QString kind; // first four characters, upper-cased
    QString name; // NAME=, upper-cased
    QString caption;
    std::optional<long> backColor;
    std::optional<long> foreColor;
    QString fontName;
    QString fontSize;
    QString enabled;
    QString valid;
    QString len;
    QString defaultValue;
    bool bold = false;
};

class PageBuilder {
public:
    PageBuilder(script::Engine &engine, DialogSession &session);

    // One page line (trimmed and joined by the page cycle).
    void pageLine(const QString &line);
    // The attribute of a line, with named constants replaced.
    QString param(const QString &text, const QString &key) const;

    // The file of a line's PICTURE= attribute (set by the runner).
    std::function<QString(const QString &line)> picturePath;

private:
    bool nonControlLine(const QString &line, const QString &kind);
    void controlLine(QString line, const QString &kind);
    void checkPreviouslyDefined(const QString &name);
    void readCommon(ControlLine &c);
    void placeX(const QString &value);
    void placeY(const QString &value);
    void build(const ControlLine &c);

    // dialogpage_lists.cpp
    void buildForm(const ControlLine &c);
    void buildButton(const ControlLine &c, bool array);
    void buildList(const ControlLine &c);
    void listItems(forms::Control &list, const ControlLine &c);
    // dialogpage_text.cpp
    void buildText(const ControlLine &c);
    void buildLabel(const ControlLine &c, bool link);
    void buildCheck(const ControlLine &c);
    void buildOption(const ControlLine &c);
    void placeChoice(forms::Control &box, const ControlLine &c);
    void captionChoice(forms::Control &box, const ControlLine &c);
    void finishChoice(forms::Control &box, const ControlLine &c, const QString &name);
    // dialogpage_shapes.cpp
    void buildFrameOrImage(const ControlLine &c, bool image);
    void buildLine(const ControlLine &c);
    void buildShape(const ControlLine &c);

    // Shared steps
    forms::Control &addControl(const QString &progId, const QString &name);
    forms::Label &captionLabel(const ControlLine &c, bool fontRule);
    void intoPage(forms::Control &control);
    void countWidth(const forms::Control &control);
    void applyFont(forms::Control &control, const ControlLine &c, bool bold);
    void applyChoiceColours(forms::Control &control, const ControlLine &c);
    void registerToken(const QString &kind, const QString &name);
    QString autoName(const QString &suffix);
    double measure(const QString &text, bool bold);
    double oneLineHeight();

    script::Engine &m_engine;
    DialogSession &m_session;
    PageBuild &m_page;
    frmDlg &m_dlg;
};

// The next element of a control array (loaded when above 0) set up to raise
// the dialog event NAME; `token` gets its registry name.
template <class T>
T &eventElement(forms::ControlArray<T> &array, int &counter, long backColor, const QString &name,
                QString &token)
{
    const int index = counter++;
    if (index > 0 && !array.exists(index))
        array.Load(index);
    T &element = array(index);
    element.setBackColor(backColor);
    element.setForeColor(0);
    element.setFontBold(false);
    element.setTag(u'(' + name);
    token = u'(' + name + u'&' + QString::number(index) + u')';
    return element;
}

// The name of an array element in the registry: "(" NAME "&" index ")".
QString arrayTokenName(const QString &name, int index);
// The picture file of a line's PICTURE= attribute ("" when none).
// A value with "+" at position 2 or later is a path expression; a bare name
// lies in the pictures folder ($PICTURES, else the add-in's WorkShop/Pictures).
QString GetPicturePath(const QString &text, const std::function<QString(const QString &)> &resolvePath,
                       const QString &appPath, const script::VariableStore *store = nullptr);
// Every Chr(3) becomes CR LF.
QString ExpandLineBreaks(QString text);

} // namespace workshop
