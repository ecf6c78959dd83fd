#pragma once
// A device or pipe (a FIFO, /dev/null, a terminal) written as the text comes, which
// never holds the program for good: opening a FIFO waits for its reader, and a write
// waits for room, each in short steps that ask whether to give up (Ctrl+C came).
#include <QIODevice>

#include <functional>

namespace vb {

class StreamWriter : public QIODevice {
public:
    using GiveUp = std::function<bool()>;
    // Without giveUp, waits as long as it takes.
    explicit StreamWriter(GiveUp giveUp = {});
    ~StreamWriter() override;
    StreamWriter(const StreamWriter &) = delete;
    StreamWriter &operator=(const StreamWriter &) = delete;

    enum class Opened { Yes, GaveUp, Failed };
    // Opens the path for writing; after Failed, errorString() says why.
    Opened openPath(const QString &path);
    bool isSequential() const override { return true; }
    void close() override;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // What was written before a failure or giving up; -1 when nothing was.
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool givingUp() const { return m_giveUp && m_giveUp(); }

    GiveUp m_giveUp;
    int m_fd = -1;
};

} // namespace vb
