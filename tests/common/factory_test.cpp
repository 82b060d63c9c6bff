// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "common/factory.h"

namespace {

// Checks the factory that makes objects from registered names. Makers go first into the static
// list of FactoryProducts, GenerateFromAssembly brings them into a Factory, and CreateObject then
// makes a shape by name. The corner count tells which type was made.
struct Shape {
  virtual ~Shape() = default;
  virtual int corners() const = 0;
};
struct Triangle : Shape {
  int corners() const override { return 3; }
};
struct Square : Shape {
  int corners() const override { return 4; }
};

TEST(Factory, MakesRegisteredTypesByNameAndRefusesDuplicatesAndUnknownNames) {
  // The list belongs to the class and outlives a test, so entries left by an earlier run in the
  // same process are cleared first.
  FactoryProducts<Shape>::list().clear();
  FactoryProducts<Shape>::add(
      "Triangle", [](const std::vector<std::any>&) { return std::make_unique<Triangle>(); });
  FactoryProducts<Shape>::add(
      "Square", [](const std::vector<std::any>&) { return std::make_unique<Square>(); });
  Factory<Shape> f;
  f.GenerateFromAssembly();
  EXPECT_EQ(f.CreateObject("Square")->corners(), 4);
  EXPECT_EQ(f.CreateObject("Triangle")->corners(), 3);
  try {
    // The second maker under this name gives a Triangle on purpose: had it replaced the first, the
    // later check would count 3 corners instead of 4.
    f.RegisterProduct("Square",
                      [](const std::vector<std::any>&) { return std::make_unique<Triangle>(); });
    FAIL() << "a second Square was taken";
  } catch (const FactoryError& e) {
    EXPECT_EQ(e.kind, FactoryError::Kind::DuplicateName);
  }
  EXPECT_EQ(f.CreateObject("Square")->corners(), 4);  // the entry already there stays
  try {
    f.CreateObject("Circle");
    FAIL() << "an unknown name made something";
  } catch (const FactoryError& e) {
    EXPECT_EQ(e.kind, FactoryError::Kind::NotFound);
  }
}

}  // namespace
