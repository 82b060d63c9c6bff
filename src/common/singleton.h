// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

/// The T on the active object of that name, looked up by the first call and kept in `instance`
/// from then on (T clears it when the application quits, so a later engine looks again); the
/// object is marked to stay across scene loads. None while there is no such object.
template <class T>
T* FindKeptInstance(pp::Engine& engine, std::string_view objectName, T*& instance) {
  if (!instance) {
    pp::SceneObject* o = engine.scene().find(objectName);
    if (!o) return nullptr;
    o->keepAcrossLoads();
    instance = o->getComponent<T>();
  }
  return instance;
}

/// A component of which the game needs exactly one: found in the scene, or made on first use.
/// Each T has its own static state; once its instance has been destroyed at quit, Instance gives
/// none with a warning.
template <class T>
class Singleton : public pp::Component {
 public:
  /// The one instance of T.
  static T* Instance(pp::Engine& engine) {
    if (applicationIsQuitting) {
      engine.log().warning(
          "[Singleton] Instance '" + std::string(T::kClassName) +
          "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::mutex> hold(_lock);
    if (!_instance) {
      auto all = engine.scene().template findAll<T>();
      _instance = pp::ComponentRef<T>(all.empty() ? nullptr : all.front());
      if (all.size() > 1) {
        engine.log().error(
            "[Singleton] Something went really wrong  - there should never be more than 1 "
            "singleton! Reopening the "
            "scene might fix it.");
        return _instance.get();
      }
      if (!_instance) {
        pp::SceneObject& o =
            engine.scene().createObject("(singleton) " + std::string(T::kClassName));
        _instance = pp::ComponentRef<T>(&o.addComponent<T>());
        o.keepAcrossLoads();
        engine.log().info("[Singleton] An instance of " + std::string(T::kClassName) +
                          " is needed in the scene, so '" + o.name() +
                          "' was created with DontDestroyOnLoad.");
      } else {
        engine.log().info("[Singleton] Using instance already created: " +
                          _instance->object().name());
      }
    }
    return _instance.get();
  }

  /// The instance's component is going: from now on Instance gives none.
  void onDestroy() override {
    if (_instance.raw() == this) applicationIsQuitting = true;
  }

  /// Forgets the instance and the quitting flag, for a new scene in the same process (tests,
  /// a second engine in one run).
  static void resetStaticState() {
    std::lock_guard<std::mutex> hold(_lock);
    _instance.reset();
    applicationIsQuitting = false;
  }

 protected:
  Singleton() = default;

 private:
  static inline pp::ComponentRef<T> _instance;
  static inline std::mutex _lock;
  static inline bool applicationIsQuitting = false;
};
