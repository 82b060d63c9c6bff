// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/engine.h"

class BaseState;

/// A button handler of a screen state: called with the pressed widget's scene object.
using StateHandler = void (*)(BaseState& state, pp::SceneObject* sender);

/// One published handler: the exact name a button's InputReceiver names, and the call.
struct HandlerEntry {
  std::string_view name;
  StateHandler fn;
};

/// Publishes a state class's handlers by exact name; its base class's handlers stay reachable.
#define PP_STATE_HANDLERS(Class, Base, ...)                               \
  const StateHandler* findHandler(std::string_view name) const override { \
    static const HandlerEntry table[] = {__VA_ARGS__};                    \
    for (const HandlerEntry& e : table) {                                 \
      if (e.name == name) return &e.fn;                                   \
    }                                                                     \
    return Base::findHandler(name);                                       \
  }
/// One entry of PP_STATE_HANDLERS: the member function `method(pp::SceneObject*)` of Class.
#define PP_HANDLER(Class, method)                                                              \
  HandlerEntry {                                                                               \
#method,                                                                                   \
        [](BaseState & s, pp::SceneObject * sender) { static_cast<Class&>(s).method(sender); } \
  }

/// The base of every screen state: a component on "Logic" that owns at most one menu, copied
/// from its template when it begins and destroyed when it ends.
class BaseState : public pp::Component {
 public:
  /// The menu template: an inactive object of the user interface; none for a state without menu.
  pp::ObjectRef rootMenu;

  static void describe(pp::FieldTable& f) { f.add("rootMenu", &BaseState::rootMenu); }

  /// The state stops being current or stacked: the menu copy goes, the state's sequences stop.
  virtual void EndState();
  /// The state becomes current: a fresh menu copy, touchable.
  virtual void BeginState();
  /// Another state was pushed over this one: the menu copy hides.
  virtual void PoppedState();
  /// The state above was popped: the menu copy shows again.
  virtual void ContinuedState();
  /// Every frame while current.
  virtual void onUpdate() {}
  /// The back key went down while current.
  virtual void onKeyBack() {}
  /// Adds the objects (templates included) whose pictures this state shows when it begins next,
  /// so that they can be made while another screen is still on show.
  virtual void shownObjects(std::vector<const pp::SceneObject*>& out);
  /// Whether the state is shown over others (pushed, not switched to), at any moment: its
  /// pictures are kept made whatever screen is on show.
  virtual bool overlay() const { return false; }
  /// Whether the screen is kept awake while this state is current however long it goes
  /// untouched (a level in play: a child watches as much as it touches).
  virtual bool keepsScreenAwake() const { return false; }
  /// The level a level state plays when it begins next; the other states have none to play.
  virtual void setLevel(std::int32_t) {}

  /// A wait that counts down frame time only while this state is current; await it from a
  /// sequence (of any component).
  pp::Sequence StateWaitForSeconds(float timeToWait);
  /// Makes the hit areas of the menu copy (those active now) touchable or not.
  void ActivateUI(bool activate);
  /// Stores and stops the motion of every 2D physics body on an active object.
  void SaveVelocities();
  /// Wakes every 2D physics body and gives back its stored velocity.
  void RetroreVelocities();
  /// Screen position in pixels of a touch, or (0, 0) when there is no such touch.
  glm::vec2 GetTouchPosition(int touchID) const;
  /// World point under a touch through the camera of the menu template, at depth 10.
  glm::vec3 GetMenuWorldPoint(int touchID) const;
  /// Does nothing; a button may name it.
  void startGame() {}

  /// The handler published under that exact name, or null.
  virtual const StateHandler* findHandler(std::string_view name) const;
  /// The live copy of the menu, or none.
  pp::SceneObject* menuInstance() const { return rootMenuInstance.get(); }

 protected:
  /// True while the controller's current state is this state.
  bool IsStateActive() const;
  /// The world point under a screen point at depth 10 in front of the camera on cameraObject
  /// (with no camera there, the screen point itself at that depth).
  static glm::vec3 worldPoint(const pp::SceneObject* cameraObject, glm::vec2 screen);

  pp::ObjectRef rootMenuInstance;

 private:
  std::vector<glm::vec2> savedVelocities;
};
