// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>

#include "platform/core/engine.h"

namespace pp {

/// The advertising service of the free edition. On desktop and in headless runs the advert is
/// the game's own full-screen "house advert" card, shown by the UI and closed by a grown-up;
/// nothing else reacts to touches while it shows.
class Advertising : public EngineSystem {
 public:
  explicit Advertising(Engine& engine) : EngineSystem(engine) {}

  /// Whether an advert can be shown now (one is ready and none is showing).
  bool isReady() const { return ready_ && !showing_; }
  /// Shows the default advert; records "advert" "shown" in the trace.
  void showDefault();
  /// Closes the advert that shows (the card's close button); records "advert" "closed".
  void close();
  /// Whether an advert covers the screen now.
  bool showing() const { return showing_; }
  /// Adverts shown so far.
  int shownCount() const { return shown_; }
  /// Makes adverts ready or not (tests act out a service with nothing to show).
  void setReady(bool ready) { ready_ = ready; }
  /// Called when an advert is shown and when it closes: the UI puts the card up and takes it down.
  void setPresenter(std::function<void(bool showing)> presenter) {
    presenter_ = std::move(presenter);
  }

 private:
  bool ready_ = true;
  bool showing_ = false;
  int shown_ = 0;
  std::function<void(bool)> presenter_;
};

}  // namespace pp
