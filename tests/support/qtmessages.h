#pragma once
// The messages Qt prints (warnings such as "Broken filename passed to
// function") while one of these lives, kept instead of printed.
#include <QStringList>
#include <QtGlobal>

namespace testsupport {

class QtMessages {
public:
    QtMessages() : m_previous(qInstallMessageHandler(&QtMessages::keep)) { kept().clear(); }
    ~QtMessages() { qInstallMessageHandler(m_previous); }
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    const QStringList &messages() const { return kept(); }

private:
    static QStringList &kept()
    {
        static QStringList messages;
        return messages;
    }
    static void keep(QtMsgType, const QMessageLogContext &, const QString &message) { kept() << message; }

    QtMessageHandler m_previous;
};

} // namespace testsupport
