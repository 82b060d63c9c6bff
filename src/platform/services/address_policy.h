// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_log.h"

namespace pp {

/// Which addresses the game may hand to the system: only those whose scheme is on a list.
class AddressPolicy {
 public:
  /// Addresses longer than this many bytes are refused.
  static constexpr std::size_t kMaxAddressLength = 2048;

  /// The default list: the app store ("market") and "https".
  AddressPolicy();
  /// A policy allowing exactly `schemes` (compared without regard to case).
  explicit AddressPolicy(std::vector<std::string> schemes);

  /// Replaces the list of allowed schemes (compared without regard to case).
  void setAllowedSchemes(std::vector<std::string> schemes);
  /// The allowed schemes, in lower case.
  const std::vector<std::string>& allowedSchemes() const { return schemes_; }

  /// The scheme of `address` in lower case: the part before the first ':', a letter followed by
  /// letters, digits, '+', '-' or '.'; none when the address does not start with one.
  static std::optional<std::string> scheme(std::string_view address);

  /// Why `address` is refused, or an empty string when it is allowed.
  std::string refusal(std::string_view address) const;
  /// True when `address` may be opened: a scheme on the list, something after the ':', and no
  /// spaces, control characters or bytes outside ASCII anywhere.
  bool isAllowed(std::string_view address) const { return refusal(address).empty(); }

 private:
  std::vector<std::string> schemes_;
};

/// Opens addresses for the game. Every address passes the policy first; a refused one is logged
/// as a warning and never reaches the backend. Backends implement openChecked.
class AddressOpener {
 public:
  /// Called after each address that passed the policy, with the backend's answer.
  using Listener = std::function<void(std::string_view address, bool opened)>;

  /// An opener that checks against `policy` and warns in `log`, which must outlive it.
  explicit AddressOpener(EngineLog& log, AddressPolicy policy = {});
  virtual ~AddressOpener() = default;
  AddressOpener(const AddressOpener&) = delete;
  AddressOpener& operator=(const AddressOpener&) = delete;

  /// Opens `address` if the policy allows it; true when the backend opened it.
  bool open(std::string_view address);

  /// The policy in force; may be changed at any time.
  AddressPolicy& policy() { return policy_; }
  /// The policy in force.
  const AddressPolicy& policy() const { return policy_; }
  /// Sets (or with an empty function clears) the listener told of every address that passed.
  void setListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  /// Hands an address that passed the policy to the system; true when that worked.
  virtual bool openChecked(std::string_view address) = 0;

 private:
  EngineLog& log_;
  AddressPolicy policy_;
  Listener listener_;
};

/// An opener that only remembers the addresses it was asked to open: for tests and headless runs.
class RecordingAddressOpener : public AddressOpener {
 public:
  using AddressOpener::AddressOpener;

  /// Every address that passed the policy, oldest first.
  const std::vector<std::string>& opened() const { return opened_; }
  /// What openChecked answers from now on (true by default), to act out a failing system.
  void setResult(bool result) { result_ = result; }

 protected:
  bool openChecked(std::string_view address) override;

 private:
  std::vector<std::string> opened_;
  bool result_ = true;
};

}  // namespace pp
