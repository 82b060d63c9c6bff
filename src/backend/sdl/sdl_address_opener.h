// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/services/address_policy.h"

namespace pp::sdl {

/// Hands addresses that passed the policy to the system's browser or store app (SDL_OpenURL).
class SdlAddressOpener : public AddressOpener {
 public:
  using AddressOpener::AddressOpener;

 protected:
  /// True when the system took the address.
  bool openChecked(std::string_view address) override;
};

}  // namespace pp::sdl
