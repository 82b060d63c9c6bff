#pragma once
#include <functional>

#include "platform/component.h"
#include "platform/engine.h"

/// Where `CameraSize` learns the aspect ratio (width / height) of the camera on an object. Until
/// a source is bound it uses the screen size from the engine's input.
class CameraAspect : public pp::EngineSystem {
 public:
  /// The aspect ratio of the camera carried by an object.
  using Source = std::function<float(pp::SceneObject& cameraObject)>;
  explicit CameraAspect(pp::Engine& engine) : pp::EngineSystem(engine) {}
  /// Binds the source (an empty one restores the screen size); call at start-up.
  void setSource(Source source) { source_ = std::move(source); }
  /// The aspect ratio of the camera on cameraObject.
  float aspectOf(pp::SceneObject& cameraObject) const;

 private:
  Source source_;
};

/// Stretches its object horizontally to follow the camera's aspect ratio, never below 0.9 of
/// the reference width. Sits on the object that carries the camera.
class CameraSize : public pp::Component {
  PP_COMPONENT(CameraSize)
  /// Applies the scale before the first frame.
  void start() override;
  /// Applies the scale again every frame: the window may be resized.
  void update() override;

 private:
  /// The width-to-height ratio the scene was laid out for.
  static constexpr float defaultAspect = 1.7738096f;
  /// The narrowest horizontal scale.
  static constexpr float scaleMin = 0.9f;
  void apply();
};
