// The operand evaluator: one operand (literal, number, special name, variable,
// dialog value, designer read, array element or call) as text.

#include "engine.h"

#include "library.h"
#include "dialogvalues.h"

#include "numbers.h"
#include "records.h"
#include "scripttext.h"
#include "valuequote.h"

#include <runtime/conversions.h>
#include <runtime/vberror.h>

#include <QDir>
#include <QFileInfo>

#include <new>
#include <runtime/strings.h>

namespace script {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The add-in's WorkShop folder, its name as the disk has it (the files' own "WorkShop"
// when it is not there): one "/" after the add-in's folder, none at the end.
QString workShopFolderOf(QString appPath)
{
    while (appPath.size() > 1 && appPath.endsWith(u'/'))
        appPath.chop(1);
    const QString usual = QStringLiteral("WorkShop");
    if (!appPath.isEmpty() && !QFileInfo(appPath + u'/' + usual).isDir()) {
        const QStringList folders = QDir(appPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &folder : folders)
            if (folder.compare(usual, Qt::CaseInsensitive) == 0)
                return appPath + u'/' + folder;
    }
    return (appPath == QLatin1String("/") ? QString() : appPath) + u'/' + usual;
}

// Special names tested before variables.
std::optional<QString> specialName(const QString &name, bool &notFlag)
{
    struct Entry {
        QStringView name;
        const char *text;
    };
    static constexpr Entry kTable[] = {
        {u"TRUE", "True"}, {u"ME", "Me"}, {u"FALSE", "False"}, {u"(", ""}, {u")", ""},
        {u"VBCRLF", "\r\n"}, {u"MWCANCEL", "0"}, {u"MWNEXT", "2"}, {u"MWFIN", "2"}, {u"MWPREV", "1"},
    };
    if (name.size() > 8 || name.isEmpty())
        return std::nullopt;
    if (name == QStringView(u"NOT")) {
        notFlag = !notFlag;
        return QString();
    }
    for (const Entry &e : kTable) {
        if (name == e.name)
            return QString::fromLatin1(e.text);
    }
    return std::nullopt;
}

// What simpleOperand gives for a literal (a quoted text or a plain number),
// which needs nothing but the text; nothing for any other text.
std::optional<QString> literalValue(const QString &text)
{
    QString t = text;
    if (t.size() > 1 && t.endsWith(u')'))
        t.chop(1);
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        return literalText(QStringView(t).mid(1, t.size() - 2));
    if (t.startsWith(u'"') || t.startsWith(kValueQuote))
        return t.mid(1, t.size() - 2);
    if (isScriptNumber(t) && !t.startsWith(u'&'))
        return t;
    return std::nullopt;
}

// The upper-cased name simpleOperand looks up among the variables before
// anything else for `text`; empty for a text it reads otherwise.
QString variableName(const QString &text)
{
    QString t = text;
    if (t.size() > 1 && t.endsWith(u')'))
        t.chop(1);
    if (t.isEmpty() || t.startsWith(u'"') || t.startsWith(kValueQuote) || t.contains(u'.') || isScriptNumber(t))
        return {};
    const QString name = upperCased(t);
    bool notFlag = false;
    if (specialName(name, notFlag) || notFlag || name == QStringView(u"$APPNAME") || name == QStringView(u"$APPPATH")
        || name == QStringView(u"RESULT"))
        return {};
    return name;
}

QString negated(const QString &text)
{
    try {
        const auto n = scriptNumber(text);
        return n ? scriptNumberText(-*n) : QString();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

QString Engine::EvaluateOperand(QString &text)
{
    text = evaluateOperandText(text);
    return text;
}

QString Engine::evaluateOperandText(QString text)
{
    if (m_st.bStop || text.isEmpty())
        return {};
    const QChar first = text.at(0); // at(): reading must not detach the shared text
    bool negate = false;
    if (text.size() > 1 && first == u'-') {
        text.remove(0, 1);
        negate = true;
    }
    if (first == u'"')
        return text.mid(1, text.size() - 2);
    if (first == kValueQuote)
        return valueOfQuoted(QStringView(text).mid(1, text.size() - 2));
    // The arguments keep their value quotes: each call form reads them.
    const qsizetype bracket = text.indexOf(u'(');
    if (bracket >= 2) {
        QString name = upperCased(text.left(bracket + 1));
        name.replace(kValueQuote, u'"');
        const QString args = text.mid(bracket + 1);
        const auto it = m_builtins.constFind(name);
        if (it != m_builtins.cend())
            return builtinOperand(*it, name, args);
        return callOperand(name, args, negate);
    }
    try {
        const auto found = argumentValue(text);
        if (!found)
            return {};
        return negate ? negated(*found) : *found;
    } catch (const std::exception &) {
        return {};
    }
}

// Sorts a flat operand by what its value needs, as evaluateOperandText reads it.
void Engine::classifyOperand(FlatToken &token)
{
    const QString &text = token.operand;
    if (text.isEmpty())
        return;
    const QChar first = text.at(0);
    if (text.size() > 1 && first == u'-')
        return;
    if (first == u'"' || first == kValueQuote) {
        token.kind = FlatToken::Kind::Constant;
        token.known = text.mid(1, text.size() - 2);
        token.number = KnownNumber::of(token.known);
        return;
    }
    if (text.contains(kValueQuote))
        return;
    if (const qsizetype bracket = text.indexOf(u'('); bracket >= 2) {
        token.kind = FlatToken::Kind::Call;
        token.known = upperCased(text.left(bracket + 1));
        token.args = text.mid(bracket + 1);
        token.inner = token.args.left(token.args.lastIndexOf(u')'));
        token.innerConstant = literalValue(token.inner);
        if (!token.innerConstant)
            token.innerName = variableName(token.inner);
        return;
    }
    QString t = text;
    if (t.size() > 1 && t.endsWith(u')'))
        t.chop(1);
    if (isScriptNumber(t)) {
        if (!t.startsWith(u'&')) {
            token.kind = FlatToken::Kind::Constant;
            token.known = t;
            token.number = KnownNumber::of(t);
        }
        return;
    }
    const QString name = upperCased(t);
    bool notFlag = false;
    if (const auto special = specialName(name, notFlag)) {
        if (!notFlag) { // a fixed text such as vbCrLf or True
            token.kind = FlatToken::Kind::Constant;
            token.known = *special;
            token.number = KnownNumber::of(token.known);
        }
        return;
    }
    if (notFlag || name.contains(u'.') || name == QStringView(u"$APPNAME") || name == QStringView(u"$APPPATH")
        || name == QStringView(u"RESULT"))
        return;
    token.kind = FlatToken::Kind::Variable;
    token.known = name;
}

// The built-in a call token names, looked up once while no built-in is added.
const Engine::Builtin *Engine::builtinOf(const FlatToken &token)
{
    if (token.builtinsVersion != m_builtinsVersion) {
        const auto it = m_builtins.constFind(token.known);
        token.builtin = it != m_builtins.cend() ? &*it : nullptr;
        token.builtinsVersion = m_builtinsVersion;
    }
    return token.builtin;
}

// A simple operand that may be one literal or one written value (a call's
// argument): the text it stands for; any other text as simpleOperand reads it.
std::optional<QString> Engine::argumentValue(const QString &text)
{
    const qsizetype n = text.size();
    if (n >= 2 && text.front() == kValueQuote && text.back() == kValueQuote
        && text.indexOf(kValueQuote, 1) == n - 1)
        return valueOfQuoted(QStringView(text).mid(1, n - 2));
    if (n >= 2 && text.front() == u'"' && text.back() == u'"')
        return literalText(QStringView(text).mid(1, n - 2));
    if (!text.contains(kValueQuote))
        return simpleOperand(text);
    QString t = text;
    t.replace(kValueQuote, u'"');
    return simpleOperand(t);
}

std::optional<QString> Engine::simpleOperand(const QString &text)
{
    QString t = text;
    if (t.size() > 1 && t.endsWith(u')'))
        t.chop(1);
    if (t.startsWith(u'"') || t.startsWith(kValueQuote))
        return t.mid(1, t.size() - 2);
    if (isScriptNumber(t)) {
        if (t.startsWith(u'&'))
            return QString::number(vb::CLng(vb::Variant(t)));
        return t;
    }
    const QString name = upperCased(t);
    if (auto special = specialName(name, m_st.bNot))
        return special;
    if (name == QStringView(u"$APPNAME"))
        return m_hooks.projectName ? m_hooks.projectName() : QString();
    if (name == QStringView(u"$APPPATH")) {
        const QString file = m_hooks.projectFileName ? m_hooks.projectFileName() : QString();
        const qsizetype slash = qMax(file.lastIndexOf(u'\\'), file.lastIndexOf(u'/'));
        return slash < 0 ? QString() : file.left(slash + 1);
    }
    if (name == QStringView(u"RESULT"))
        return m_st.sOutput;
    return namedValue(name, t);
}

// Dotted names, variables, dialog values and the late special names.
std::optional<QString> Engine::namedValue(const QString &name, const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0) {
        const QString a = text.left(dot);
        const QString b = vb::UCase(text.mid(dot + 1));
        m_st.bQuietLookup = true;
        QString value = evaluateOperandText(a);
        m_st.bQuietLookup = false;
        if (value.isEmpty())
            value = a;
        if (b == QLatin1String("INDEX"))
            return QString::number(m_st.listIndex);
        if (b == QLatin1String("ITEM"))
            return m_st.listItem;
        const QString path = value + u'.' + text.mid(dot + 1);
        return m_hooks.readDesignerObject ? m_hooks.readDesignerObject(path) : ReadDesignerObject(*this, path);
    }
    if (const auto e = findVariable(name)) {
        if (!e->declared)
            return e->inlineValue;
        return m_st.vars.text(e->slot);
    }
    if (auto dialog = dialogValue(name))
        return dialog;
    const QString appPath = m_hooks.appPath ? m_hooks.appPath() : QString();
    if (name == QLatin1String("$TVPATH"))
        return appPath;
    if (name == QLatin1String("$SCRIPTNAME"))
        return m_st.scriptName;
    if (name == QLatin1String("$PATH"))
        return workShopFolderOf(appPath);
    if (!m_st.bQuietLookup)
        ShowScriptError(QStringLiteral("Variable ") + name + QStringLiteral(" is not found"));
    return std::nullopt;
}

// A dialog value "KIND.NAME=value" Chr(6): event values first, then the history.
std::optional<QString> Engine::dialogValue(const QString &name)
{
    const QString key = u'.' + name + u'=';
    const QString *source = nullptr;
    qsizetype at = -1;
    if (m_st.bEvent && (at = m_st.sEventValues.indexOf(key)) >= 0)
        source = &m_st.sEventValues;
    else if ((at = m_st.sHistory.indexOf(key)) >= 0)
        source = &m_st.sHistory;
    if (!source)
        return std::nullopt;
    const QString kind = source->mid(qMax<qsizetype>(0, at - 4), qMin<qsizetype>(4, at));
    const qsizetype start = at + key.size();
    const qsizetype end = source->indexOf(QChar(6), start);
    if (end < 0)
        return QString();
    QString value = source->mid(start, end - start);
    if (kind == QLatin1String("COMB") || kind == QLatin1String("MLIS")) {
        const qsizetype idx = value.lastIndexOf(QChar(11));
        if (idx >= 0) {
            QString listPart = value.mid(idx + 1);
            const qsizetype item = listPart.lastIndexOf(QChar(10));
            if (item >= 0) {
                m_st.listItem = listPart.mid(item + 1);
                listPart.truncate(item);
            }
            m_st.listIndex = listPart.toLong();
            value.truncate(idx);
            if (kind == QLatin1String("COMB"))
                m_st.listItem = value;
            m_st.listItem = unescapeDialogValue(m_st.listItem);
        }
    } else if ((kind == QLatin1String("RADI") || kind == QLatin1String("OPTI") || kind == QLatin1String("CHEC"))
               && value.size() < 4) {
        value = value.startsWith(u'1') ? QStringLiteral("True") : QStringLiteral("False");
    }
    return unescapeDialogValue(value);
}

std::optional<int> Engine::arraySlot(const QString &arrayName) const
{
    std::optional<VarEntry> e;
    if (m_st.iDepth > 0)
        e = m_st.vars.findDeclared(arrayName + QStringLiteral("__") + QString::number(m_st.iDepth));
    if (!e)
        e = m_st.vars.findDeclared(arrayName);
    if (!e)
        return std::nullopt;
    return e->slot;
}

// An array element, an object function or a script Function.
QString Engine::callOperand(const QString &name, const QString &args, bool negate)
{
    try {
        if (const auto slot = arraySlot(name)) {
            const long arrayNo = vb::CLng(m_st.vars.value(*slot));
            const auto index = argumentValue(args.left(args.lastIndexOf(u')')));
            return index ? AccessScriptArray(arrayNo, *index) : QString();
        }
        QString value;
        const QString code = valueQuotesAsLiterals(args); // read again as an expression
        const qsizetype obj = m_st.sObjIndex.indexOf(QChar(1) + name);
        if (obj >= 0) {
            const int position = int(obj + 1 + name.size());
            if (m_hooks.callObjectFunction)
                m_hooks.callObjectFunction(position, code);
            else
                CallObjectFunction(*this, position, code);
            value = resultText();
        } else {
            RunCode(QStringLiteral("Call ") + name + code + u':');
            value = resultText();
        }
        return negate ? negated(value) : value;
    } catch (const std::bad_alloc &) {
        throw; // ends the run (runChunk)
    } catch (const std::exception &) {
        return {};
    }
}

QString Engine::builtinOperand(const Builtin &b, const QString &name, const QString &args, const QString *inner,
                               const QString *innerValue)
{
    // The text between the brackets (given when it was read before).
    const auto between = [&] { return inner ? *inner : args.left(args.lastIndexOf(u')')); };
    // One argument list per nesting level, used again: a call copies nothing
    // (a built-in may run code that calls built-ins of its own meanwhile).
    if (m_argLists.size() <= size_t(m_argDepth))
        m_argLists.emplace_back();
    QStringList &values = m_argLists[size_t(m_argDepth)];
    values.resize(0);
    NestingGuard level(m_argDepth);
    switch (b.form) {
    case ArgForm::None:
        values << QString();
        break;
    case ArgForm::One: {
        if (innerValue) {
            values << *innerValue;
            break;
        }
        const auto v = argumentValue(between());
        if (!v)
            return {};
        values << *v;
        break;
    }
    case ArgForm::List:
        return listFormOperand(b, args);
    case ArgForm::ArrayName: {
        const QString array = vb::UCase(between()) + u'(';
        const auto slot = arraySlot(array);
        if (!slot) {
            ShowScriptError(QStringLiteral("Undeclared array."));
            return {};
        }
        return AccessScriptArray(vb::CLng(m_st.vars.value(*slot)), name.chopped(1));
    }
    }
    try {
        return b.function(*this, values).value_or(QString());
    } catch (const std::bad_alloc &) {
        throw; // ends the run (runChunk)
    } catch (const std::exception &) {
        return {};
    }
}

// "list" form: one argument comes back unchanged; two or three go to the function.
QString Engine::listFormOperand(const Builtin &b, const QString &args)
{
    // One argument between the brackets (a name, a literal) was never
    // reduced: it is valued here; a reduced list is one written value.
    const QString inner = args.left(args.lastIndexOf(u')'));
    if (!inner.startsWith(kValueQuote))
        return argumentValue(inner).value_or(QString());
    const QString joined = valueOfQuoted(QStringView(inner).mid(1, inner.size() - 2));
    QString list = joined + kValueSep;
    QStringList a;
    if (list.startsWith(kValueSep)) {
        a << QString();
    } else {
        const QString first = ExtractQuotedArgument(list);
        if (first.isEmpty())
            return list;
        a << first;
    }
    list.remove(0, 1);
    bool third = false;
    if (list.startsWith(kValueSep)) {
        a << QString();
        third = true;
    } else {
        const QString second = ExtractQuotedArgument(list);
        third = !second.isEmpty();
        a << (third ? second : list);
    }
    if (third) {
        const QString rest = list.mid(1);
        if (rest.isEmpty())
            return joined;
        a << rest.section(kValueSep, 0, 0);
    }
    try {
        if (const auto r = b.function(*this, a))
            return *r;
    } catch (const std::bad_alloc &) {
        throw; // ends the run (runChunk)
    } catch (const std::exception &) {
        return {};
    }
    ShowScriptError(QStringLiteral("Bad parameters"));
    return joined;
}

} // namespace script
