#pragma once
// Private to the engine: the state of one RunCode call and one record.

#include "codecursor.h"
#include "engine.h"
#include "recordcache.h"

#include <memory>

namespace script {

struct Engine::Run {
    CodeCursor code;
    QString restart;       // chunk restart text for top-level backward jumps
    CodeCursor::Mark restartMark; // a newer restart point, its text not yet built
    bool defining = false; // storing a Sub definition
    bool skipping = false; // passing records over until a label is found
    int passes = 0;        // records since the last event pump
    bool done = false;     // the call returns
};

// Lives within one pass, which holds the record's info.
struct Engine::Record {
    int ee = 0;
    int pp = 0;
    const QString &statement;
    RecordInfo *info; // the record as read once
};

} // namespace script
