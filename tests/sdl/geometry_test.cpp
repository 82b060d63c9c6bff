// SPDX-License-Identifier: GPL-3.0-or-later
#include "backend/sdl/geometry.h"

#include <gtest/gtest.h>

namespace pp::sdl {
namespace {

// The clip is not a parameter: it keeps DrawItem's default, and a test that needs one sets it on
// the item afterwards. The default tint is opaque white, which leaves a texture's own colours
// alone.
DrawItem item(const Texture* texture, Rect source, Affine2 transform, Color tint = {1, 1, 1, 1}) {
  DrawItem i;
  i.texture = texture;
  i.source = source;
  i.transform = transform;
  i.tint = tint;
  return i;
}

void expectVertex(const SDL_Vertex& v, glm::vec2 pos, glm::vec2 uv) {
  EXPECT_FLOAT_EQ(v.position.x, pos.x);
  EXPECT_FLOAT_EQ(v.position.y, pos.y);
  EXPECT_FLOAT_EQ(v.tex_coord.x, uv.x);
  EXPECT_FLOAT_EQ(v.tex_coord.y, uv.y);
}

TEST(Geometry, CornersFollowTheAffineMapAndTexCoordsTheSourceRect) {
  Texture atlas(64, 32);
  // A quarter turn: the unit square's x axis goes down the screen, its y axis to the left.
  Affine2 turned{{0, 20}, {-10, 0}, {100, 50}};
  // Corners are the origin plus the axes in the order (0,0), (1,0), (1,1), (0,1), so the third
  // lands at (100 + 0 - 10, 50 + 20 + 0) = (90, 70). Texture coordinates are the source's edges
  // over the atlas size: u runs from 16/64 to 48/64 and v from 8/32 to 24/32.
  auto v = quadVertices(item(&atlas, {16, 8, 32, 16}, turned), VertexColors::Premultiplied);
  expectVertex(v[0], {100, 50}, {0.25f, 0.25f});  // source top-left
  expectVertex(v[1], {100, 70}, {0.75f, 0.25f});  // top-right
  expectVertex(v[2], {90, 70}, {0.75f, 0.75f});   // bottom-right
  expectVertex(v[3], {90, 50}, {0.25f, 0.75f});   // bottom-left
  // Two triangles that together cover the quad once.
  EXPECT_EQ(kQuadIndices, (std::array<int, 6>{0, 1, 2, 0, 2, 3}));
}

TEST(Geometry, TintBecomesThePremultipliedOrStraightVertexColour) {
  struct Case {
    Color tint;
    VertexColors colors;
    SDL_Color want;
  };
  for (const Case& c : {
           // Premultiplied colours are scaled by alpha before rounding to a byte: 1 x 0.5 x 255 =
           // 127.5 gives 128, and 0.5 x 0.5 x 255 = 63.75 gives 64. The straight case after it
           // keeps green at 0.5 x 255, so 128.
           Case{{1, 0.5f, 0, 0.5f}, VertexColors::Premultiplied, {128, 64, 0, 128}},
           Case{{1, 0.5f, 0, 0.5f}, VertexColors::Straight, {255, 128, 0, 128}},
           Case{{2, -1, 1, 1.5f}, VertexColors::Premultiplied, {255, 0, 255, 255}},  // clamped
           Case{{0.2f, 0.4f, 0.6f, 1}, VertexColors::Premultiplied, {51, 102, 153, 255}},
       }) {
    auto v = quadVertices(item(nullptr, {}, {}, c.tint), c.colors);
    for (const SDL_Vertex& corner : v) {
      EXPECT_EQ(corner.color.r, c.want.r);
      EXPECT_EQ(corner.color.g, c.want.g);
      EXPECT_EQ(corner.color.b, c.want.b);
      EXPECT_EQ(corner.color.a, c.want.a);
    }
    EXPECT_EQ(v[2].tex_coord.x, 0.0f);  // solid quads sample nothing
  }
}

TEST(Geometry, NeighboursSharingTextureAndClipShareABatch) {
  Texture a(8, 8), b(8, 8);
  CameraPass pass;
  pass.viewport = {0, 0, 100, 100};
  Affine2 unit{{10, 0}, {0, 10}, {0, 0}};
  // The fourth item uses the first texture again but must not join the first batch, or it would be
  // drawn beneath the item between them. The fifth differs by its clip, so five items make four
  // batches.
  pass.items = {item(&a, {0, 0, 8, 8}, unit), item(&a, {0, 0, 4, 4}, unit),
                item(&b, {0, 0, 8, 8}, unit), item(&a, {0, 0, 8, 8}, unit),
                item(&a, {0, 0, 8, 8}, unit)};
  pass.items[4].clip = PixelRect{90, 90, 50, 50};  // reaches past the viewport
  PassGeometry g;
  buildPassGeometry(pass, VertexColors::Premultiplied, g);
  ASSERT_EQ(g.batches.size(), 4u);
  EXPECT_EQ(g.batches[0].texture, &a);
  EXPECT_EQ(g.batches[0].vertexCount, 8);
  EXPECT_EQ(g.batches[0].indexCount, 12);
  EXPECT_EQ(g.batches[1].texture, &b);
  EXPECT_EQ(g.batches[1].firstVertex, 8);
  EXPECT_EQ(g.batches[2].texture, &a);
  EXPECT_FALSE(g.batches[2].clip.has_value());
  EXPECT_EQ(g.batches[3].clip, (PixelRect{90, 90, 10, 10}));
  EXPECT_EQ(g.vertices.size(), 20u);
  // Indices count from each batch's own first vertex.
  EXPECT_EQ(std::vector<int>(g.indices.begin() + 6, g.indices.begin() + 12),
            (std::vector<int>{4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(g.indices[g.batches[1].firstIndex], 0);
  // The second item's smaller source shows in its texture coordinates.
  EXPECT_FLOAT_EQ(g.vertices[6].tex_coord.x, 0.5f);
}

TEST(Geometry, ItemsThatCannotShowAnythingAreLeftOut) {
  Texture t(8, 8), empty;
  CameraPass pass;
  pass.viewport = {0, 0, 100, 100};
  Affine2 unit{{10, 0}, {0, 10}, {0, 0}};
  pass.items = {item(&t, {0, 0, 8, 8}, unit, {1, 1, 1, 0}),          // invisible tint
                item(&t, {0, 0, 8, 8}, {{10, 0}, {20, 0}, {0, 0}}),  // squashed to a line
                item(&empty, {0, 0, 0, 0}, unit),                    // no pixels
                item(&t, {0, 0, 8, 8}, unit)};
  // The clip starts at x 200 and the viewport ends at 100, so they have no pixel in common.
  pass.items[3].clip = PixelRect{200, 0, 10, 10};  // outside the viewport
  PassGeometry g;
  buildPassGeometry(pass, VertexColors::Premultiplied, g);
  // Each item has a different reason to be dropped, so a single one let through shows up here as a
  // batch.
  EXPECT_TRUE(g.batches.empty());
  EXPECT_TRUE(g.vertices.empty());
}

}  // namespace
}  // namespace pp::sdl
