// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pp {

/// A parsed piece of a data file: a scalar, a list or a map, with the line it stood on. Scalars
/// keep their text; what it means (a number, a name, a path) is up to the reader.
struct DataNode {
  enum class Kind { Null, Scalar, List, Map };
  struct Entry;

  Kind kind = Kind::Null;
  int line = 0;
  std::string scalar;           // a scalar's text
  bool quoted = false;          // the scalar was written in quotes (so "" is text, not nothing)
  std::vector<DataNode> items;  // a list's elements
  std::vector<Entry> fields;    // a map's entries, in file order
  // The file the node was written in, when the text being read holds it from another file (a
  // value the file using a template gave one of its slots); null: the file being read.
  std::shared_ptr<const std::string> file;

  /// The value of a map entry by key, or null.
  const DataNode* get(std::string_view key) const;
  bool isNull() const { return kind == Kind::Null; }
  bool isScalar() const { return kind == Kind::Scalar; }
  bool isMap() const { return kind == Kind::Map; }
  bool isList() const { return kind == Kind::List; }
  /// What this node is, for error messages: "'text'", "a list", "a map" or "nothing".
  std::string describe() const;
};

struct DataNode::Entry {
  std::string key;
  int line = 0;  // the key's line
  DataNode value;
};

inline const DataNode* DataNode::get(std::string_view key) const {
  for (const Entry& e : fields) {
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

inline std::string DataNode::describe() const {
  switch (kind) {
    case Kind::Scalar:
      return "'" + scalar + "'";
    case Kind::List:
      return "a list";
    case Kind::Map:
      return "a map";
    case Kind::Null:
      break;
  }
  return "nothing";
}

/// The outcome of reading data text: the tree, or the first problem with its line.
struct DataParse {
  DataNode root;
  std::string error;  // empty when the text was good
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

/// Reads the game's data text, through libyaml: the block style of YAML (indented maps and "- "
/// lists, one-line [flow lists] and {flow maps}, plain, "double" and 'single' quoted scalars,
/// # comments). Anchors, tags and values over several lines are refused with a message rather
/// than misread.
DataParse parseDataText(std::string_view text);

}  // namespace pp
