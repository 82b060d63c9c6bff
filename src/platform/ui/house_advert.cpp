// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/house_advert.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/asset_catalog.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/texture_loader.h"
#include "platform/services/advertising.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"

namespace pp {

namespace {

// Far from anything a game camera looks at, so only the card's own camera sees it and through
// it nothing else can be touched.
constexpr glm::vec3 kCardOrigin{-100000.0f, 0.0f, 0.0f};
// Above anything a menu would use, so the card is in front also in other UI cameras' passes.
constexpr int kCardOrder = 30000;

// A picture of the game's assets as a sprite one world unit per texel; a plain white square when
// the picture cannot be read (the card still works, only plainer).
std::shared_ptr<const Sprite> picture(Engine& engine, std::string_view assetPath, int w, int h) {
  std::filesystem::path path = engine.system<AssetCatalog>().resolve(assetPath);
  TextureLoad load = loadSvgTexture(path, w, h);
  if (!load.ok()) {
    engine.log().warning("HouseAdvert: " + load.error);
    return makeWhiteSprite();
  }
  const Texture& t = *load.texture;
  return Sprite::create(load.texture,
                        {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())},
                        {0.5f, 0.5f}, 1.0f);
}

UiSprite& addPicture(SceneObject& o, std::shared_ptr<const Sprite> s, int order, Color c) {
  auto& r = o.addComponent<UiSprite>();
  r.sprite = std::move(s);
  r.sortingOrder = order;
  r.color = c;
  return r;
}

UiLabel& addLabel(SceneObject& o, std::string text, int order, Color c) {
  auto& l = o.addComponent<UiLabel>();
  l.text = std::move(text);
  l.pixelsPerUnit = 1.0f;
  l.sortingOrder = order;
  l.color = c;
  return l;
}

// Scales an object so that its sprite covers w x h world units.
void sizeTo(SceneObject& o, float w, float h) {
  const auto* r = o.getComponent<SpriteRenderer>();
  if (!r || !r->sprite) return;
  Bounds b = r->sprite->bounds();
  glm::vec3 full = b.size();
  o.transform().setLocalScale(
      {full.x > 0 ? w / full.x : 1.0f, full.y > 0 ? h / full.y : 1.0f, 1.0f});
}

SceneObject& buildCard(Engine& engine) {
  Scene& scene = engine.scene();
  SceneObject& root = scene.createObject(std::string(kHouseAdvertName));
  root.setActive(false);
  root.keepAcrossLoads();
  root.transform().setPosition(kCardOrigin);

  SceneObject& camObject = scene.createObject("AdvertCamera", &root);
  camObject.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
  auto& cam = camObject.addComponent<Camera>();
  cam.depth = kHouseAdvertDepth;
  cam.clearFlags = CameraClearFlags::Depth;
  cam.cullingMask = kUiLayerMask;
  camObject.addComponent<UiCamera>();

  // The backdrop is a hit area over the whole screen: taps beside the card land on it.
  SceneObject& backdrop = scene.createObject("AdvertBackdrop", &root);
  addPicture(backdrop, makeWhiteSprite(), kCardOrder, {0.10f, 0.14f, 0.30f, 0.92f});
  addUiHitArea(backdrop, {1.0f, 1.0f});

  SceneObject& panel = scene.createObject("AdvertPanel", &root);
  addPicture(panel, picture(engine, "ui/advert_panel.svg", 800, 500), kCardOrder + 1, {});

  SceneObject& title = scene.createObject("AdvertTitle", &root);
  addLabel(title, "Another game from our studio!", kCardOrder + 2, {0.12f, 0.20f, 0.45f, 1.0f});
  SceneObject& note = scene.createObject("AdvertNote", &root);
  addLabel(note, "A grown-up can close this card.", kCardOrder + 2, {0.20f, 0.30f, 0.50f, 1.0f});

  SceneObject& close = scene.createObject(std::string(kHouseAdvertCloseName), &root);
  auto& x = addPicture(close, picture(engine, "ui/advert_close.svg", 128, 128), kCardOrder + 3, {});
  addUiHitArea(close, glm::vec2(x.sprite->bounds().size()));
  close.addComponent<UiButton>();
  close.addComponent<HouseAdvertClose>();

  root.addComponent<HouseAdvert>();
  return root;
}

SceneObject* findCard(Scene& scene) {
  for (auto& r : scene.roots()) {
    if (r->alive() && r->name() == kHouseAdvertName && r->getComponent<HouseAdvert>()) {
      return r.get();
    }
  }
  return nullptr;
}

}  // namespace

void HouseAdvert::layout() {
  const Input& in = engine().input();
  float w = static_cast<float>(std::max(in.screenWidth, 1));
  float h = static_cast<float>(std::max(in.screenHeight, 1));
  SceneObject& root = object();
  if (SceneObject* c = root.find("AdvertCamera", true)) {
    if (auto* cam = c->getComponent<Camera>()) cam->orthographicSize = 0.5f * h;
  }
  if (SceneObject* b = root.find("AdvertBackdrop", true)) sizeTo(*b, w, h);

  // The card keeps the picture's 8:5 shape inside most of the screen.
  float cardW = std::min(0.86f * w, 0.78f * h * 1.6f);
  float cardH = cardW / 1.6f;
  if (SceneObject* p = root.find("AdvertPanel", true)) sizeTo(*p, cardW, cardH);
  if (SceneObject* t = root.find("AdvertTitle", true)) {
    t->transform().setLocalPosition({0.0f, 0.12f * cardH, 0.0f});
    if (auto* l = t->getComponent<UiLabel>()) {
      l->fontSize = std::max(8, static_cast<int>(std::lround(0.085f * cardH)));
      // Long text on a narrow screen shrinks to fit the card.
      float width = l->size().x;
      if (width > 0.9f * cardW) {
        l->fontSize = std::max(8, static_cast<int>(l->fontSize * 0.9f * cardW / width));
      }
    }
  }
  if (SceneObject* n = root.find("AdvertNote", true)) {
    n->transform().setLocalPosition({0.0f, -0.04f * cardH, 0.0f});
    if (auto* l = n->getComponent<UiLabel>()) {
      l->fontSize = std::max(8, static_cast<int>(std::lround(0.05f * cardH)));
      l->maxWidth = 0.9f * cardW;  // a longer translation shrinks to the card
    }
  }
  // Small and out of the way: a child aiming at the card's middle does not hit it by chance.
  float side = std::clamp(0.09f * std::min(w, h), 24.0f, 96.0f);
  if (SceneObject* x = root.find(kHouseAdvertCloseName, true)) {
    sizeTo(*x, side, side);
    x->transform().setLocalPosition({0.5f * w - 0.75f * side, 0.5f * h - 0.75f * side, 0.0f});
  }
}

void HouseAdvertClose::onUiClick() {
  if (!enabled()) return;
  engine().system<Advertising>().close();
}

void installHouseAdvert(Engine& engine) {
  engine.system<Advertising>().setPresenter([&engine](bool showing) {
    Scene& scene = engine.scene();
    UiSystem& ui = engine.system<UiSystem>();
    SceneObject* card = findCard(scene);
    if (!showing) {
      if (card) card->setActive(false);
      if (card && ui.modalRoot() == card) ui.setModalRoot(nullptr);
      return;
    }
    if (!card) card = &buildCard(engine);
    card->getComponent<HouseAdvert>()->layout();
    card->setActive(true);
    ui.setModalRoot(card);
  });
}

}  // namespace pp
