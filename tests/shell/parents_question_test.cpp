// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/ui_label.h"
#include "shell/parents_question_state.h"
#include "shell/shell_fixture.h"

namespace shelltest {
namespace {

// The question's menu, built in code as the scene has it: the word and three answers.
class ParentsQuestion : public ::testing::Test, public ShellFixture {
 protected:
  void SetUp() override {
    build();
    pp::SceneObject* ui = scene().find(pp::kUiRootName, true);
    pp::SceneObject& menu = scene().createObject("QuestionMenu", ui);
    scene().createObject("Word", &menu).addComponent<pp::UiLabel>();
    for (const char* name : {"Answer1", "Answer2", "Answer3"})
      scene().createObject("Label", &scene().createObject(name, &menu)).addComponent<pp::UiLabel>();
    question = &scene().find("Logic")->addComponent<ParentsQuestionState>();
    question->rootMenu = pp::ObjectRef(&menu);
    game->setState(a);
  }
  std::string text(const std::string& name) {
    pp::SceneObject* o = question->menuInstance()->find(name, true);
    if (pp::SceneObject* label = o->find("Label", true)) o = label;
    return o->getComponent<pp::UiLabel>()->text;
  }
  ParentsQuestionState* question = nullptr;
};

// Three different numbers from 1 to 9 in order, the one asked for among them and written as a
// word; every number is asked for in time, and only its own button lets the grown-up on.
TEST_F(ParentsQuestion, AsksForOneOfThreeDifferentNumbersAndOnlyItsButtonLetsThrough) {
  const char* words[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  std::set<int> asked;
  for (int round = 0; round < 300; ++round) {
    int passed = 0;
    question->ask([&] { ++passed; });
    game->pushState(question);
    ASSERT_EQ(game->GetState(), question);
    const int n[3] = {std::stoi(text("Answer1")), std::stoi(text("Answer2")),
                      std::stoi(text("Answer3"))};
    EXPECT_TRUE(1 <= n[0] && n[0] < n[1] && n[1] < n[2] && n[2] <= 9)
        << n[0] << " " << n[1] << " " << n[2];
    const std::string right = question->rightButton();
    EXPECT_EQ(text(right), std::to_string(question->asked()));
    EXPECT_EQ(text("Word"), words[question->asked() - 1]);
    asked.insert(question->asked());
    // Each round answers another way: wrong (both wrong buttons in turn), right, or back.
    const std::string wrong = right == "Answer1" ? (round % 2 ? "Answer2" : "Answer3") : "Answer1";
    const int way = round % 3;
    if (way == 0) question->onAnswer(question->menuInstance()->find(wrong, true));
    if (way == 1) question->onAnswer(question->menuInstance()->find(right, true));
    if (way == 2) question->onKeyBack();
    EXPECT_EQ(game->GetState(), a) << "the question did not lead back";
    EXPECT_EQ(passed, way == 1 ? 1 : 0) << "round " << round;
  }
  EXPECT_EQ(asked.size(), 9u);
}

}  // namespace
}  // namespace shelltest
