#pragma once
// Seeds for fuzz_record as our own save leaves them: a save of the sample project,
// stopped in thought before each of its steps (what a kill there would leave).
#include <QString>

namespace fuzz {

// Each state as a seed (fuzz_record's input form) in the folder given; how many.
int writeRecordSeeds(const QString &projectFolder, const QString &seedFolder);

} // namespace fuzz
