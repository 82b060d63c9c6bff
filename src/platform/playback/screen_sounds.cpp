// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/playback/screen_sounds.h"

#include <typeinfo>
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/core/field_walk.h"
#include "platform/core/scene_object.h"
#include "platform/playback/sound_system.h"

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace pp {

namespace {

using Clip = std::shared_ptr<const SoundClip>;

struct Collector {
  std::vector<Clip>& out;
  std::unordered_set<const SoundClip*> seen;
  std::vector<const SceneObject*> referenced;  // objects the owner's fields name

  void value(const FieldType& type, const void* v) {
    if (type.type && *type.type == typeid(Clip)) {
      const Clip& clip = *static_cast<const Clip*>(v);
      if (clip && seen.insert(clip.get()).second) out.push_back(clip);
    }
  }
  void component(const Component& c) {
    walkFieldValues(c, [this](const FieldType& t, const void* v) { value(t, v); });
  }
  void subtree(const SceneObject& root) {
    const_cast<SceneObject&>(root).walk([this](SceneObject& o) {
      for (const auto& c : o.components())
        if (c->alive()) component(*c);
    });
  }
};

}  // namespace

void soundsOfScreen(const std::vector<const SceneObject*>& shown, const Component* owner,
                    std::vector<Clip>& out) {
  Collector collect{out, {}, {}};
  for (const Clip& c : out) collect.seen.insert(c.get());
  for (const SceneObject* o : shown)
    if (o) collect.subtree(*o);
  if (!owner) return;
  walkFieldValues(*owner, [&](const FieldType& t, const void* v) {
    collect.value(t, v);
    if (t.kind == FieldKind::Object && t.getObject)
      if (const SceneObject* o = t.getObject(v)) collect.referenced.push_back(o);
  });
  if (collect.referenced.empty()) return;
  // A reference may outlive its object; only those found alive below the owner's object are
  // followed, so no stale pointer is ever read.
  std::unordered_set<const SceneObject*> below;
  owner->object().walk([&](SceneObject& o) { below.insert(&o); });
  below.erase(&owner->object());  // its own object holds every state, not this screen's part
  for (const SceneObject* o : collect.referenced)
    if (below.contains(o)) collect.subtree(*o);
}

void makeSoundsAhead(Engine& engine, const std::vector<const SceneObject*>& shown,
                     const Component* owner) {
  auto* library = engine.findSystem<SoundLibrary>();
  if (!library) return;
  std::vector<Clip> clips;
  soundsOfScreen(shown, owner, clips);
  library->makeAhead(clips);
}

std::size_t keepSoundsOfScreen(Engine& engine, const std::vector<const SceneObject*>& shown,
                               const Component* owner) {
  auto* library = engine.findSystem<SoundLibrary>();
  if (!library) return 0;
  std::vector<Clip> clips;
  soundsOfScreen(shown, owner, clips);
  // A screen begun without a transition was not made ahead; what it needs is queued first.
  library->makeAhead(clips);
  std::vector<const SoundClip*> keep;
  keep.reserve(clips.size());
  for (const Clip& c : clips) keep.push_back(c.get());
  auto* sound = engine.findSystem<SoundSystem>();
  if (sound) sound->addPlayingClips(keep);
  const std::size_t bytes = library->release(keep);
  if (sound && sound->mixer()) sound->mixer()->forgetReleased();
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // Samples made on the worker sit in its own arena, whose freed pages glibc keeps for reuse;
  // trimming hands them back so the resident size really falls.
  if (bytes > 0) malloc_trim(0);
#endif
  return bytes;
}

}  // namespace pp
