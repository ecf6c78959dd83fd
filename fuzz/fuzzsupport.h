#pragma once
// Shared pieces of the fuzz targets: the input as text, a Qt application for
// the services that need one, prompts that answer at once, and the confines
// of every run: programs are recorded, never started, and files are read and
// written only in a sandbox folder made for the process (removed at its end).
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace win {
class ProgramRecorder;
}

namespace fuzz {

QByteArray bytesOf(const uint8_t *data, size_t size);
// The input decoded as a file this system reads (Windows-1252).
QString textOf(const uint8_t *data, size_t size);

// A GUI application on the offscreen platform, prompts answered with OK
// (input boxes with ""; Cancel after many boxes, so that a run of errors
// ends), the program recorder and the sandbox, which is the add-in folder:
// made once per fuzzing process. HOME and the XDG folders (state, config, data,
// cache, runtime) name folders in the sandbox before the application exists.
void setUpApplication();

// Before each input: the recorder and the prompt count cleared.
void startInput();
// The sandbox folder.
QString sandboxFolder();
// startInput, and the sandbox emptied but for a new WorkShop folder and
// empty home folders; the sandbox folder is returned.
QString freshSandbox();
win::ProgramRecorder &recorder();

// Fails the run (libFuzzer reports a crash with the input) when a property
// that must hold for every input does not.
void require(bool holds, const char *what);

} // namespace fuzz
