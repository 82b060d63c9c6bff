// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/address_policy.h"

#include "platform/services/json.h"

namespace pp {

namespace {

// Enough of an address to recognise it in the log without letting a huge one flood it.
std::string quotedForLog(std::string_view address) {
  constexpr std::size_t kShown = 200;
  if (address.size() <= kShown) return jsonString(address);
  return jsonString(address.substr(0, kShown)) + "... (" + std::to_string(address.size()) +
         " bytes)";
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSchemeChar(char c) {
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

}  // namespace

AddressPolicy::AddressPolicy() : AddressPolicy({"market", "https"}) {}

AddressPolicy::AddressPolicy(std::vector<std::string> schemes) {
  setAllowedSchemes(std::move(schemes));
}

void AddressPolicy::setAllowedSchemes(std::vector<std::string> schemes) {
  for (auto& s : schemes) {
    for (auto& c : s) c = lowerAscii(c);
  }
  schemes_ = std::move(schemes);
}

std::optional<std::string> AddressPolicy::scheme(std::string_view address) {
  const std::size_t colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAsciiLetter(address[0])) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(colon);
  for (char c : address.substr(0, colon)) {
    if (!isSchemeChar(c)) return std::nullopt;
    out += lowerAscii(c);
  }
  return out;
}

std::string AddressPolicy::refusal(std::string_view address) const {
  if (address.empty()) return "the address is empty";
  if (address.size() > kMaxAddressLength) {
    return "the address is longer than " + std::to_string(kMaxAddressLength) + " bytes";
  }
  // Spaces and control characters have no place in an address and are how one smuggles a second
  // argument or header past whatever opens it; bytes outside ASCII must come percent-encoded.
  for (char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return "the address holds a space, control or non-ASCII byte";
  }
  const auto s = scheme(address);
  if (!s) return "the address has no scheme";
  if (address.size() == s->size() + 1) return "the address has nothing after its scheme";
  for (const auto& allowed : schemes_) {
    if (allowed == *s) return {};
  }
  return "the scheme \"" + *s + "\" is not allowed";
}

AddressOpener::AddressOpener(EngineLog& log, AddressPolicy policy)
    : log_(log), policy_(std::move(policy)) {}

bool AddressOpener::open(std::string_view address) {
  const std::string why = policy_.refusal(address);
  if (!why.empty()) {
    // Logged escaped: the address may hold the very newline that got it refused.
    log_.warning("refused to open the address " + quotedForLog(address) + ": " + why);
    return false;
  }
  const bool opened = openChecked(address);
  if (!opened) log_.warning("could not open the address " + quotedForLog(address));
  if (listener_) listener_(address, opened);
  return opened;
}

bool RecordingAddressOpener::openChecked(std::string_view address) {
  opened_.emplace_back(address);
  return result_;
}

}  // namespace pp
