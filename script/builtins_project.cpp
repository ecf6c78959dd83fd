// The project built-ins that reach designers: COMPONENTS(, GETPROP(,
// GETSELECTION(, SETPICTURE( and ADD(.

#include "components.h"
#include "engine.h"
#include "ide.h"
#include "library.h"
#include "records.h"

#include <forms/picture.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>
#include <vbide/commoncontrols.h>
#include <vbide/pictureproperties.h>
#include <vbide/vbe.h>
#include <runtime/strings.h>

namespace script {

QString GetComponentProperties(Engine &e, const QString &request); // codepane.cpp

namespace {

using Result = std::optional<QString>;
const QString kFalse = QStringLiteral("False");
const QString kTrue = QStringLiteral("True");

int number(const QString &text)
{
    return vb::CLng(vb::Variant(text));
}

// SETPICTURE(control.property, file): the picture loaded from the file becomes the
// property of the control on the selected designer. Any failure answers "False" and
// changes nothing.
QString SetControlPicture(Engine &e, const QString &args)
{
    try {
        const qsizetype sep = args.indexOf(kValueSep);
        const qsizetype dot = args.indexOf(u'.');
        if (sep < 1 || dot < 1 || dot > sep)
            return kFalse;
        vbide::VBComponent *component = selectedComponent(e);
        vbide::VBControl *control = findControl(component ? component->Designer() : nullptr, args.left(dot));
        if (!control)
            return kFalse;
        const forms::Picture picture = forms::LoadPicture(scriptFilePath(e, args.mid(sep + 1)));
        vbide::setPicture(*component, *control, args.mid(dot + 1, sep - dot - 1), picture.data());
        return kTrue;
    } catch (const std::exception &) {
        return kFalse;
    }
}

// A button on a Toolbar: index, key, caption, style, image; the last item
// names the image list when the toolbar has none.
QString addButton(vbide::Designer &designer, vbide::VBControl &toolbar, QStringList items)
{
    if (toolbar.propertyText(QStringLiteral("ImageList")).isEmpty()) {
        if (items.size() < 2)
            return kFalse;
        vbide::VBControl *list = findControl(&designer, items.last());
        if (!list)
            vb::raiseError(5, items.last() + QStringLiteral(": no such image list"));
        toolbar.setPropertyValue(QStringLiteral("ImageList"), vb::Variant(list->Name()));
    }
    const qsizetype given = items.size();
    items.resize(6);
    if (given < 6)
        items[4] = items[0];
    if (given < 5)
        items[3] = QStringLiteral("0");
    if (given < 4)
        items[2].clear();
    if (given < 3)
        items[1].clear();
    vbide::ToolbarButton button;
    button.key = items[1];
    button.caption = items[2];
    button.style = number(items[3]);
    button.image = number(items[4]);
    vbide::addToolbarButton(toolbar, number(items[0]), button);
    return kTrue;
}

// An image on an ImageList: index, key, picture file (`file`, as a path).
QString addImage(vbide::VBComponent &component, vbide::VBControl &list, const QStringList &items,
                 const QString &file)
{
    const forms::Picture picture = forms::LoadPicture(file);
    vbide::addListImage(component, list, number(items.value(0)), items.value(1), picture.data(),
                        picture.pixmap().width(), picture.pixmap().height());
    return kTrue;
}

// ADD([component.]control, items...): a Toolbar button or an ImageList image.
QString AddControlItems(Engine &e, const QString &args)
{
    const qsizetype sep = args.indexOf(kValueSep);
    if (sep < 1)
        return kFalse;
    const QString target = args.left(sep);
    try {
        const QStringList items = args.mid(sep + 1).split(kValueSep).mid(0, 6);
        const qsizetype dot = target.indexOf(u'.');
        vbide::VBComponent *component = componentOrMe(e, dot >= 1 ? target.left(dot) : QStringLiteral("ME"));
        vbide::Designer *designer = component ? component->Designer() : nullptr;
        if (!designer)
            return kFalse;
        const QString name = dot >= 1 ? target.mid(dot + 1) : target;
        vbide::VBControl *control = findControl(designer, name);
        if (!control)
            vb::raiseError(5, QStringLiteral("Control ") + name + QStringLiteral(" is not on the designer."));
        const QString kind = vb::UCase(control->ClassName());
        if (kind == QLatin1String("TOOLBAR"))
            return addButton(*designer, *control, items);
        if (kind == QLatin1String("IMAGELIST"))
            return addImage(*component, *control, items, scriptFilePath(e, items.value(2)));
        return kTrue;
    } catch (const std::exception &error) {
        e.ShowScriptError(target + QStringLiteral("\r\n") + vb::errorDescription(error));
        return kFalse;
    }
}

} // namespace

void registerProjectBuiltins(Engine &e)
{
    const auto one = [&e](const char *name, QString (*f)(Engine &, const QString &)) {
        e.registerBuiltin(QLatin1String(name), ArgForm::One,
                          [f](Engine &en, const QStringList &a) { return Result(f(en, a.value(0))); });
    };
    one("COMPONENTS(", ListComponents);
    one("GETPROP(", GetComponentProperties);
    one("SETPICTURE(", SetControlPicture);
    one("ADD(", AddControlItems);
    e.registerBuiltin(QStringLiteral("GETSELECTION("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return Result(GetComponentProperties(en, kLabelMark + a.value(0)));
    });
}

} // namespace script
