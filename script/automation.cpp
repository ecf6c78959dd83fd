// External automation objects: CREATEOBJECT( registers a script function
// that sends its argument to an object's Command; DBTASK( talks to the sibling
// database add-in's object.

#include "engine.h"
#include "ide.h"
#include "library.h"
#include "records.h"

#include <com/classregistry.h>
#include <runtime/conversions.h>
#include <runtime/dispatch.h>
#include <runtime/strings.h>
#include <runtime/vberror.h>
#include <vbide/vbe.h>

namespace script {

namespace {

using Result = std::optional<QString>;

const QString kMarletClass = QStringLiteral("Marlet.clsAction");

// The IDE object as the objects' Command receives it.
class IdeObject : public vb::Dispatch {
public:
    explicit IdeObject(vbide::VBE *vbe) : m_vbe(vbe) {}
    QString typeName() const override { return QStringLiteral("VBE"); }
    vb::Variant getProperty(const QString &name) override
    {
        if (m_vbe && vb::sameMember(name, QStringLiteral("Version")))
            return m_vbe->Version();
        return vb::Dispatch::getProperty(name);
    }

private:
    vbide::VBE *m_vbe;
};

vb::Variant ideObject(Engine &e)
{
    return vb::Variant(std::make_shared<IdeObject>(ideOf(e)));
}

// A new object of a class; raises 429 when nobody can make it.
vb::Variant create(Engine &e, const QString &className)
{
    if (!e.hooks().automation)
        vb::raiseError(429);
    return vb::Variant(e.hooks().automation->create(className));
}

vb::Variant command(Engine &e, const vb::Variant &object, const QString &text)
{
    return object.toObject()->call(QStringLiteral("Command"), {vb::Variant(text), ideObject(e)});
}

QString CreateScriptObject(Engine &e, const QString &args)
{
    const qsizetype sep = args.indexOf(kValueSep);
    if (sep < 1) {
        e.ShowScriptError(QStringLiteral("Bad syntax. Use var=CreateObject(\"DllName\",\"FunctionName\")"));
        return QStringLiteral("0");
    }
    EngineState &st = e.state();
    const QString key = kLabelMark + vb::UCase(vb::Trim(args.mid(sep + 1))) + u'(';
    const QString className = vb::Trim(args.left(sep) + QStringLiteral(".clsAction"));
    try {
        if (!st.sObjIndex.contains(key)) {
            if (st.sObjIndex.isEmpty())
                st.objects.clear();
            const vb::Variant object = create(e, className);
            if (!object.isObject()) {
                e.ShowScriptError(QStringLiteral("Can not create object ") + className);
                return QStringLiteral("0");
            }
            st.objects.append(object);
            st.sObjIndex += key + QString::number(st.objects.size()) + kLabelMark;
            if (vb::UCase(className).startsWith(QLatin1String("MARLET.")))
                command(e, object, QStringLiteral("INIT:") + addInFolder(e));
        }
    } catch (const std::exception &error) {
        return QStringLiteral("Error:") + vb::errorDescription(error);
    }
    const qsizetype at = st.sObjIndex.indexOf(key) + key.size();
    return st.sObjIndex.mid(at, st.sObjIndex.indexOf(kLabelMark, at) - at);
}

QString SendMarletCommand(Engine &e, const QString &text)
{
    EngineState &st = e.state();
    try {
        if (!st.oMarlet.isObject()) {
            st.oMarlet = create(e, kMarletClass);
            command(e, st.oMarlet, QStringLiteral("INIT:") + addInFolder(e));
        }
        return vb::CStr(command(e, st.oMarlet, text));
    } catch (const std::exception &error) {
        return QStringLiteral("Error:") + vb::errorDescription(error);
    }
}

} // namespace

void CallObjectFunction(Engine &e, int position, const QString &argumentText)
{
    EngineState &st = e.state();
    const qsizetype end = st.sObjIndex.indexOf(kLabelMark, position);
    if (end < 0) {
        e.ShowScriptError(QStringLiteral("Function calling Error."));
        return;
    }
    try {
        const int number = st.sObjIndex.mid(position, end - position).toInt();
        e.EvaluateExpression(argumentText.left(argumentText.lastIndexOf(u')')));
        const QString value = e.resultText();
        e.result() = vb::Variant(QString());
        const vb::Variant object = st.objects.value(number - 1);
        if (!object.isObject())
            return;
        if (vb::UCase(value) != QLatin1String("SETCONNECTION")) {
            e.result() = command(e, object, value);
        } else if (st.oMarlet.isObject()) {
            const vb::Variant connection = st.oMarlet.toObject()->call(QStringLiteral("GetConnection"), {});
            e.result() = object.toObject()->call(QStringLiteral("SetConnection"), {connection});
        }
    } catch (const std::exception &) {
    }
}

void registerAutomation(Engine &e)
{
    e.registerBuiltin(QStringLiteral("CREATEOBJECT("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return Result(CreateScriptObject(en, a.value(0)));
    });
    e.registerBuiltin(QStringLiteral("DBTASK("), ArgForm::One, [](Engine &en, const QStringList &a) {
        return Result(SendMarletCommand(en, a.value(0)));
    });
}

} // namespace script
