#pragma once
// The code view's public variables, which hosts set directly.

namespace controls {

struct ListBoxVariables {
    bool noColor = false;      // True: AddStr stores lines raw, no end-of-procedure test
    bool yesColor = false;     // True: analysis off, the end-of-procedure test stays
    long TheColor = 0;         // level of the current line when the menu opened
    int bTitle = 0;            // 1 library list, 2 workshop code view; non-zero: Text loads all
    bool NoEsc = false;        // Escape does nothing
    bool NoSelection = false;  // no marking in a plain list
};

} // namespace controls
