// SPDX-License-Identifier: GPL-3.0-or-later
// What the UI toolkit costs per frame: finding the frontmost button under the finger in a busy
// menu (every frame while a finger is down), a frame of a finger dragging a scroll view, and
// rendering a label's text again after it changed, and shrinking a long translation to its room.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/text/translations.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_grid.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

namespace {

// A level menu: n numbered buttons with labels in a four-column grid inside a scroll view,
// under one UI camera, over a full-screen panel that is a hit area too.
struct Menu {
  pp::Engine engine;
  pp::UiScrollView* scroll = nullptr;
  explicit Menu(int n) {
    engine.log().setEchoToStderr(false);
    pp::Scene& scene = engine.scene();
    pp::SceneObject& root = scene.createObject("UI Root");
    pp::SceneObject& cam = scene.createObject("UI Camera", &root);
    cam.transform().setPosition({0, 0, -10});
    auto& c = cam.addComponent<pp::Camera>();
    c.cullingMask = pp::kUiLayerMask;
    cam.addComponent<pp::UiCamera>();
    pp::SceneObject& panel = scene.createObject("Panel", &root);
    panel.transform().setLocalScale({20, 12, 1});
    panel.addComponent<pp::UiSprite>().sprite = pp::makeWhiteSprite();
    pp::addUiHitArea(panel, {1, 1});
    pp::SceneObject& view = scene.createObject("Levels", &root);
    scroll = &view.addComponent<pp::UiScrollView>();
    scroll->viewSize = {8, 6};
    pp::SceneObject& grid = scene.createObject("Grid", &view);
    grid.transform().setLocalPosition({-4, 3, 0});
    auto& g = grid.addComponent<pp::UiGrid>();
    g.columns = 4;
    g.spacing = {0.25f, 0.25f};
    for (int i = 1; i <= n; ++i) {
      pp::SceneObject& b = scene.createObject(std::to_string(i), &grid);
      auto& s = b.addComponent<pp::UiSprite>();
      s.sprite = pp::makeWhiteSprite();
      s.sortingOrder = 1;
      pp::addUiHitArea(b, {1, 1});
      pp::SceneObject& l = scene.createObject("Number", &b);
      l.addComponent<pp::UiLabel>().text = b.name();
    }
    engine.frame(1.0 / 60);
  }
};

void BM_FrontmostButtonInMenu(benchmark::State& state) {
  Menu m(static_cast<int>(state.range(0)));
  pp::UiSystem& ui = m.engine.system<pp::UiSystem>();
  // On button 6, over the panel: two hits to rank.
  pp::Camera* cam = m.engine.scene().find("UI Camera")->getComponent<pp::Camera>();
  const glm::vec2 finger(
      cam->worldToScreenPoint(m.engine.scene().find("6")->transform().position()));
  for (auto _ : state) benchmark::DoNotOptimize(ui.frontmostAt(finger).object);
}
BENCHMARK(BM_FrontmostButtonInMenu)->Arg(11)->Arg(100);

void BM_FrameOfAScrollDrag(benchmark::State& state) {
  Menu m(11);
  pp::Input& in = m.engine.input();
  glm::vec2 p(640, 300);
  in.touches = {pp::Touch{0, p, pp::TouchPhase::Began}};
  m.engine.frame(1.0 / 60);
  float dy = 2;
  for (auto _ : state) {
    // Up and down in turn, so the content stays inside its limits.
    p.y += dy;
    if (p.y > 400 || p.y < 300) dy = -dy;
    in.touches = {pp::Touch{0, p, pp::TouchPhase::Moved}};
    m.engine.frame(1.0 / 60);
  }
  benchmark::DoNotOptimize(m.scroll->position());
}
BENCHMARK(BM_FrameOfAScrollDrag);

void BM_LabelRenderAfterTextChange(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  pp::SceneObject& o = engine.scene().createObject("Label");
  auto& label = o.addComponent<pp::UiLabel>();
  label.fontSize = 32;
  int n = 0;
  for (auto _ : state) {
    label.text = "Level " + std::to_string(++n % 100);
    benchmark::DoNotOptimize(label.textTexture());
  }
}
BENCHMARK(BM_LabelRenderAfterTextChange);

// A translated label too long for its room, shrunk to fit: what a language change costs each
// label of the parents' area (the text is rendered once per shrinking round).
void BM_LabelShrinksATranslationToItsWidth(benchmark::State& state) {
  pp::Engine engine;
  engine.log().setEchoToStderr(false);
  engine.system<pp::Translations>().use("nl", {{"Easy mode", "Makkelijke stand"}});
  pp::SceneObject& o = engine.scene().createObject("Label");
  auto& label = o.addComponent<pp::UiLabel>();
  label.text = "Easy mode";
  label.fontSize = 36;
  int n = 0;
  for (auto _ : state) {
    label.maxWidth = 2.0f + 0.01f * static_cast<float>(++n % 2);  // a new limit: render again
    benchmark::DoNotOptimize(label.textTexture());
  }
}
BENCHMARK(BM_LabelShrinksATranslationToItsWidth);

}  // namespace
