// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "backend/sdl/mixer_output.h"
#include "platform/playback/sound_system.h"

namespace pp::sdl {

namespace {

#ifndef __EMSCRIPTEN__
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine without a sound card ALSA prints eight lines of its own to stderr while SDL looks
// for a device, and SDL has no switch for that; ALSA itself has one, its error handler. The
// library is opened by its soname, the very one SDL opens later, and stays loaded.
void quietSoundLibrary() {
#ifndef __EMSCRIPTEN__
  static const bool done = [] {
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return true;  // no ALSA, no noise
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
      set(&silentAlsaError);
    return true;
  }();
  (void)done;
#endif
}

}  // namespace

bool AudioDevice::open() {
  close();
  // Our own hold on the audio subsystem, let go at close: without it a failed open would shut
  // the subsystem down at once, and on a machine without sound that waits ~100 ms for SDL's
  // device watcher, right before the first frame.
  quietSoundLibrary();
  started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  std::string problem;
  open_ = MixerOutput::attach(engine_, problem);
  if (!open_) engine_.log().info("window: playing without sound (" + problem + ")");
  return open_;
}

void AudioDevice::pause(bool paused) {
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void AudioDevice::close() {
  if (paused_) Mix_Resume(-1);
  paused_ = false;
  if (open_) {
    // The mixer closes the device when it goes; the engine must not call it after that.
    engine_.system<SoundSystem>().setMixer(nullptr);
    open_ = false;
  }
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started_ = false;
}

}  // namespace pp::sdl
