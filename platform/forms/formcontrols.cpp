// The form's Controls collection, controls added by class name, and the form's
// properties by name.

#include <forms/form.h>

#include "formwidget_p.h"
#include "properties_p.h"

#include <forms/canvas.h>
#include <forms/controls.h>
#include <forms/menu.h>
#include <forms/toolbar.h>
#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <array>
#include <runtime/strings.h>

namespace forms {

namespace {

template <class T>
std::unique_ptr<Control> make(ControlHost *host, const QString &name)
{
    return std::make_unique<T>(host, name);
}

struct IntrinsicClass {
    const char *name;
    std::unique_ptr<Control> (*create)(ControlHost *, const QString &);
};

constexpr std::array<IntrinsicClass, 18> IntrinsicClasses{{
    {"CommandButton", make<CommandButton>}, {"TextBox", make<TextBox>},
    {"Label", make<Label>},                 {"CheckBox", make<CheckBox>},
    {"OptionButton", make<OptionButton>},   {"Frame", make<Frame>},
    {"ListBox", make<ListBox>},             {"ComboBox", make<ComboBox>},
    {"HScrollBar", make<HScrollBar>},       {"VScrollBar", make<VScrollBar>},
    {"PictureBox", make<PictureBox>},       {"Image", make<Image>},
    {"Line", make<Line>},                   {"Shape", make<Shape>},
    {"Timer", make<Timer>},                 {"Toolbar", make<Toolbar>},
    {"ImageList", make<ImageList>},         {"Menu", make<Menu>},
}};

// "VB.TextBox" and "MSComctlLib.Toolbar" name the intrinsic class after the dot.
ControlFactory intrinsicFactory(const QString &progId)
{
    const QString shortName = progId.section(QLatin1Char('.'), -1);
    for (const IntrinsicClass &c : IntrinsicClasses)
        if (shortName.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.create;
    return {};
}

vb::Variant objectVariant(Control &c)
{
    // Controls belong to their form; the Variant only refers to one.
    return vb::Variant(std::shared_ptr<vb::Dispatch>(std::shared_ptr<void>(), &c));
}

} // namespace

// ---- ControlsCollection ----

int ControlsCollection::Count() const
{
    return int(m_form.hostedControls().size());
}

Control &ControlsCollection::Item(int position) const
{
    const auto &all = m_form.hostedControls();
    if (position < 0 || position >= int(all.size()))
        vb::raiseError(9);
    return *all[size_t(position)];
}

Control &ControlsCollection::Item(const QString &name, int index) const
{
    if (Control *c = m_form.findControl(name, index))
        return *c;
    vb::raiseError(730, QStringLiteral("Control '%1' not found").arg(name));
}

Control &ControlsCollection::Add(const QString &progId, const QString &name, Control *container)
{
    for (Control *c : m_form.hostedControls())
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
            vb::raiseError(727, QStringLiteral("There is already a control with the name '%1'").arg(name));
    ControlFactory factory;
    if (auto it = m_form.m_factories.find(vb::LCase(progId)); it != m_form.m_factories.end())
        factory = it->second;
    else
        factory = intrinsicFactory(progId);
    if (!factory)
        vb::raiseError(711, QStringLiteral("Invalid class string '%1'").arg(progId));
    std::unique_ptr<Control> control = factory(&m_form, name);
    Control &added = *control;
    m_form.m_dynamic.push_back(std::move(control));
    added.createIfLoaded();
    added.setVisible(false); // controls added by code start hidden
    if (container)
        added.setContainer(*container);
    return added;
}

void ControlsCollection::Remove(const QString &name)
{
    auto &dynamic = m_form.m_dynamic;
    for (auto it = dynamic.begin(); it != dynamic.end(); ++it) {
        if ((*it)->Name().compare(name, Qt::CaseInsensitive) == 0) {
            (*it)->m_removing = true;
            dynamic.erase(it);
            return;
        }
    }
    if (m_form.findControl(name))
        vb::raiseError(365); // "Unable to unload within this context"
    vb::raiseError(730, QStringLiteral("Control '%1' not found").arg(name));
}

std::vector<Control *>::const_iterator ControlsCollection::begin() const
{
    return m_form.hostedControls().begin();
}

std::vector<Control *>::const_iterator ControlsCollection::end() const
{
    return m_form.hostedControls().end();
}

// ---- the form by name ----

namespace {

struct FormProperty {
    const char *name;
    vb::Variant (*get)(Form &);
    void (*set)(Form &, const vb::Variant &);
};

const std::array<FormProperty, 17> FormProperties{{
    {"Name", [](Form &f) { return vb::Variant(f.Name()); }, nullptr},
    {"Caption", [](Form &f) { return vb::Variant(f.Caption()); },
     [](Form &f, const vb::Variant &v) { f.setCaption(vb::CStr(v)); }},
    {"Left", [](Form &f) { return vb::Variant(f.Left()); },
     [](Form &f, const vb::Variant &v) { f.setLeft(vb::CDbl(v)); }},
    {"Top", [](Form &f) { return vb::Variant(f.Top()); },
     [](Form &f, const vb::Variant &v) { f.setTop(vb::CDbl(v)); }},
    {"Width", [](Form &f) { return vb::Variant(f.Width()); },
     [](Form &f, const vb::Variant &v) { f.setWidth(vb::CDbl(v)); }},
    {"Height", [](Form &f) { return vb::Variant(f.Height()); },
     [](Form &f, const vb::Variant &v) { f.setHeight(vb::CDbl(v)); }},
    {"ScaleWidth", [](Form &f) { return vb::Variant(f.ScaleWidth()); }, nullptr},
    {"ScaleHeight", [](Form &f) { return vb::Variant(f.ScaleHeight()); }, nullptr},
    {"WindowState", [](Form &f) { return vb::Variant(f.WindowState()); },
     [](Form &f, const vb::Variant &v) { f.setWindowState(vb::CLng(v)); }},
    {"Enabled", [](Form &f) { return vb::Variant(f.Enabled()); },
     [](Form &f, const vb::Variant &v) { f.setEnabled(vb::CBool(v)); }},
    {"Visible", [](Form &f) { return vb::Variant(f.Visible()); },
     [](Form &f, const vb::Variant &v) { f.setVisible(vb::CBool(v)); }},
    {"KeyPreview", [](Form &f) { return vb::Variant(f.KeyPreview()); },
     [](Form &f, const vb::Variant &v) { f.setKeyPreview(vb::CBool(v)); }},
    {"MousePointer", [](Form &f) { return vb::Variant(f.MousePointer()); },
     [](Form &f, const vb::Variant &v) { f.setMousePointer(vb::CLng(v)); }},
    {"Tag", [](Form &f) { return vb::Variant(f.Tag()); },
     [](Form &f, const vb::Variant &v) { f.setTag(vb::CStr(v)); }},
    {"BackColor", [](Form &f) { return colorVariant(f.BackColor()); },
     [](Form &f, const vb::Variant &v) { f.setBackColor(colorFromVariant(v)); }},
    {"FontName", [](Form &f) { return vb::Variant(f.Font().Name); },
     [](Form &f, const vb::Variant &v) { f.setFontName(vb::CStr(v)); }},
    {"FontSize", [](Form &f) { return vb::Variant(f.Font().Size); },
     [](Form &f, const vb::Variant &v) { f.setFontSize(vb::CDbl(v)); }},
}};

const FormProperty *findFormProperty(const QString &name)
{
    for (const FormProperty &p : FormProperties)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace

vb::Variant Form::getProperty(const QString &name)
{
    if (const FormProperty *p = findFormProperty(name))
        return p->get(*this);
    ensureLoaded();
    if (Control *c = findControl(name))
        return objectVariant(*c);
    vb::raiseError(438);
}

void Form::setProperty(const QString &name, const vb::Variant &value)
{
    const FormProperty *p = findFormProperty(name);
    if (!p)
        vb::raiseError(438);
    if (!p->set)
        vb::raiseError(383);
    p->set(*this, value);
}

vb::Variant Form::call(const QString &member, const QList<vb::Variant> &args)
{
    auto is = [&](const char *name) { return member.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    auto number = [&](int i) { return i < args.size() ? std::optional<double>(vb::CDbl(args[i])) : std::nullopt; };
    if (is("Show"))
        Show(args.isEmpty() ? vbModeless : vb::CLng(args[0]));
    else if (is("Hide"))
        Hide();
    else if (is("Move") && !args.isEmpty())
        Move(*number(0), number(1), number(2), number(3));
    else if (is("Refresh")) {
        ensureLoaded();
        m_window->update();
    } else if (is("SetFocus")) {
        ensureLoaded();
        m_window->activateWindow();
    }
    else if (is("Cls"))
        Cls();
    else if (is("Print"))
        Print(args.isEmpty() ? QString() : vb::CStr(args[0]));
    else if (is("TextWidth") && !args.isEmpty())
        return TextWidth(vb::CStr(args[0]));
    else if (is("TextHeight") && !args.isEmpty())
        return TextHeight(vb::CStr(args[0]));
    else if (is("Controls") && !args.isEmpty()) {
        ensureLoaded();
        if (args[0].isString())
            return objectVariant(Controls().Item(args[0].toString()));
        return objectVariant(Controls().Item(vb::CLng(args[0])));
    } else if (args.isEmpty() && findFormProperty(member))
        return getProperty(member);
    else
        vb::raiseError(438);
    return {};
}

} // namespace forms
