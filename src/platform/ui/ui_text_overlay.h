// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"

namespace pp {

class Camera;
class UiLabel;

/// One line of an overlay: its text and colour.
struct UiTextLine {
  std::string text;
  Color color;
};

/// Fills in the lines to show, oldest first, and says whether the overlay shows at all.
using UiTextSource = std::function<bool(std::vector<UiTextLine>& lines)>;

/// Camera depth of screen overlays: in front of every menu and card.
inline constexpr float kUiOverlayDepth = 2000.0f;

/// Lines of text in the top-left corner of the screen, over everything, on a dark backdrop:
/// the debug console's face. It stands far from the game's world with its own camera on the
/// overlay layer, one world unit per screen pixel, and asks its source for the lines every frame.
class UiTextOverlay : public Component {
  PP_COMPONENT(UiTextOverlay)
  /// Text height in screen pixels.
  int fontSize = 16;
  /// Gap from the screen's edges and around the text, pixels.
  float margin = 8.0f;
  /// Gap between lines, pixels.
  float lineGap = 2.0f;
  /// Colour of the backdrop behind the lines.
  Color backdrop{0.0f, 0.0f, 0.0f, 0.6f};

  static void describe(FieldTable& f) {
    f.add("fontSize", &UiTextOverlay::fontSize);
    f.add("margin", &UiTextOverlay::margin);
    f.add("lineGap", &UiTextOverlay::lineGap);
    f.add("backdrop", &UiTextOverlay::backdrop);
  }

  /// Where the lines come from; set in code, none shows nothing.
  UiTextSource source;

  void update() override { refresh(); }
  /// Asks the source and lays out the lines now.
  void refresh();
  /// The labels of the lines shown now, top first; empty while hidden.
  std::vector<UiLabel*> shownLines() const;
  /// The overlay's camera.
  Camera* camera() const;

 private:
  std::vector<UiTextLine> scratch_;
  std::size_t shown_ = 0;
};

/// Puts up (or re-aims, when one of that name stands already) a text overlay at the scene root
/// named name, showing what source gives. Returns the overlay's object.
SceneObject& installTextOverlay(Engine& engine, std::string_view name, UiTextSource source);

}  // namespace pp
