// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/checksum.h"

#include <array>

namespace pp {

namespace {

// Computes a CRC-32 bytewise: makeTable works out the eight shift steps for each byte value at
// compile time, and crc32 looks them up.
constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = kTable[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  // Empty input gives 0, as this undoes the starting value.
  return c ^ 0xFFFFFFFFu;
}

}  // namespace pp
