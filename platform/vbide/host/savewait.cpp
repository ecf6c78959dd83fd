#include "savewait.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QScreen>

namespace vbide {

namespace {

// A wait shorter than this shows no box: the window only keeps painting.
constexpr std::chrono::milliseconds kBoxAfter(300);

QString waitText(const QString &file, int room, const QFontMetrics &metrics)
{
    const QString shown = metrics.elidedText(QDir::toNativeSeparators(file), Qt::ElideMiddle, room);
    return QStringLiteral("Another program is saving this file now:\n%1\n"
                          "This save waits until that one ends, then goes on. Cancel saves nothing.")
        .arg(shown);
}

} // namespace

SaveWait::SaveWait(QWidget *window, std::function<void(const QString &)> say)
    : m_window(window), m_say(std::move(say))
{
}

SaveWait::~SaveWait() = default;

bool SaveWait::waiting(const QString &file, std::chrono::milliseconds waited)
{
    if (m_file != file || !m_box || m_box->isHidden()) {
        m_file = file;
        if (waited >= kBoxAfter)
            showBox();
    }
    if (!m_box || m_box->isHidden()) {
        // Painted, and nothing typed or clicked reaches the windows meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    QCoreApplication::processEvents();
    m_cancelled = m_box->wasCanceled();
    return !m_cancelled;
}

void SaveWait::taken()
{
    if (m_box)
        m_box->hide();
    if (m_say)
        m_say(QStringLiteral("Saving..."));
}

void SaveWait::showBox()
{
    if (!m_box) {
        m_box = std::make_unique<QProgressDialog>(m_window);
        m_box->setWindowTitle(QStringLiteral("Save"));
        m_box->setWindowModality(Qt::ApplicationModal);
        m_box->setCancelButtonText(QStringLiteral("Cancel"));
        m_box->setRange(0, 0); // no end it could tell
        m_box->setAutoClose(false);
        m_box->setAutoReset(false);
        m_box->setMinimumDuration(0);
    }
    const QScreen *screen = m_window && m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 2 / 3 : 600;
    m_box->reset();
    m_box->setLabelText(waitText(m_file, room, m_box->fontMetrics()));
    m_box->adjustSize();
    m_box->show();
    if (m_say)
        m_say(QStringLiteral("Waiting: another program is saving %1 now.").arg(QDir::toNativeSeparators(m_file)));
}

} // namespace vbide
