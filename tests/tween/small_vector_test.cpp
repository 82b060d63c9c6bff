// SPDX-License-Identifier: GPL-3.0-or-later
#include "tween/small_vector.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using tween_detail::SmallVector;
using Strings = SmallVector<std::string, 2>;

// Long enough to defeat the string's own small-buffer storage, so leaks and double frees show
// under the sanitizer build.
std::string word(int i) {
  return "element number " + std::to_string(i) + " of the list";
}

// Elements go in one push_back at a time, so up to two stay in the inline slots and the third
// forces the move to the heap; each string carries its index.
Strings filled(int n) {
  Strings v;
  for (int i = 0; i < n; ++i) v.push_back(word(i));
  return v;
}

std::vector<std::string> contents(const Strings& v) {
  return {v.begin(), v.end()};
}

std::vector<std::string> expected(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(word(i));
  return out;
}

TEST(SmallVector, CopiesAndMovesKeepTheElementsInlineOrOnTheHeap) {
  for (int n : {0, 1, 2, 3, 9}) {  // inline, full inline, just spilled, well spilled
    SCOPED_TRACE(n);
    Strings original = filled(n);
    Strings copy(original);
    EXPECT_EQ(contents(copy), expected(n));
    // Five elements are already on the heap here, so assigning has old storage to replace whether
    // the source is inline (n = 2) or on the heap itself (n = 9).
    Strings assigned = filled(5);
    assigned = original;
    EXPECT_EQ(contents(assigned), expected(n));
    Strings moved(std::move(copy));
    EXPECT_EQ(contents(moved), expected(n));
    EXPECT_TRUE(copy.empty());
    Strings moveAssigned = filled(4);
    moveAssigned = std::move(moved);
    EXPECT_EQ(contents(moveAssigned), expected(n));
    EXPECT_TRUE(moved.empty());
    moved.push_back("reused");  // a moved-from vector is usable again
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(contents(original), expected(n));
  }
}

TEST(SmallVector, EraseShiftsTheLaterElementsDown) {
  Strings v = filled(5);
  // Five elements become 0, 2, 3, 4, and the returned iterator refers to the one that slid into
  // the gap, element 2.
  auto next = v.erase(v.begin() + 1);
  EXPECT_EQ(*next, word(2));
  // Index 3 now holds element 4, the last one, so this erase has nothing to shift.
  v.erase(v.begin() + 3);
  EXPECT_EQ(contents(v), (std::vector<std::string>{word(0), word(2), word(3)}));
  v.erase(v.begin());
  v.erase(v.begin());
  v.erase(v.begin());
  EXPECT_TRUE(v.empty());
}

TEST(SmallVector, HoldsMoveOnlyElements) {
  // With one inline slot and four pointers, growing has to move the elements; a copy anywhere on
  // that path would not compile.
  SmallVector<std::unique_ptr<int>, 1> v;
  for (int i = 0; i < 4; ++i) v.emplace_back(std::make_unique<int>(i));
  auto w = std::move(v);
  ASSERT_EQ(w.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*w[static_cast<std::size_t>(i)], i);
}

}  // namespace
