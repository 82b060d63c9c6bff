// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string_view>

namespace pp {

/// CRC-32 (the IEEE polynomial used by zip and PNG) of the bytes; crc32("123456789") is 0xCBF43926.
std::uint32_t crc32(std::string_view bytes);

}  // namespace pp
