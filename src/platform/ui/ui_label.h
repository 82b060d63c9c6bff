// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/drawable.h"
#include "platform/ui/ui_layer.h"

namespace pp {

/// Where a label's text stands against its object's position: starting there, centred on it,
/// or ending there. Vertically the line is always centred on it.
enum class UiTextAlignment { Left, Center, Right };

template <>
struct EnumNames<UiTextAlignment> {
  static constexpr EnumEntry entries[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
};

/// The labels' font unless a label names another: the one the game ships with on every system.
inline constexpr std::string_view kLabelFont = "DejaVu Sans:bold";

/// One line of text in a TrueType font, shown in the player's language: the text is English and
/// the key of its translation (`Translations`), so the scene stays readable. The text is rendered to a texture (again whenever text,
/// font, size or colour change) and drawn as a picture, so the window and the headless
/// rasteriser show the same thing; the colour's alpha is applied as a tint, so fading a label
/// costs no new rendering. Clipped like `UiSprite` inside scroll views.
class UiLabel : public Drawable {
  PP_COMPONENT(UiLabel)
  UiLabel() { layer = kUiLayer; }

  /// The text, UTF-8, one line.
  std::string text;
  /// Font size in pixels of the rendered texture.
  int fontSize = 32;
  /// Text colour with alpha.
  Color color;
  /// Where the text stands against the object's position.
  UiTextAlignment alignment = UiTextAlignment::Center;
  /// Fontconfig pattern of the font (family, then styles).
  std::string font{kLabelFont};
  /// The widest the text may be, in world units before the object's scale (0: no limit); a
  /// longer text, as a translation may be, is drawn at a smaller font size until it fits.
  float maxWidth = 0.0f;
  /// Texture pixels per world unit, as for sprites.
  float pixelsPerUnit = 100.0f;
  /// Sorting layer name and order in layer, as for sprite renderers.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  static void describe(FieldTable& f) {
    Drawable::describe(f);
    f.add("text", &UiLabel::text);
    f.add("fontSize", &UiLabel::fontSize);
    f.add("color", &UiLabel::color);
    f.add("alignment", &UiLabel::alignment);
    f.add("font", &UiLabel::font);
    f.add("maxWidth", &UiLabel::maxWidth);
    f.add("pixelsPerUnit", &UiLabel::pixelsPerUnit);
    f.add("sortingLayerName", &UiLabel::sortingLayerName);
    f.add("sortingOrder", &UiLabel::sortingOrder);
  }

  /// The rendered text as it stands now (rendering it if a field changed); null for empty text
  /// or when no font could be used (logged once per change).
  const Texture* textTexture() const;
  /// The text as shown: its translation in the chosen language, or the text itself.
  const std::string& shownText() const;
  /// The font size the text is drawn at: `fontSize`, or less when it must shrink to `maxWidth`.
  int shownFontSize() const;
  /// Width and height of the text in world units before the object's scale; the height is one
  /// line of the font even for empty text.
  glm::vec2 size() const;

  /// Has the font looked up meanwhile: a scene is loaded before the window opens, and the first
  /// frame that shows the label then finds its font ready.
  void awake() override;
  void collect(DrawContext& ctx) const override;

 private:
  void refresh() const;
  // The texture follows the fields lazily, from the const drawing path.
  mutable std::shared_ptr<Texture> texture_;
  mutable int lineHeight_ = 0;
  mutable bool rendered_ = false;
  mutable std::string renderedText_, renderedFont_;
  mutable int renderedSize_ = 0;
  mutable int shownSize_ = 0;
  mutable float renderedMaxWidth_ = 0.0f, renderedPpu_ = 0.0f;
  mutable std::uint32_t renderedInk_ = 0;
};

}  // namespace pp
