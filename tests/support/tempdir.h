#pragma once
// A temporary folder for one test, removed with the fixture.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDir {
public:
    TempDir();
    // Native path of the folder, ending in "/".
    QString path() const;
    // Full path of a file below the folder; "/" or "\" separate sub-folders.
    QString file(const QString &relative) const;
    // Writes bytes to a file below the folder, creating sub-folders.
    QString write(const QString &relative, const QByteArray &bytes) const;
    // Bytes of a file below the folder; empty when it does not exist.
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
