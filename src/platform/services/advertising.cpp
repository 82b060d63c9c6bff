// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services/advertising.h"

#include "platform/core/trace.h"

namespace pp {

// Keeps at most one advert showing: showDefault and close ignore calls that don't fit the current
// state, and flip showing_ before calling the presenter.
void Advertising::showDefault() {
  if (!isReady()) return;
  showing_ = true;
  ++shown_;
  engine().system<Trace>().record("advert", "\"op\":\"shown\"");
  if (presenter_) presenter_(true);
}

void Advertising::close() {
  if (!showing_) return;
  showing_ = false;
  engine().system<Trace>().record("advert", "\"op\":\"closed\"");
  if (presenter_) presenter_(false);
}

}  // namespace pp
