// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/parents_question_state.h"

#include <algorithm>

#include "platform/core/trace.h"
#include "platform/ui/ui_label.h"
#include "shell/game.h"

namespace {

// The numbers as the question writes them; each is translated like every label, so the word is
// read in the grown-up's language while the buttons show digits a small child may know.
constexpr const char* kNumberWords[] = {"one", "two",   "three", "four", "five",
                                        "six", "seven", "eight", "nine"};

void setText(pp::SceneObject* menu, const std::string& name, const std::string& text) {
  pp::SceneObject* o = Game::getChildGameObject(menu, name, true);
  if (o && o->getComponent<pp::UiLabel>() == nullptr)
    o = Game::getChildGameObject(o, "Label", true);
  if (!o) return;
  if (auto* label = o->getComponent<pp::UiLabel>()) label->text = text;
}

}  // namespace

void ParentsQuestionState::BeginState() {
  BaseState::BeginState();
  // Three different numbers in order, one of them asked for: a child touching at random gets
  // through one time in three, and only as far as the gate the edition asked to be stronger.
  pp::Random& random = engine().random();
  numbers_[0] = random.range(1, 10);
  do numbers_[1] = random.range(1, 10);
  while (numbers_[1] == numbers_[0]);
  do numbers_[2] = random.range(1, 10);
  while (numbers_[2] == numbers_[0] || numbers_[2] == numbers_[1]);
  std::sort(std::begin(numbers_), std::end(numbers_));
  right_ = random.range(0, 3);
  pp::SceneObject* menu = rootMenuInstance.get();
  setText(menu, "Word", kNumberWords[asked() - 1]);
  for (int i = 0; i < 3; ++i)
    setText(menu, "Answer" + std::to_string(i + 1), std::to_string(numbers_[i]));
  auto& trace = engine().system<pp::Trace>();
  if (trace.listening())
    trace.record("question",
                 "\"asked\":" + std::to_string(asked()) + ",\"right\":\"" + rightButton() + "\"");
}

void ParentsQuestionState::leave(bool right) {
  std::function<void()> passed = std::move(passed_);
  passed_ = nullptr;
  if (Game* game = Game::Instance(engine())) game->popState();
  if (right && passed) passed();
}

void ParentsQuestionState::onKeyBack() {
  leave(false);
}

void ParentsQuestionState::onBack(pp::SceneObject*) {
  leave(false);
}

void ParentsQuestionState::onAnswer(pp::SceneObject* sender) {
  leave(sender && sender->name() == rightButton());
}
