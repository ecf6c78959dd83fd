// SHA-256 of bytes, through the system's crypto library (which uses the processor's SHA
// instructions where it has them).
#pragma once

#include <QByteArray>

namespace vb {

// The 32-byte digest of bytes.
QByteArray sha256(const QByteArray &bytes);

} // namespace vb
