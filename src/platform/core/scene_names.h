// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace pp {

/// The root object of the 2D user interface; the menus stand below it.
inline constexpr std::string_view kUiRootName = "UI Root";

}  // namespace pp
