// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "platform/core/engine.h"

namespace pp::sdl {

/// The sound device as the engine's mixer, for as long as it is open: SDL's audio started, the
/// device opened at its own rate, and the sound library told that rate.
class AudioDevice {
 public:
  explicit AudioDevice(Engine& engine) : engine_(engine) {}
  ~AudioDevice() { close(); }
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Opens the default device and makes it the engine's mixer. False, with the reason logged
  /// once, on a machine without one: the game then plays on in silence.
  bool open();
  /// Gives the mixer back to the engine (it goes silent) and lets SDL's audio go. Safe to repeat.
  void close();
  /// Holds every sound where it is, or lets them go on. Safe to repeat.
  void pause(bool paused);
  /// Whether sound goes to a device.
  bool isOpen() const { return open_; }

 private:
  Engine& engine_;
  bool open_ = false;
  bool started_ = false;  // our own hold on SDL's audio, kept until close
  bool paused_ = false;
};

}  // namespace pp::sdl
