// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/render/render_helpers.h"

namespace pp {
namespace {

using testing::RenderFixture;
using testing::solidTexture;

// Compares each axis on its own within 1e-4, so rounding in the bounds arithmetic passes. EXPECT
// rather than ASSERT lets a failure report every axis that is off, with the label saying which
// check it came from.
void expectNear(const glm::vec3& got, const glm::vec3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Bounds are in units relative to the pivot: the extents are half the rect's size over pixels per
// unit, and the centre is (0.5 - pivot) times that size. Where the rect lies in the texture must
// not move them.
TEST(Sprite, CutSpriteKeepsRectPivotAndScaleAndItsBoundsFollow) {
  auto tex = solidTexture(256, 128, {1, 1, 1, 1});
  struct Case {
    Rect rect;
    glm::vec2 pivot;
    float ppu;
    glm::vec3 centre, extents;
  };
  // Fourth row worked through: 64 x 32 pixels at 32 per unit is 2 x 1 units, so the extents are 1
  // and 0.5. The centre is (0.5 - 0.25) * 2 = 0.5 across and (0.5 - 0.75) * 1 = -0.25 up.
  const Case cases[] = {
      {{0, 0, 100, 50}, {0.5f, 0.5f}, 100, {0, 0, 0}, {0.5f, 0.25f, 0}},
      {{0, 0, 100, 50}, {0, 0}, 100, {0.5f, 0.25f, 0}, {0.5f, 0.25f, 0}},  // pivot bottom-left
      {{10, 20, 100, 50}, {1, 1}, 50, {-1, -0.5f, 0}, {1, 0.5f, 0}},       // pivot top-right
      {{128, 64, 64, 32}, {0.25f, 0.75f}, 32, {0.5f, -0.25f, 0}, {1, 0.5f, 0}},
      // A slot's refit: the same rectangle at four times the pixels per unit is a quarter the size.
      {{0, 0, 200, 100}, {0.5f, 0.5f}, 400, {0, 0, 0}, {0.25f, 0.125f, 0}},
  };
  for (const Case& c : cases) {
    auto s = Sprite::create(tex, c.rect, c.pivot, c.ppu);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture(), tex);
    EXPECT_EQ(s->rect(), c.rect);
    EXPECT_EQ(s->pivot(), c.pivot);
    EXPECT_EQ(s->pixelsPerUnit(), c.ppu);
    std::string what = "rect x " + std::to_string(c.rect.x) + " ppu " + std::to_string(c.ppu);
    expectNear(s->bounds().center, c.centre, what);
    expectNear(s->bounds().extents, c.extents, what);
  }
}

// A refusal is a null pointer, so callers have to check the result before using it.
TEST(Sprite, CreateRefusesWhatCannotBeDrawn) {
  auto tex = solidTexture(64, 32, {1, 1, 1, 1});
  EXPECT_EQ(Sprite::create(nullptr, {0, 0, 8, 8}), nullptr);
  // Pixels per unit divides the rect's size, so zero would give no finite bounds.
  EXPECT_EQ(Sprite::create(tex, {0, 0, 8, 8}, {0.5f, 0.5f}, 0), nullptr);
  EXPECT_EQ(Sprite::create(tex, {0, 0, 0, 8}), nullptr);
  // 60 + 8 = 68 goes beyond the width of 64, though the rect starts inside; the next line does the
  // same in height, 30 + 8 = 38 against 32.
  EXPECT_EQ(Sprite::create(tex, {60, 0, 8, 8}), nullptr);  // past the right edge
  EXPECT_EQ(Sprite::create(tex, {0, 30, 8, 8}), nullptr);  // past the bottom
  EXPECT_EQ(Sprite::create(tex, {-1, 0, 8, 8}), nullptr);
  EXPECT_NE(Sprite::create(tex, {0, 0, 64, 32}), nullptr);  // the whole texture is fine
}

// World bounds are an axis-aligned box around the picture after its own and its parent's
// transforms, asked for again after each change to show that they follow it.
TEST(SpriteRenderer, WorldBoundsCoverTheTransformedPicture) {
  RenderFixture f;
  auto tex = solidTexture(100, 100, {1, 1, 1, 1});
  auto centred = Sprite::create(tex, {0, 0, 100, 100}, {0.5f, 0.5f}, 100);  // 1 x 1 unit
  auto leftPivot = Sprite::create(tex, {0, 0, 100, 50}, {0, 0.5f}, 100);    // 1 x 0.5 units

  SceneObject& parent = f.scene().createObject("Parent");
  parent.transform().setPosition({1, 1, 0});
  parent.transform().setLocalScale({2, 1, 1});
  // The position is local to the parent, so the centre lands on the parent's (1, 1). The half
  // width of 0.5 is doubled by the parent's x scale and the half height stays 0.5.
  SpriteRenderer& r = f.sprite("Child", centred, {0, 0, 0}, &parent);
  expectNear(r.bounds().center, {1, 1, 0}, "scaled");
  expectNear(r.bounds().extents, {1, 0.5f, 0}, "scaled");

  // A quarter turn maps the square onto itself before the parent stretches it along x, so the
  // extents stay as they were.
  r.transform().setLocalEulerAngles({0, 0, 90});  // turned inside the stretched parent
  expectNear(r.bounds().extents, {1, 0.5f, 0}, "turned child of a stretched parent");
  // The parent's turn applies after its stretch, so the long side now points up and the extents
  // swap.
  parent.transform().setLocalEulerAngles({0, 0, 90});
  expectNear(r.bounds().extents, {0.5f, 1, 0}, "turned parent");

  SpriteRenderer& l = f.sprite("Left", leftPivot, {0, 0, 0});
  expectNear(l.bounds().center, {0.5f, 0, 0}, "pivot on the left edge");
  // The picture spans 0 to 1 in x from its pivot, and -1 to 0 once mirrored: the centre changes
  // sign while the extents stay.
  l.flipX = true;  // mirrored about the pivot: now it hangs to the left
  expectNear(l.bounds().center, {-0.5f, 0, 0}, "flipped");
  expectNear(l.bounds().extents, {0.5f, 0.25f, 0}, "flipped");

  l.sprite = nullptr;
  expectNear(l.bounds().extents, {0, 0, 0}, "no sprite");
}

// The layer's name is what the renderer keeps: the id is looked up from it, and setting an id
// writes the matching name back.
TEST(SpriteRenderer, SortingLayerIdFollowsTheNamedLayer) {
  RenderFixture f;
  f.render.sortingLayers().add("Level", 12);
  f.render.sortingLayers().add("UI", -4);
  SpriteRenderer& r = f.sprite("S", nullptr);
  EXPECT_EQ(r.sortingLayerID(), 0);
  r.sortingLayerName = "UI";
  EXPECT_EQ(r.sortingLayerID(), -4);
  r.sortingLayerName = "Level";  // a changed name must not be answered from the cache
  EXPECT_EQ(r.sortingLayerID(), 12);
  r.sortingLayerName = "Nowhere";
  EXPECT_EQ(r.sortingLayerID(), SortingLayers::kDefaultId);
  r.setSortingLayerID(-4);
  EXPECT_EQ(r.sortingLayerName, "UI");
  r.setSortingLayerID(99);  // unknown: nothing changes
  EXPECT_EQ(r.sortingLayerName, "UI");
  r.sortingLayerName = "Late";
  f.render.sortingLayers().add("Late", 40);  // added after the renderer last asked
  EXPECT_EQ(r.sortingLayerID(), 40);
}

// The list starts with Default, id 0. UI is appended and Background inserted in front, so the
// ranks are 0, 1 and 2 for ids 9, 0 and -2, whatever the size of the ids.
TEST(SortingLayersOfRenderers, OrderIsSetByPlaceNotByIdAndNamesAndIdsStayUnique) {
  SortingLayers l;
  EXPECT_TRUE(l.add("UI", -2));
  EXPECT_TRUE(l.insert(0, "Background", 9));
  EXPECT_FALSE(l.add("UI", 5));     // name taken
  EXPECT_FALSE(l.add("Other", 9));  // id taken
  EXPECT_FALSE(l.add("", 77));      // no name
  EXPECT_EQ(l.rankOf(9), 0);
  EXPECT_EQ(l.rankOf(0), 1);
  EXPECT_EQ(l.rankOf(-2), 2);
  EXPECT_EQ(l.rankOf(1234), 1);  // unknown ids draw with Default
  EXPECT_EQ(l.idOf("Background"), 9);
  EXPECT_EQ(l.idOf("background"), std::nullopt);  // exact names only
  // The lookup returns a pointer, so it is checked before the next line reads through it.
  ASSERT_NE(l.nameOf(-2), nullptr);
  EXPECT_EQ(*l.nameOf(-2), "UI");
}

TEST(SpriteRenderer, CopiesShareTheSpriteAndKeepEveryField) {
  RenderFixture f;
  EXPECT_EQ(fieldTypeOf<std::shared_ptr<const Sprite>>().kind, FieldKind::Asset);
  EXPECT_EQ(fieldTypeOf<std::shared_ptr<const Sprite>>().name, "sprite");
  auto s = Sprite::create(solidTexture(8, 8, {1, 1, 1, 1}), {0, 0, 8, 8});
  SpriteRenderer& r = f.sprite("Original", s);
  r.color = {1, 0, 0, 0.5f};
  r.sortingLayerName = "UI";
  r.sortingOrder = 7;
  r.flipY = true;
  r.layer = 5;
  SceneObject& copy = f.scene().instantiate(r.object());
  auto* c = copy.getComponent<SpriteRenderer>();
  ASSERT_NE(c, nullptr);
  // Pointer equality: the copy refers to the same sprite object, not to an equal one.
  EXPECT_EQ(c->sprite, s);
  EXPECT_EQ(c->color, r.color);
  EXPECT_EQ(c->sortingLayerName, "UI");
  EXPECT_EQ(c->sortingOrder, 7);
  EXPECT_TRUE(c->flipY);
  EXPECT_EQ(c->layer, 5);
  // Tweens reach the colour through the drawable base, whatever the kind of renderer.
  Drawable* d = copy.getComponent<Drawable>();
  ASSERT_NE(d, nullptr);
  // The address must be that of the copy's own colour field, so a write through the base changes
  // this renderer and leaves the original's colour alone.
  ASSERT_EQ(d->materialColor(), &c->color);
}

}  // namespace
}  // namespace pp
