// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle/puzzle_state.h"

#include "common/user_pref.h"
#include "common/utils.h"
#include "input/input_manager.h"
#include "levels/touch_answer.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "puzzle/place_look.h"
#include "shell/game.h"

namespace {

// A segment of the puzzle's tweens: from time 0, absolute values, every pass.
TweenParam seg(TweenType type, float from, float to, float time, EasingCallback easing) {
  TweenParam p;
  p.type = type;
  p.initTime = 0;
  p.endTime = time;
  p.initValue = from;
  p.endValue = to;
  p.offsetType = OffsetType::GLOBAL;
  p.playOnce = false;
  p.progress = 0;
  p.easing = easing;
  return p;
}

// The same turn in (-180, 180]: a piece turns the short way round.
float shortTurn(float degrees) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
  // -10, -190 becomes 170, and -180 becomes 180.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees <= -180) degrees += 360;
  return degrees;
}

// Decides in dragStep which paste time applies and whether the angle, and on landing the scale,
// get tweens of their own.
bool turned(const PuzzleItem& p) {
  return p.turn != 0 || p.mirror;
}

// The sign of the piece's width as it waits in the panel: -1 for a mirrored piece.
float side(const PuzzleItem& p) {
  return p.mirror ? -1.0f : 1.0f;
}

}  // namespace

void PuzzleItem::describe(pp::FieldTable& f) {
  // BeginState overwrites the id with the piece's index once the piece has a slot, so a value from
  // the data does not last.
  f.add("id", &PuzzleItem::id);
  f.add("turn", &PuzzleItem::turn);
  f.add("mirror", &PuzzleItem::mirror);
}

void PuzzleItem::dataProblems(std::vector<DataProblem>& out) const {
  // Written as a negated test so that NaN, which fails every comparison, is reported as well. Both
  // -20 and 20 pass.
  if (!(std::fabs(turn) <= PuzzleSettings::kMaxTurn))
    out.push_back({"turn", "must lie within " +
                               std::to_string(static_cast<int>(PuzzleSettings::kMaxTurn)) +
                               " degrees either way: a small child would not see where it fits"});
}

// Turns the level's settings into this state's own values and redraws the places. The resets come
// first because the state outlives a level: without them a level with no settings would play by
// those of the one before.
void PuzzleState::readSettings(pp::SceneObject* puzzle) {
  // The scene's own values are the defaults of a level that says nothing.
  levelSnap_.reset();
  hintDelay_ = timeNotifyWait;
  placeLook_ = PlaceLook::filled;
  if (const PuzzleSettings* s = puzzle ? puzzle->getComponent<PuzzleSettings>() : nullptr) {
    levelSnap_ = s->snapDistance;
    hintDelay_ = s->hintDelay;
    placeLook_ = s->placeLook;
  }
  if (pp::SceneObject* shadows = Game::getChildGameObject(puzzle, "Shadows", true)) {
    // For `filled` this leaves the renderers as they are; the other looks swap in a new sprite and
    // set the tint's alpha to 1.
    for (pp::SpriteRenderer* r : shadows->getComponentsInChildren<pp::SpriteRenderer>(true))
      applyPlaceLook(*r, placeLook_);
  }
}

void PuzzleState::describe(pp::FieldTable& f) {
  BaseGameState::describe(f);
  f.add("handNotifyTemplate", &PuzzleState::handNotifyTemplate);
  f.add("itemOnPlaceParticle", &PuzzleState::itemOnPlaceParticle);
  f.add("audioTakeItem", &PuzzleState::audioTakeItem);
  f.add("audioPutItem", &PuzzleState::audioPutItem);
  f.add("audioBackItem", &PuzzleState::audioBackItem);
  f.add("audioPuzzleFinish", &PuzzleState::audioPuzzleFinish);
  f.add("maxDistanceToItem", &PuzzleState::maxDistanceToItem);
}

void PuzzleState::BeginState() {
  BaseState::BeginState();
  // Load comes before everything that reads curLevelObject and rootMenuInstance below.
  Load(false);
  score = 0;
  curState = EIngameState::Wait;
  pp::SceneObject* level = curLevelObject.get();
  if (pp::SceneObject* i = Game::getChildGameObject(level, "Interaction", true))
    i->setActive(false);
  pp::SceneObject* puzzle = Game::getChildGameObject(level, "Puzzle", true);
  if (puzzle) puzzle->setActive(true);
  readSettings(puzzle);
  pp::SceneObject* menu = rootMenuInstance.get();
  if (menu) {
    // Every slot is hidden and put straight first, then the loop over the pieces shows the ones it
    // needs. A menu with more slots than pieces thus shows no empty boxes, and no turn or mirror
    // is left from the level before.
    for (ItemLocation* slot : menu->getComponentsInChildren<ItemLocation>(true)) {
      slot->object().setActive(false);
      if (pp::SceneObject* box = slot->object().parent()) box->setActive(false);
      Utils::SetEulerZ(slot->object(), 0);
      if (auto* r = slot->object().getComponent<pp::SpriteRenderer>()) r->flipX = false;
    }
  }
  std::vector<PuzzleItem*> pieces;
  if (puzzle) pieces = puzzle->getComponentsInChildren<PuzzleItem>(true);
  itemToPlace = static_cast<std::int32_t>(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    PuzzleItem* piece = pieces[i];
    piece->object().setActive(false);
    // Slot names count from 1 and pieces from 0: the first piece waits in "ItemLocation1".
    const std::string slotName = "ItemLocation" + std::to_string(i + 1);
    pp::SceneObject* slotObject = Game::getChildGameObject(menu, slotName, true);
    ItemLocation* slot = slotObject ? slotObject->getComponent<ItemLocation>() : nullptr;
    if (!slot) {
      // Never silently unwinnable: the piece stays hidden and still counts, so say so.
      engine().log().warning("PuzzleState - piece '" + piece->object().name() + "' of level " +
                             std::to_string(levelIndex) + " has no slot " + slotName);
      continue;
    }
    slotObject->setActive(true);
    if (pp::SceneObject* box = slotObject->parent()) box->setActive(true);
    auto* slotRenderer = slotObject->getComponent<pp::SpriteRenderer>();
    auto* pieceRenderer = piece->object().getComponent<pp::SpriteRenderer>();
    if (slotRenderer && pieceRenderer && slotRenderer->sprite && pieceRenderer->sprite) {
      // S refers to the sprite the slot holds now, which the assignment below replaces, so S must
      // not be read after it.
      const pp::Sprite& S = *slotRenderer->sprite;
      const pp::Sprite& P = *pieceRenderer->sprite;
      // A turned piece still fits its box: the box round the turned picture is what must fit.
      const float c = std::fabs(std::cos(glm::radians(piece->turn)));
      const float s = std::fabs(std::sin(glm::radians(piece->turn)));
      // A 200 x 100 picture turned 20 degrees needs a box of about 222 x 162. In a 120 x 120 slot
      // the ratios are 0.54 and 0.74, and the smaller one wins so that both sides fit.
      const float w = P.rect().w * c + P.rect().h * s, h = P.rect().w * s + P.rect().h * c;
      slot->scaleRatio = std::min(S.rect().w / w, S.rect().h / h);
      // More pixels to a unit draw the picture smaller: a piece at 100 with a ratio of 0.5 gets
      // 200 and shows at half its size. The centred pivot makes the slot turn about the picture's
      // middle.
      const float ppu = (P.rect().w / P.bounds().size().x) / slot->scaleRatio;
      if (auto cut = pp::Sprite::create(P.texture(), P.rect(), {0.5f, 0.5f}, ppu))
        slotRenderer->sprite = cut;
      // In the panel the mirror is a renderer flip; the carried copy gets it from a negative X
      // scale instead, see side().
      slotRenderer->flipX = piece->mirror;
    }
    Utils::SetEulerZ(*slotObject, piece->turn);
    // The shared id ties piece and slot together. The carried copy is matched to both through it
    // in dragStep, landing and flyBackEnd.
    piece->id = static_cast<std::int32_t>(i);
    slot->id = static_cast<std::int32_t>(i);
  }
  // Drops tweens left over from the level before, whose copy EndState has destroyed.
  grabbedItemTween.clear();
  timeToNotify = hintDelay_;
  UserPref* prefs = UserPref::Instance(engine());
  useMagnet = prefs ? prefs->easyMode : true;
  if (Game* game = Game::Instance(engine())) game->ShowAds();
}

void PuzzleState::EndState() {
  BaseGameState::EndState();
  // The level can end while a piece is carried or in flight. OnItemTake gives the copy no parent,
  // so it is removed here by hand.
  if (grabbedItem) scene().destroy(*grabbedItem);
  grabbedItem.reset();
  // A hint belongs to its level: it goes with it, not a second later by itself.
  if (handNotifyObject) scene().destroy(*handNotifyObject);
  handNotifyObject.reset();
}

void PuzzleState::onKeyBack() {
  // Leaving wins over the way on: without this, a finished puzzle's last second could run out
  // during the first half of the transition and start the tap-action half after all.
  stopSequence("FinishPuzzle");
  if (Game* game = Game::Instance(engine())) game->showLevelSelection();
}

// There is no paused state here: pausing leaves for the level selection, just as the back key
// does.
void PuzzleState::onPause(pp::SceneObject*) {
  onKeyBack();
}

// Finds the slot for the pressed object and hands it to OnItemTake, which decides by the current
// state whether it can be taken.
void PuzzleState::onItemTake(pp::SceneObject* sender) {
  if (!sender) return;
  if (ItemLocation* slot = sender->getComponentInChildren<ItemLocation>(true)) OnItemTake(slot);
}

bool PuzzleState::GetTouchDown(std::int32_t touchID) const {
  return engine().input().touchDown(touchID);
}

// Null once the finger has left the touch list, which dragStep reads as a drop. The pointer leads
// into the engine's own list, so use it at once and do not store it.
const pp::Touch* PuzzleState::grabbingFinger() const {
  for (const pp::Touch& t : engine().input().touches) {
    if (t.id == grabFinger) return &t;
  }
  return nullptr;
}

glm::vec3 PuzzleState::GetGameWorldPoint(std::int32_t touchID) const {
  return worldPoint(curLevelObject.get(), GetTouchPosition(touchID));
}

// Pieces not yet home are inactive, so the search has to take in hidden objects. It walks the
// level at each call and returns the first match, or null with a warning.
PuzzleItem* PuzzleState::FindItemByID(std::int32_t id) {
  if (curLevelObject) {
    for (PuzzleItem* p : curLevelObject->getComponentsInChildren<PuzzleItem>(true)) {
      if (p->id == id) return p;
    }
  }
  engine().log().warning("Item with id = " + std::to_string(id) + " not found");
  return nullptr;
}

ItemLocation* PuzzleState::FindHolderItemByID(std::int32_t id) {
  if (rootMenuInstance) {
    for (ItemLocation* l : rootMenuInstance->getComponentsInChildren<ItemLocation>(true)) {
      if (l->id == id) return l;
    }
  }
  engine().log().warning("Location Item with id = " + std::to_string(id) + " not found");
  return nullptr;
}

// Starts a drag: the slot is hidden and a copy of the piece takes its place at the slot's position
// and size, then grows to full size. The piece itself stays hidden in the level until landing
// shows it.
void PuzzleState::OnItemTake(ItemLocation* holderItem) {
  if (!holderItem) return;
  if (curState != EIngameState::Wait) {
    // Another piece is still on its way: this one cannot be taken yet, but it answers.
    TouchAnswer::answer(holderItem->object(), audioTakeItem);
    return;
  }
  holderItem->object().setActive(false);
  PuzzleItem* piece = FindItemByID(holderItem->id);
  if (!piece) return;
  touchPos = GetTouchPosition(0);
  // The press comes from the first touch; from now on the piece is that finger's alone.
  const auto& touches = engine().input().touches;
  grabFinger = touches.empty() ? 0 : touches.front().id;
  const glm::vec3 slotPos = holderItem->object().transform().position();
  glm::vec3 w = worldPoint(rootMenuInstance.get(), touchPos);
  // Where on the piece the finger pressed. With the finger at x 3.2 and the slot at 3.0 the offset
  // is 0.2; dragStep takes it off again, so the piece does not jump to centre itself under the
  // finger.
  grabOffset = w - slotPos;
  grabOffset.z = 0;
  // The piece keeps the turn and the mirror it had in the panel while it is carried: only
  // landing home puts it right, so the child never has to turn it.
  const float turn = piece->turn, flip = side(*piece);
  pp::SceneObject& copy =
      scene().instantiate(piece->object(), {slotPos.x, slotPos.y, slotPos.z - 0.1f},
                          glm::angleAxis(glm::radians(turn), glm::vec3(0, 0, 1)));
  grabbedItem = pp::ObjectRef(&copy);
  copy.setActive(true);
  // The same values the tweens below start from, so the copy has its panel size before their first
  // step.
  Utils::SetScaleX(copy, flip * holderItem->scaleRatio);
  Utils::SetScaleY(copy, holderItem->scaleRatio);
  const glm::vec3 pieceScale = piece->object().transform().lossyScale();
  const float pieceAngle = piece->object().transform().eulerAngles().z;
  // The piece's own resting angle is added to the turn by the short way: a turn of 15 with a piece
  // resting at 350 runs from 15 to 5, not up to 365.
  grabbedItemTween.addObjectTween(
      &copy,
      {seg(TweenType::XSCALE, flip * holderItem->scaleRatio, flip * pieceScale.x, 0.2f,
           &Easing::Linear::easeNone),
       seg(TweenType::YSCALE, holderItem->scaleRatio, pieceScale.y, 0.2f,
           &Easing::Linear::easeNone),
       seg(TweenType::ZEULER, turn, turn + shortTurn(pieceAngle), 0.2f, &Easing::Linear::easeNone)},
      false, 0);
  SetPuzzleState(EIngameState::ItemTaken);
  if (Game* game = Game::Instance(engine())) game->Play2dSound(audioTakeItem);
}

void PuzzleState::onUpdate() {
  const float dt = engine().clock().deltaTime();
  gameTime += dt;
  stateTime += dt;
  // Tweens advance before the state is looked at and by the same dt as stateTime, so a flight has
  // been given its whole time when landing or flyBackEnd ends it.
  grabbedItemTween.update(dt);
  switch (curState) {
    case EIngameState::Wait:
      // The countdown runs in Wait alone. It refills after each hint, so hints repeat, and
      // dragStep refills it as well, so a drag earns the full delay again.
      timeToNotify -= dt;
      if (timeToNotify <= 0) {
        ShowNotify();
        timeToNotify = hintDelay_;
      }
      break;
    case EIngameState::ItemTaken:
      dragStep();
      break;
    case EIngameState::ItemPaste:
      if (stateTime > pasteTime_) landing();
      break;
    case EIngameState::ItemBack:
      if (stateTime > kFlyBackTime) flyBackEnd();
      break;
  }
}

void PuzzleState::dragStep() {
  timeToNotify = hintDelay_;
  pp::SceneObject* copy = grabbedItem.get();
  if (!copy) {
    SetPuzzleState(EIngameState::Wait);
    return;
  }
  // The finger's place in the level's world, while M below is the same in the menu's. touchPos
  // still holds the position from the step before, so a drop is judged by the last known place
  // even when the finger has already left the list.
  const glm::vec3 D = worldPoint(curLevelObject.get(), touchPos) - grabOffset;
  auto* item = copy->getComponent<PuzzleItem>();
  PuzzleItem* piece = item ? FindItemByID(item->id) : nullptr;
  ItemLocation* slot = item ? FindHolderItemByID(item->id) : nullptr;
  if (!piece || !slot) return;
  const glm::vec3 target = piece->object().transform().position();
  // Taking the target's own z leaves a flat distance. From (2.6, 1.8) to a target at (2, 1) it is
  // 1.0, which lands with a snap distance of 1.1.
  const float d = glm::length(target - glm::vec3(D.x, D.y, target.z));
  // Followed by the finger that took it, not by whichever finger is first in the list: when
  // it lifts while a palm rests on the screen, the piece is dropped rather than jumping there.
  const pp::Touch* finger = grabbingFinger();
  bool held = finger && finger->phase != pp::TouchPhase::Cancelled;
  // The magnet acts as a drop with the finger still down. The distance is the one tested below, so
  // this drop goes home and not back to the panel.
  if (held && d < snapDistance() && useMagnet) held = false;
  if (held) {
    touchPos = finger->position;
    const glm::vec3 M = worldPoint(rootMenuInstance.get(), touchPos) - grabOffset;
    Utils::SetX(*copy, M.x);
    Utils::SetY(*copy, M.y);
    return;
  }
  // Both branches set curState directly, so the flight's clock is restarted here; onUpdate
  // measures the flight by it.
  stateTime = 0;
  // Read from the copy as it is now: a quick drop can come before the 0.2 second growth is over,
  // and starting from the final values would make the piece jump.
  const glm::vec3 scale = copy->transform().localScale();
  const float angle = copy->transform().eulerAngles().z;
  if (d < snapDistance()) {
    curState = EIngameState::ItemPaste;
    pasteTime_ = turned(*piece) ? kTurnToPaste : timeToPaste;
    // The flight starts from D and not from the copy's position, because the target lies in the
    // level's world and the copy was moved in the menu's.
    std::vector<TweenParam> way{
        seg(TweenType::X, D.x, target.x, pasteTime_, &Easing::Sine::easeIn),
        seg(TweenType::Y, D.y, target.y, pasteTime_, &Easing::Sine::easeIn)};
    if (turned(*piece)) {
      // Upright and the right way round as it lands: a mirrored piece turns over like a card.
      const glm::vec3 rest = piece->object().transform().lossyScale();
      const float restAngle = piece->object().transform().eulerAngles().z;
      // The difference goes through shortTurn: an angle read as 345 with a rest of 0 runs on to
      // 360, 15 degrees, rather than back through 345.
      way.push_back(seg(TweenType::ZEULER, angle, angle + shortTurn(restAngle - angle), pasteTime_,
                        &Easing::Sine::easeInOut));
      way.push_back(seg(TweenType::XSCALE, scale.x, rest.x, pasteTime_, &Easing::Sine::easeInOut));
      way.push_back(seg(TweenType::YSCALE, scale.y, rest.y, pasteTime_, &Easing::Sine::easeInOut));
    }
    grabbedItemTween.addObjectTween(copy, way, false, 0);
  } else {
    curState = EIngameState::ItemBack;
    // Here the copy's own position is the right start, since the slot it returns to is in the
    // menu's world too.
    const glm::vec3 from = copy->transform().position();
    const glm::vec3 home = slot->object().transform().position();
    std::vector<TweenParam> way{
        seg(TweenType::X, from.x, home.x, kFlyBackTime, &Easing::Sine::easeOut),
        seg(TweenType::Y, from.y, home.y, kFlyBackTime, &Easing::Sine::easeOut),
        seg(TweenType::XSCALE, scale.x, side(*piece) * slot->scaleRatio, kFlyBackTime,
            &Easing::Linear::easeNone),
        seg(TweenType::YSCALE, scale.y, slot->scaleRatio, kFlyBackTime, &Easing::Linear::easeNone)};
    // Back to the panel as it waited there: still turned, still mirrored.
    if (turned(*piece))
      way.push_back(seg(TweenType::ZEULER, angle, angle + shortTurn(piece->turn - angle),
                        kFlyBackTime, &Easing::Linear::easeNone));
    grabbedItemTween.addObjectTween(copy, way, false, 0);
    if (Game* game = Game::Instance(engine())) game->Play2dSound(audioBackItem);
  }
}

// Swaps the copy for the real piece, then counts it. A copy that is gone just returns the state to
// Wait, with nothing counted.
void PuzzleState::landing() {
  pp::SceneObject* copy = grabbedItem.get();
  auto* item = copy ? copy->getComponent<PuzzleItem>() : nullptr;
  if (!item) {
    SetPuzzleState(EIngameState::Wait);
    return;
  }
  PuzzleItem* piece = FindItemByID(item->id);
  ItemLocation* slot = FindHolderItemByID(item->id);
  if (piece) piece->object().setActive(true);
  // Hiding the box, not just the slot, marks the piece as done: ShowNotify passes over slots whose
  // box is inactive.
  if (slot && slot->object().parent()) slot->object().parent()->setActive(false);
  if (itemOnPlaceParticle && piece) {
    const glm::vec3 p = piece->object().transform().position();
    scene()
        .instantiate(*itemOnPlaceParticle, {p.x, p.y, p.z - 2}, glm::quat(1, 0, 0, 0))
        .setActive(true);
  }
  // item belongs to the copy, so the lookups by its id have to come before this.
  scene().destroy(*copy);
  grabbedItem.reset();
  Game* game = Game::Instance(engine());
  if (game) game->Play2dSound(audioPutItem);
  SetPuzzleState(EIngameState::Wait);
  itemToPlace -= 1;
  if (itemToPlace <= 0) {
    if (game) game->Play2dSound(audioPuzzleFinish);
    // The name is what onKeyBack uses to stop the sequence; change both together.
    startSequence(FinishPuzzle(), "FinishPuzzle");
  }
}

// Ends a missed drop: the slot hidden by OnItemTake shows again as the copy goes. Its box stayed
// visible throughout, and itemToPlace is unchanged.
void PuzzleState::flyBackEnd() {
  pp::SceneObject* copy = grabbedItem.get();
  auto* item = copy ? copy->getComponent<PuzzleItem>() : nullptr;
  if (item) {
    if (ItemLocation* slot = FindHolderItemByID(item->id)) slot->object().setActive(true);
  }
  if (copy) scene().destroy(*copy);
  grabbedItem.reset();
  SetPuzzleState(EIngameState::Wait);
}

void PuzzleState::ShowNotify() {
  if (!handNotifyTemplate || !rootMenuInstance) return;
  ItemLocation* kept = nullptr;
  for (ItemLocation* l : rootMenuInstance->getComponentsInChildren<ItemLocation>(true)) {
    pp::SceneObject* box = l->object().parent();
    // Each match replaces the one before, so the hand points at the last slot still waiting: with
    // boxes 1, 3 and 4 active it is 4. With none left there is no hint.
    if (box && box->activeSelf()) kept = l;
  }
  if (!kept) return;
  handNotifyObject = showHintHand(*handNotifyTemplate, kept->object().transform().position());
}

// Waits a second after the last piece, then hands the level over to "LogicState". If that state is
// missing or of another type, nothing follows.
pp::Sequence PuzzleState::FinishPuzzle() {
  co_await StateWaitForSeconds(1.0f);
  Game* game = Game::Instance(engine());
  if (!game) co_return;
  if (auto* logic = dynamic_cast<BaseGameState*>(game->GetState("LogicState"))) {
    // Set before setState, so that the next state already has the right level when it takes over.
    logic->levelIndex = levelIndex;
    game->setState(logic, "NextLevelTransition");
  }
}
