// Numbers written in texts.
#pragma once
#include <string_view>

#include "qzl/build.h"

// The integer after the first '=' of a text (0 when there is none).
build::Int getval(std::string_view from);
