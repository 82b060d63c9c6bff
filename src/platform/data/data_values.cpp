// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/data_values.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "platform/data/number_text.h"

namespace pp {

namespace {

// Turns parsed nodes into typed values. Each reader checks the node's kind, parses into a local
// and writes `out` only on success, so what the caller had there survives an error. The
// whole-number overloads share one template pair, while colour lists and vectors read their parts
// through readDataNumber.
template <class T>
bool wholeFrom(const DataNode& n, T& out) {
  if (!n.isScalar() || n.scalar.empty()) return false;
  const char* b = n.scalar.data();
  const char* e = b + n.scalar.size();
  // std::from_chars takes a leading '-' but no '+', so the plus is stepped over: "+5" reads as 5,
  // and a lone "+" leaves no digits and fails.
  if (*b == '+') ++b;
  T v{};
  auto [p, ec] = std::from_chars(b, e, v);
  // The whole text must be used up: "3.0" stops at the point and is refused, as is a number too
  // big for T, or "-1" for an unsigned T.
  if (ec != std::errc() || p != e) return false;
  out = v;
  return true;
}

template <class T>
std::string whole(const DataNode& n, T& out) {
  if (wholeFrom(n, out)) return {};
  return std::string("expected a whole number") + (std::is_unsigned_v<T> ? " from 0" : "") +
         ", found " + n.describe();
}

}  // namespace

std::string readDataNumber(const DataNode& node, double& out) {
  if (node.isScalar() && !node.scalar.empty()) {
    const char* b = node.scalar.data();
    const char* e = b + node.scalar.size();
    if (*b == '+') ++b;
    double v = 0;
    auto [p, ec] = readNumber(b, e, v);
    // readNumber accepts "inf" and "nan" as well, so the finite check is what keeps them out.
    if (ec == std::errc() && p == e && std::isfinite(v)) {
      out = v;
      return {};
    }
  }
  return "expected a number, found " + node.describe();
}

std::string readDataWhole(const DataNode& node, int& out) {
  return whole(node, out);
}
std::string readDataWhole(const DataNode& node, unsigned& out) {
  return whole(node, out);
}
std::string readDataWhole(const DataNode& node, long& out) {
  return whole(node, out);
}
std::string readDataWhole(const DataNode& node, long long& out) {
  return whole(node, out);
}

std::string readDataBool(const DataNode& node, bool& out) {
  if (node.isScalar() && node.scalar == "true") {
    out = true;
    return {};
  }
  if (node.isScalar() && node.scalar == "false") {
    out = false;
    return {};
  }
  return "expected true or false, found " + node.describe();
}

std::string readDataColor(const DataNode& node, Color& out) {
  const std::string problem =
      "expected a colour #rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a] (0 to 1), found " +
      node.describe();
  if (node.isScalar() && !node.scalar.empty() && node.scalar[0] == '#') {
    const std::string hex = node.scalar.substr(1);
    // With at most eight hex digits the value fits a 32-bit unsigned.
    if (hex.size() != 6 && hex.size() != 8) return problem;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (ec != std::errc() || p != hex.data() + hex.size()) return problem;
    // Six digits are moved up to make room for a full alpha: "#ff8000" becomes 0xff8000ff, giving
    // red 1, green 128/255, blue 0, alpha 1.
    if (hex.size() == 6) value = (value << 8) | 0xffu;
    out = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
           ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
    return {};
  }
  if (!node.isList() || node.items.size() < 3 || node.items.size() > 4) return problem;
  float parts[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    double x = 0;
    // A bad part is reported as a bad colour, with the whole node described.
    if (!readDataNumber(node.items[i], x).empty()) return problem;
    parts[i] = static_cast<float>(x);
  }
  out = {parts[0], parts[1], parts[2], parts[3]};
  return {};
}

std::string readDataVector(const DataNode& node, glm::vec3& out, std::size_t minCount,
                           std::size_t maxCount) {
  // maxCount must not exceed 3, since each item's index picks a component of `v`.
  if (!node.isList() || node.items.size() < minCount || node.items.size() > maxCount) {
    return "expected a list of " + std::to_string(minCount) +
           (maxCount > minCount ? " to " + std::to_string(maxCount) : std::string()) +
           " numbers, found " + node.describe();
  }
  glm::vec3 v(0.0f);
  for (std::size_t i = 0; i < node.items.size(); ++i) {
    double x = 0;
    std::string p = readDataNumber(node.items[i], x);
    // Unlike a colour, a vector passes on the message about the part that failed.
    if (!p.empty()) return p;
    v[static_cast<int>(i)] = static_cast<float>(x);
  }
  out = v;
  return {};
}

}  // namespace pp
