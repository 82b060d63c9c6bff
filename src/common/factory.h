// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

/// Creates objects by type name. C++ cannot list a program's types, so GenerateFromAssembly
/// takes the list made at build time: every product type a code unit registers with
/// FactoryProducts<Product>::add. No part of the game uses a factory yet.
template <class Product>
struct FactoryProducts {
  using Maker = std::function<std::unique_ptr<Product>(const std::vector<std::any>&)>;
  /// Adds a type to the build-time list, under its class name.
  static void add(std::string name, Maker make) {
    list().emplace_back(std::move(name), std::move(make));
  }
  static std::vector<std::pair<std::string, Maker>>& list() {
    static std::vector<std::pair<std::string, Maker>> l;
    return l;
  }
};

/// Failures of a factory, as the error kinds a caller can tell apart.
struct FactoryError : std::runtime_error {
  enum class Kind { DuplicateName, NotFound, WrongType };
  Kind kind;
  FactoryError(Kind k, const std::string& what) : std::runtime_error(what), kind(k) {}
};

template <class Product>
class Factory {
 public:
  using Maker = typename FactoryProducts<Product>::Maker;
  /// Name to maker.
  std::map<std::string, Maker> map;

  /// Registers every product type of the build-time list; stops at the first duplicate name.
  void GenerateFromAssembly() {
    for (auto& [name, make] : FactoryProducts<Product>::list()) RegisterProduct(name, make);
  }
  /// Adds one name and maker; a name already there fails and the old entry stays.
  void RegisterProduct(const std::string& name, Maker make) {
    if (map.count(name))
      throw FactoryError(FactoryError::Kind::DuplicateName, "duplicate product name: " + name);
    map.emplace(name, std::move(make));
  }
  /// Creates an object of the type registered under productName.
  std::unique_ptr<Product> CreateObject(const std::string& productName,
                                        const std::vector<std::any>& args = {}) {
    auto it = map.find(productName);
    if (it == map.end())
      throw FactoryError(FactoryError::Kind::NotFound, "no product named " + productName);
    std::unique_ptr<Product> made = it->second(args);
    if (!made)
      throw FactoryError(FactoryError::Kind::WrongType, productName + " did not make a product");
    return made;
  }
};
