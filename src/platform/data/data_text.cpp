// SPDX-License-Identifier: GPL-3.0-or-later
// The game's data text, read through libyaml's events. libyaml is a full YAML parser, widely used
// and fuzzed; the game's format is a small part of YAML, so the tree builder below refuses what
// lies outside it (anchors, aliases, tags, block text, values that run over several lines, more
// than one document) rather than let a file mean something a designer cannot see in it. libyaml's
// own complaints are put in the words the game's messages use, each with its line.
#include <yaml.h>

#include <cstddef>
#include <cstring>

#include "platform/data/data_node.h"

namespace pp {

namespace {

// Deeper than any file of the game by far, shallow enough that the recursion of the builder and
// of every reader of the tree stays small.
constexpr int kMaxDepth = 200;

struct Failure {
  std::string what;
  int line = 0;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The line of a 1-based number, without its line break.
std::string_view lineText(std::string_view text, int line) {
  std::size_t start = 0;
  for (int n = 1; n < line && start < text.size(); ++n) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) return {};
    start = nl + 1;
  }
  std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The text from a mark to the end of its line. libyaml counts columns in characters, not bytes.
std::string_view fromMark(std::string_view text, const yaml_mark_t& mark) {
  std::string_view l = lineText(text, static_cast<int>(mark.line) + 1);
  std::size_t i = 0;
  for (std::size_t chars = 0; i < l.size() && chars < mark.column; ++chars) {
    ++i;
    while (i < l.size() && (static_cast<unsigned char>(l[i]) & 0xC0) == 0x80) ++i;
  }
  return l.substr(i);
}

// A line without its comment (a '#' after a blank, outside quotes) and surrounding blanks.
std::string_view withoutComment(std::string_view s) {
  char quote = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == '\\' && quote == '"')
        ++i;
      else if (c == quote)
        quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '#' && (i == 0 || isBlank(s[i - 1]))) {
      return trimmed(s.substr(0, i));
    }
  }
  return trimmed(s);
}

// What libyaml accepts but the game's format does not, and that its events no longer show: a tab
// in the indentation, and a first line that is indented.
bool checkLayout(std::string_view text, Failure& fail) {
  bool seenContent = false;
  int number = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    ++number;
    start = end + 1;
    std::size_t indent = 0;
    while (indent < raw.size() && raw[indent] == ' ') ++indent;
    if (indent < raw.size() && raw[indent] == '\t') {
      fail = {"tabs cannot indent; use spaces", number};
      return false;
    }
    if (!seenContent) {
      std::string_view rest = trimmed(raw);
      if (!rest.empty() && rest[0] != '#') {
        if (indent > 0) {
          fail = {"the top level must not be indented", number};
          return false;
        }
        seenContent = true;
      }
    }
    if (end == text.size()) break;
  }
  return true;
}

std::string refusal(char c) {
  return std::string("'") + c +
         "' (anchors, aliases, tags and block text) is not part of the game's data format";
}

int lineOf(const yaml_mark_t& m) {
  return static_cast<int>(m.line) + 1;
}

class EventTree {
 public:
  explicit EventTree(std::string_view text) : text_(text) {
    yaml_parser_initialize(&parser_);
    yaml_parser_set_input_string(&parser_, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
  }
  ~EventTree() {
    if (held_) yaml_event_delete(&event_);
    yaml_parser_delete(&parser_);
  }
  EventTree(const EventTree&) = delete;
  EventTree& operator=(const EventTree&) = delete;

  bool read(DataNode& root, Failure& fail) {
    bool ok = document(root);
    if (!ok) fail = failure_;
    return ok;
  }

 private:
  bool fail(std::string what, int line) {
    if (failure_.what.empty()) failure_ = {std::move(what), line};
    return false;
  }

  bool next() {
    if (held_) yaml_event_delete(&event_);
    held_ = yaml_parser_parse(&parser_, &event_) != 0;
    return held_ || translateError();
  }

  bool document(DataNode& root) {
    if (!next()) return false;  // the stream's start
    if (!next()) return false;
    if (event_.type == YAML_STREAM_END_EVENT) return true;  // nothing but comments
    const int start = lineOf(event_.start_mark);
    if (event_.data.document_start.version_directive ||
        event_.data.document_start.tag_directives.start !=
            event_.data.document_start.tag_directives.end) {
      return fail(refusal('%'), start);
    }
    if (!event_.data.document_start.implicit && event_.start_mark.line != 0)
      return fail("'---' may only open the file, on its first line", start);
    if (!next() || !node(root, 0) || !next()) return false;
    if (!event_.data.document_end.implicit)
      return fail("'...' (an end of document) is not part of the game's data format",
                  lineOf(event_.start_mark));
    if (!next()) return false;
    if (event_.type != YAML_STREAM_END_EVENT)
      return fail("a file holds one document: a second '---' is not part of the game's data format",
                  lineOf(event_.start_mark));
    return true;
  }

  // Anchors and tags stand before a node; every kind of node may carry them.
  bool plainNode(const yaml_char_t* anchor, const yaml_char_t* tag, int line) {
    if (anchor) return fail(refusal('&'), line);
    if (tag) return fail(refusal('!'), line);
    return true;
  }

  // Reads the node whose first event is the current one; ends on its last event.
  bool node(DataNode& out, int depth) {
    const int line = lineOf(event_.start_mark);
    out.line = line;
    if (depth > kMaxDepth) return fail("the data nests too deep", line);
    switch (event_.type) {
      case YAML_ALIAS_EVENT:
        return fail(refusal('*'), line);
      case YAML_SCALAR_EVENT:
        return scalar(out);
      case YAML_SEQUENCE_START_EVENT:
        return sequence(out, depth);
      case YAML_MAPPING_START_EVENT:
        return mapping(out, depth);
      default:
        return fail("unexpected data here", line);
    }
  }

  bool scalar(DataNode& out) {
    const auto& s = event_.data.scalar;
    const int line = out.line;
    if (!plainNode(s.anchor, s.tag, line)) return false;
    if (s.style == YAML_LITERAL_SCALAR_STYLE) return fail(refusal('|'), line);
    if (s.style == YAML_FOLDED_SCALAR_STYLE) return fail(refusal('>'), line);
    const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE;
    if (event_.end_mark.line != event_.start_mark.line) {
      if (!plain) return fail("a quoted text is not closed on its line", line);
      return fail("unexpected indentation (check the spaces before this line)",
                  lineOf(event_.end_mark));
    }
    std::string_view text(reinterpret_cast<const char*>(s.value), s.length);
    if (plain && (text.empty() || text == "~" || text == "null")) {
      out.kind = DataNode::Kind::Null;
      return true;
    }
    out.kind = DataNode::Kind::Scalar;
    out.quoted = !plain;
    out.scalar = std::string(text);
    return true;
  }

  // A flow collection, "[...]" or "{...}", stands on one line, as everything in the format does.
  bool oneLine(bool flow, int startLine, const char* what) {
    if (flow && lineOf(event_.end_mark) != startLine)
      return fail(std::string("a ") + what + " is not closed on its line", startLine);
    return true;
  }

  bool sequence(DataNode& out, int depth) {
    const auto& s = event_.data.sequence_start;
    if (!plainNode(s.anchor, s.tag, out.line)) return false;
    const bool flow = s.style == YAML_FLOW_SEQUENCE_STYLE;
    out.kind = DataNode::Kind::List;
    while (true) {
      if (!next()) return false;
      if (event_.type == YAML_SEQUENCE_END_EVENT) return oneLine(flow, out.line, "[list]");
      DataNode item;
      if (!node(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
    }
  }

  bool mapping(DataNode& out, int depth) {
    const auto& m = event_.data.mapping_start;
    if (!plainNode(m.anchor, m.tag, out.line)) return false;
    const bool flow = m.style == YAML_FLOW_MAPPING_STYLE;
    out.kind = DataNode::Kind::Map;
    while (true) {
      if (!next()) return false;
      if (event_.type == YAML_MAPPING_END_EVENT) return oneLine(flow, out.line, "{map}");
      DataNode key;
      if (!node(key, depth + 1)) return false;
      if (!key.isScalar() || key.scalar.empty()) return fail("a key must be a name", key.line);
      for (const auto& e : out.fields) {
        if (e.key == key.scalar)
          return fail("the key '" + key.scalar + "' appears twice", key.line);
      }
      DataNode::Entry entry{std::move(key.scalar), key.line, {}};
      if (!next() || !node(entry.value, depth + 1)) return false;
      out.fields.push_back(std::move(entry));
    }
  }

  // Puts libyaml's complaint in the game's words, at the line a designer has to look at.
  bool translateError() {
    const std::string problem = parser_.problem ? parser_.problem : "unreadable text";
    const std::string context = parser_.context ? parser_.context : "";
    const int at = lineOf(parser_.problem_mark);
    const int from = lineOf(parser_.context_mark);
    const std::string_view rest = fromMark(text_, parser_.problem_mark);
    const auto has = [](const std::string& s, const char* part) {
      return s.find(part) != std::string::npos;
    };
    if (parser_.error == YAML_READER_ERROR) {
      int line = 1;
      for (std::size_t i = 0; i < parser_.problem_offset && i < text_.size(); ++i)
        line += text_[i] == '\n';
      return fail("the text is not UTF-8 (" + problem + ")", line);
    }
    if (has(problem, "unknown escape")) {
      const char e = rest.size() > 1 ? rest[1] : '?';
      return fail(std::string("unknown escape \\") + e, at);
    }
    if (has(problem, "hexdecimal number")) return fail("\\u needs four hex digits", at);
    if (has(context, "quoted scalar")) return fail("a quoted text is not closed on its line", from);
    if (has(context, "flow sequence")) {
      return at == from ? fail("expected ',' or ']' in a list", at)
                        : fail("a [list] is not closed on its line", from);
    }
    if (has(context, "flow mapping")) {
      return at == from ? fail("expected ',' or '}' in a map", at)
                        : fail("a {map} is not closed on its line", from);
    }
    if (has(problem, "could not find expected ':'")) {
      return fail("expected 'key: value', found '" +
                      std::string(withoutComment(lineText(text_, from))) + "'",
                  from);
    }
    if (has(problem, "cannot start any token")) {
      const char c = rest.empty() ? '?' : rest[0];
      if (c == '@' || c == '`') return fail(refusal(c), at);
      return fail(std::string("'") + c + "' cannot start a value", at);
    }
    const std::string_view line = lineText(text_, at);
    const std::size_t indent = line.find_first_not_of(' ');
    const bool startsLine = indent == std::string_view::npos || indent + rest.size() >= line.size();
    if (has(problem, "did not find expected key")) {
      if (!startsLine)
        return fail("unexpected '" + std::string(withoutComment(rest)) + "' after the value", at);
      if (rest.size() >= 1 && rest[0] == '-')
        return fail("a list item where a 'key: value' was expected", at);
      return fail("unexpected text at this indentation (check the spaces before it)", at);
    }
    if (has(problem, "mapping values are not allowed")) {
      if (line.substr(0, line.size() - rest.size()).find(": ") != std::string_view::npos)
        return fail("a ': ' inside a value (write the value in quotes)", at);
      return fail("unexpected indentation (check the spaces before this line)", at);
    }
    if (has(problem, "block sequence entries are not allowed"))
      return fail("a list item must start a line of its own", at);
    if (has(problem, "expected '-' indicator"))
      return fail("unexpected text inside a list (check the spaces before it)", at);
    return fail(problem + (context.empty() ? "" : " (" + context + ")"), at);
  }

  std::string_view text_;
  yaml_parser_t parser_;
  yaml_event_t event_{};
  bool held_ = false;
  Failure failure_;
};

}  // namespace

DataParse parseDataText(std::string_view text) {
  DataParse r;
  Failure f;
  bool ok = checkLayout(text, f);
  if (ok) ok = EventTree(text).read(r.root, f);
  if (!ok) {
    r.root = DataNode{};
    r.error = f.what;
    r.errorLine = f.line;
  }
  return r;
}

}  // namespace pp
