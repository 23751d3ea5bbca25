#pragma once
// The engine tag that marks every object the hole may swallow. Both hole volumes ignore objects
// without it, whatever components they carry.

#include <string_view>

inline constexpr std::string_view kHolableTag = "Holable";
