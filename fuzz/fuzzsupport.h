#pragma once
// Shared pieces of the fuzz targets: the input as text, a Qt application for
// the services that need one, prompts that answer at once.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

QByteArray bytesOf(const uint8_t *data, size_t size);
// The input decoded as a file this system reads (Windows-1252).
QString textOf(const uint8_t *data, size_t size);

// A GUI application on the offscreen platform, and prompts answered with OK
// (input boxes with ""): made once per fuzzing process.
void setUpApplication();

// Fails the run (libFuzzer reports a crash with the input) when a property
// that must hold for every input does not.
void require(bool holds, const char *what);

} // namespace fuzz
