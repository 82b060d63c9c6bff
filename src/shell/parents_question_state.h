// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include "shell/base_state.h"

/// The question after the parents' gate's hold, where the edition asks for it: a number written
/// as a word in the grown-up's language, and three numbers to touch. The right one lets the
/// grown-up on; a wrong one, or the back button, leads quietly back to the menu.
class ParentsQuestionState : public BaseState {
  PP_COMPONENT(ParentsQuestionState)
 public:
  /// Pushed over a menu by its gate.
  bool overlay() const override { return true; }
  void BeginState() override;
  void onKeyBack() override;
  void onBack(pp::SceneObject* sender);
  /// One of the three numbers touched.
  void onAnswer(pp::SceneObject* sender);
  PP_STATE_HANDLERS(ParentsQuestionState, BaseState, PP_HANDLER(ParentsQuestionState, onBack),
                    PP_HANDLER(ParentsQuestionState, onAnswer))

  /// What the right answer leads to; set before the state is pushed.
  void ask(std::function<void()> passed) { passed_ = std::move(passed); }
  /// The number asked for, from 1 to 9 (0 before the first question).
  int asked() const { return numbers_[right_]; }
  /// The button of the right answer: Answer1, Answer2 or Answer3.
  std::string rightButton() const { return "Answer" + std::to_string(right_ + 1); }

 private:
  void leave(bool right);
  std::function<void()> passed_;
  int numbers_[3] = {0, 0, 0};
  int right_ = 0;
};
