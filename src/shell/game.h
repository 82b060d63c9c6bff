// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/playback/sound_clip.h"
#include "shell/base_state.h"

/// The edition of the build.
enum class MarketType { Full = 1, FreeWithAds = 2 };
template <>
struct pp::EnumNames<MarketType> {
  static constexpr pp::EnumEntry entries[] = {{"Full", 1}, {"FreeWithAds", 2}};
};

/// What keeps a child out of the grown-ups' places (the parents' area, and a store's pages
/// when the links to it are behind the parents): a three-second hold, or the hold and then a
/// question that only a reader can answer.
enum class ParentsGate { Hold = 1, HoldAndQuestion = 2 };
template <>
struct pp::EnumNames<ParentsGate> {
  static constexpr pp::EnumEntry entries[] = {{"hold", 1}, {"hold-and-question", 2}};
};

/// Marks a transition template; the effect itself is the rest of the template.
class Transition : public pp::Component {
  PP_COMPONENT(Transition)
  /// The full length of the effect, seconds.
  float transitionTime = 2;
  static void describe(pp::FieldTable& f) { f.add("transitionTime", &Transition::transitionTime); }
};

/// Removes its scene object timeToDestroy seconds of game clock after its first frame.
class SelfDestroy : public pp::Component {
  PP_COMPONENT(SelfDestroy)
  /// Lifetime of the object from the component's first frame, seconds.
  float timeToDestroy = 1;
  static void describe(pp::FieldTable& f) { f.add("timeToDestroy", &SelfDestroy::timeToDestroy); }
  void start() override;
  /// Destroys the object at once.
  void DestroyGameObject();
};

/// The one controller of the game's flow: the current state and the stack of covered ones,
/// switches at once or behind a transition, the per-frame call and the back key, and the scene's
/// order at start-up. A component on "Logic".
class Game : public pp::Component {
  PP_COMPONENT(Game)
 public:
  /// The controller: found by its first call on the active object "Logic".
  static Game* Instance(pp::Engine& engine);

  std::vector<pp::ComponentRef<BaseState>> stateStack;
  pp::ComponentRef<BaseState> curState;
  MarketType market = MarketType::Full;
  /// The edition's gate to the grown-ups' places.
  ParentsGate parentsGate = ParentsGate::Hold;
  /// Whether the more-games hold opens the store only through the parents' gate (the stores'
  /// kids' categories ask for it).
  bool storeLinksBehindParents = true;
  pp::ObjectRef transitionObject;
  bool debugSkipPuzzle = false;
  bool debugConsole = false;
  bool debugAlwaysShowAds = false;
  int adsInAppFrequency = 2;
  int adsFreeFrequency = 2;
  float _holdTime = 60;

  static void describe(pp::FieldTable& f);

  void awake() override;
  void start() override;
  void update() override;
  void onApplicationQuit() override;

  void setState(std::string_view stateName);
  void setState(std::string_view stateName, std::string_view transitionName);
  void setState(BaseState* state);
  void setState(BaseState* state, std::string_view transitionName);
  /// Starts making the pictures state shows when it begins, off the frame's thread, so that the
  /// frame it first shows in does not wait for them. Null does nothing.
  void makeScreenAhead(BaseState* state);
  /// Starts making only the sounds state plays, for a screen whose pictures wait for its first
  /// frame. Null does nothing.
  void makeSoundsAhead(BaseState* state);
  /// Lets go of the pixels of the pictures that nothing on show or about to be draws: kept are
  /// what the objects active now draw, what the current and covered states, the states made
  /// ahead as the current one began and the overlay states show, and everything under the
  /// controller's object (transitions, the win screen, the copied templates). At most a few
  /// megabytes a call; true when there may be more. Each frame after a switch of screens calls
  /// it until all are gone; what is let go is made again, the same, when next needed.
  bool releaseHiddenPictures();
  /// The pixels let go of in one frame at most: freeing costs about a millisecond for four
  /// megabytes, and a switch brings a level's ten or more.
  static constexpr std::size_t kReleaseBytesPerFrame = 4u << 20;
  void pushState(std::string_view stateName);
  void pushState(BaseState* state);
  void popState();
  /// The current state, or none.
  BaseState* GetState() const { return curState.get(); }
  /// The state component of that class name on the controller's object, or none.
  BaseState* GetState(std::string_view stateName) const;
  /// Plays a clip once, non-positional, on an object that removes itself when it has played
  /// (returned, so that the clip can be cut short; none for no clip).
  pp::SceneObject* Play2dSound(const std::shared_ptr<const pp::SoundClip>& clip);
  /// Counts one chance for an advert and shows one when due.
  void ShowAds();
  /// Leads the child into level n: its puzzle behind "MainTransition", or with debugSkipPuzzle
  /// its tap-action half at once. The one place that rule is written.
  void startLevel(std::int32_t n);
  /// Back to the level selection behind "MainTransition".
  void showLevelSelection();
  bool IsDevelopBuild() const { return false; }

  /// The first object named withName at or below root, depth first, root first.
  static pp::SceneObject* getChildGameObject(pp::SceneObject* root, std::string_view withName,
                                             bool includeInactive);
  static pp::SceneObject* getChildGameObject(pp::SceneObject* root, std::string_view withName) {
    return getChildGameObject(root, withName, false);
  }
  /// The transforms of root's direct children, in sibling order.
  static std::vector<pp::Transform*> getChildrenInObject(pp::SceneObject* root,
                                                         bool includeInactive);
  /// Sets the active flag of a whole subtree, root only when includeSelf.
  static void setActiveRecursively(pp::SceneObject* root, bool active, bool includeSelf);

  /// How many ShowAds calls counted since the last attempt (for tests and the debug line).
  int adsCounter() const { return toAdsCount; }

 private:
  pp::Sequence TransitionSequence(pp::ComponentRef<BaseState> state,
                                  pp::ComponentRef<Transition> transition);
  void switchNow(BaseState* state);
  void watchScreenSaver();

  static Game* instance;
  // The states made ahead since the current one began: the screens it leads to at a touch.
  std::vector<pp::ComponentRef<BaseState>> aheadStates;
  bool picturesToRelease = false;  // a switch completed; its hidden pictures are going
  int toAdsCount = 0;
  float untouchedSeconds = 0;  // in a menu, since the last touch or key
  float _lastAdsTime = -std::numeric_limits<float>::max();
};
