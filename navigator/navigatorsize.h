#pragma once
// The navigator's smallest size and its first place on the screen.

namespace navigator {

class frmAddIn;

struct NavigatorSize {
    double width, height; // outer, twips
};

// The design minimum, or the screen's free area where that is smaller.
NavigatorSize navigatorMinimum(const frmAddIn &form);
// The top (twips) the navigator opens at.
double navigatorTop(const frmAddIn &form);

} // namespace navigator
