// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/component_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

// In the global namespace, as the game's own classes are, so they are listed by their plain names.

enum class ListingMood { Calm, Busy };

template <>
struct pp::EnumNames<ListingMood> {
  static constexpr pp::EnumEntry entries[] = {{"Calm", 0}, {"Busy", 1}};
};

/// An abstract base with fields of its own, as the states and actions have.
class ListingBase : public pp::Component {
 public:
  float delay = 0.25f;
  int stage = 0;
  static void describe(pp::FieldTable& f) {
    f.add("delay", &ListingBase::delay);
    f.add("stage", &ListingBase::stage);
  }
  virtual void act() = 0;
};

/// Derived, and giving one of its base's fields another default.
class ListingDerived : public ListingBase {
  PP_COMPONENT(ListingDerived)
  ListingDerived() { stage = 3; }
  bool loud = true;
  static void describe(pp::FieldTable& f) {
    ListingBase::describe(f);
    f.add("loud", &ListingDerived::loud);
  }
  void act() override {}
};

/// One field of each kind that reads differently in a data file.
class ListingPlain : public pp::Component {
  PP_COMPONENT(ListingPlain)
  std::string label = "a|b";
  pp::Color tint{1, 0.5f, 0, 1};
  pp::Color white;
  ListingMood mood = ListingMood::Busy;
  glm::vec2 at{1.5f, -2};
  std::vector<glm::vec2> bursts{{0, 4}};
  std::vector<pp::ObjectRef> targets;
  pp::ComponentRef<ListingDerived> peer;
  static void describe(pp::FieldTable& f) {
    f.add("label", &ListingPlain::label);
    f.add("tint", &ListingPlain::tint);
    f.add("white", &ListingPlain::white);
    f.add("mood", &ListingPlain::mood);
    f.add("at", &ListingPlain::at);
    f.add("bursts", &ListingPlain::bursts);
    f.add("targets", &ListingPlain::targets);
    f.add("peer", &ListingPlain::peer);
  }
};

namespace {

// The listing's part for one class: from its heading to the next.
std::string section(const std::string& listing, const std::string& name) {
  const std::size_t at = listing.find("\n## " + name + "\n");
  if (at == std::string::npos) return {};
  const std::size_t end = listing.find("\n## ", at + 1);
  return listing.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string listingOfBoth() {
  pp::ComponentRegistry registry;
  // Registered out of name order: the listing sorts.
  registry.add<ListingPlain>();
  registry.add<ListingDerived>();
  return pp::componentListing(registry);
}

TEST(ComponentListing, EachFieldShowsItsTypeAndTheDefaultAsADataFileWouldSpellIt) {
  const std::string plain = section(listingOfBoth(), "ListingPlain");
  ASSERT_FALSE(plain.empty());
  const std::vector<std::string> rows = {
      "| `label` | string | `\"a\\|b\"` |  |",  // a pipe would end the table cell
      "| `tint` | colour | `[1, 0.5, 0, 1]` |  |",
      "| `white` | colour | `#ffffffff` |  |",
      "| `mood` | enum (Calm, Busy) | `Busy` |  |",
      "| `at` | point2 | `[1.5, -2]` |  |",
      "| `bursts` | list of point2 | `[[0, 4]]` |  |",
      "| `targets` | list of object | `[]` |  |",
      "| `peer` | component (ListingDerived) | `none` |  |",
  };
  std::size_t last = 0;
  for (const std::string& row : rows) {
    const std::size_t at = plain.find(row + "\n");
    ASSERT_NE(at, std::string::npos) << "missing: " << row << "\nin:" << plain;
    EXPECT_GT(at, last) << "out of table order: " << row;
    last = at;
  }
  EXPECT_EQ(plain.find("Inherits"), std::string::npos) << plain;
}

TEST(ComponentListing, ADerivedClassShowsItsBasesFieldsWithItsOwnDefaultsAndWhereTheyComeFrom) {
  const std::string derived = section(listingOfBoth(), "ListingDerived");
  ASSERT_FALSE(derived.empty());
  EXPECT_NE(derived.find("Inherits fields from ListingBase.\n"), std::string::npos) << derived;
  const std::string rows =
      "| `delay` | float | `0.25` | ListingBase |\n"
      "| `stage` | int | `3` | ListingBase |\n"
      "| `loud` | bool | `true` |  |\n";
  EXPECT_NE(derived.find(rows), std::string::npos) << derived;
}

TEST(ComponentListing, ClassesAreSortedByNameWhateverTheOrderTheyWereRegisteredIn) {
  const std::string listing = listingOfBoth();
  const std::size_t derived = listing.find("\n## ListingDerived\n");
  const std::size_t plain = listing.find("\n## ListingPlain\n");
  ASSERT_NE(derived, std::string::npos);
  ASSERT_NE(plain, std::string::npos);
  EXPECT_LT(derived, plain);
  // The same registry lists the same text every time: the checked-in reference depends on it.
  EXPECT_EQ(listing, listingOfBoth());
}

}  // namespace
