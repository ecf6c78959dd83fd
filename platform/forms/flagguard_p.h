#pragma once
#include <runtime/flagguard.h>

namespace forms {
using vb::FlagGuard;
} // namespace forms
