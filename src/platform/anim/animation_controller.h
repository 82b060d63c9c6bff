// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

// An animation controller file (`*.anim` under the asset folder) is data text:
//
//   version: 1                     # optional; this build reads version 1
//   layers:                        # at least one; layers write in order, a later one wins
//     - name: Base                 # optional ("Layer 1", "Layer 2", ...)
//       states:                    # a map from state name to state
//         ParentsProgress:
//           length: 3              # seconds; optional, else the time of the latest key
//           wrap: once             # once (holds the last pose) | loop | pingPong; default once
//           tracks:
//             - path: Bar/Fill     # the animated object itself when left out, else a path of
//                                  # child names below it (inactive children included)
//               property: scale.x
//               keys:              # times in seconds from 0 to the length, never decreasing
//                 - {time: 0, value: 0}
//                 - {time: 3, value: 1, ease: easeOut}
//             - property: color
//               keys: [[0, "#ffffff00"], [0.25, "#ffffff"]]   # [time, value] or
//                                                             # [time, value, ease]
//
// Properties, and what their key values are:
//   position, scale          [x, y] or [x, y, z], local to the parent (world units / factors)
//   position.x .y .z, scale.x .y .z    a number
//   rotation                 the local angle about z, degrees; rotation.x .y .z one Euler angle
//   euler                    [x, y, z] local Euler angles, degrees
//   color                    a colour (#rrggbb, #rrggbbaa, [r, g, b] or [r, g, b, a]): the
//                            material colour of what draws the object (its sprite renderer, a
//                            label); all four channels are animated
//   color.r .g .b .a, alpha  one channel of that colour, 0 to 1 (alpha is color.a)
//   active                   true or false: the object's own active flag (always steps)
//   sprite                   a picture for the object's sprite renderer (always steps)
// Angles are interpolated as numbers, so 0 to 360 turns once round.
//
// A key's `ease` shapes the way from that key to the next: linear (the default), step (hold the
// value until the next key), smooth (slow at both ends), easeIn, easeOut. At a key's time the
// value is exactly that key's; before the first key it is the first key's value, after the last
// the last's. Two keys at the same time make a jump: from that time on, the later one holds.

namespace pp {

class Sprite;

/// How a state's clock maps onto its length.
enum class AnimationWrap {
  Once,     // runs to the end and holds the last pose
  Loop,     // starts again from 0 at the end
  PingPong  // runs back and forth
};

/// One animated number of an object: a transform axis, a colour channel, the active flag or the
/// sprite.
enum class AnimationChannel : std::uint8_t {
  PositionX,
  PositionY,
  PositionZ,
  RotationX,
  RotationY,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,
  Sprite,
};

/// The shape of the way from one key to the next.
enum class KeyEase : std::uint8_t { Linear, Step, Smooth, EaseIn, EaseOut };

/// One key of a curve: a time in seconds from the state's start and the value there. Active keys
/// hold 0 or 1; sprite keys hold an index into the curve's sprites.
struct AnimationKey {
  /// Seconds from the state's start.
  float time = 0;
  /// The channel's value at that time (0 or 1 for active, a sprite index for sprites).
  float value = 0;
  /// The shape of the way to the next key.
  KeyEase ease = KeyEase::Linear;
};

/// The keys of one channel of one object.
struct AnimationCurve {
  /// Index of the animated object in the state's target paths.
  int target = 0;
  /// What the curve animates.
  AnimationChannel channel = AnimationChannel::PositionX;
  /// At least one key, in time order.
  std::vector<AnimationKey> keys;
  /// The pictures of a sprite curve, one per key.
  std::vector<std::shared_ptr<const Sprite>> sprites;

  /// The value at time t seconds (see the file format for keys, jumps and the ends).
  float sample(float t) const;
};

/// A named state: a length, a wrap mode and curves over the animated object and its children.
struct AnimationState {
  /// The name `play` asks for.
  std::string name;
  /// Seconds; 0 makes a pose that is written once.
  float length = 0;
  /// What happens at the end.
  AnimationWrap wrap = AnimationWrap::Once;
  /// The animated objects: "" is the object of the player, else a path of child names below it.
  std::vector<std::string> targets;
  /// Grouped by target, in the order of targets.
  std::vector<AnimationCurve> curves;

  /// The time inside the state, 0 to length, after t seconds of play.
  float localTime(double t) const;
  /// Whether a state played for t seconds has come to its end (only a Once state ever does).
  bool finishedAt(double t) const { return wrap == AnimationWrap::Once && t >= length; }
};

/// A layer of states; a player plays at most one state per layer at a time.
struct AnimationLayer {
  /// The layer's name, for messages and tools.
  std::string name;
  /// Its states, in file order.
  std::vector<AnimationState> states;

  /// The state of that name, or null.
  const AnimationState* find(std::string_view stateName) const;
};

/// A whole animation controller file, shared by every player that names it. Never changes once
/// loaded.
struct AnimationController {
  /// The asset path it was read from, for messages.
  std::string source;
  /// Layers in writing order: a later one wins.
  std::vector<AnimationLayer> layers;

  /// The first layer that has a state of that name, or -1.
  int layerOf(std::string_view stateName) const;
};

/// What reading a controller file gave: the controller, or every problem "file:line: what".
struct AnimationLoad {
  /// The controller; null when the file had problems.
  std::shared_ptr<const AnimationController> controller;
  /// Every problem found, "file:line: what is wrong".
  std::vector<std::string> errors;
  /// True when the controller was read without a problem.
  bool ok() const { return controller != nullptr; }
};

class Engine;

/// Reads controller text as if it came from the named file; pictures of sprite keys are loaded
/// through the engine's asset catalog. Any time outside a frame's draw.
AnimationLoad parseAnimationController(Engine& engine, std::string_view text,
                                       std::string_view fileName);

/// Animation controller fields of components: the scene loader fills them from asset paths.
template <>
struct FieldTraits<std::shared_ptr<const AnimationController>> {
  static constexpr FieldKind kind = FieldKind::Asset;
  static constexpr std::string_view name = "animation";
};

}  // namespace pp
