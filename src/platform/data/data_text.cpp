#include <cstdint>

#include "platform/data/data_node.h"

namespace pp {

namespace {

struct Line {
  int number;
  int indent;
  std::string_view text;  // without indentation, comment and trailing blanks
};

struct Failure {
  std::string what;
  int line;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts a trailing comment: '#' at the start or after a blank, outside quotes.
std::string_view stripComment(std::string_view s) {
  char quote = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == '\\' && quote == '"' && i + 1 < s.size())
        ++i;
      else if (c == quote)
        quote = 0;
    } else if ((c == '"' || c == '\'') &&
               (i == 0 || isBlank(s[i - 1]) || s[i - 1] == '[' || s[i - 1] == '{' ||
                s[i - 1] == ',' || s[i - 1] == ':' || s[i - 1] == '-')) {
      quote = c;
    } else if (c == '#' && (i == 0 || isBlank(s[i - 1]))) {
      return s.substr(0, i);
    }
  }
  return s;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

class Parser {
 public:
  explicit Parser(std::string_view text) { split(text); }

  bool run(DataNode& root, Failure& fail) {
    if (!failure_.what.empty()) return fail = failure_, false;
    if (lines_.empty()) {
      root = DataNode{};
      return true;
    }
    if (lines_[0].indent != 0)
      return fail = {"the top level must not be indented", lines_[0].number}, false;
    if (!block(0, root)) return fail = failure_, false;
    if (pos_ < lines_.size()) {
      return fail = {"unexpected text at this indentation (check the spaces before it)",
                     lines_[pos_].number},
             false;
    }
    return true;
  }

 private:
  bool fail(std::string what, int line) {
    if (failure_.what.empty()) failure_ = {std::move(what), line};
    return false;
  }

  void split(std::string_view text) {
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view raw = text.substr(start, end - start);
      ++number;
      start = end + 1;
      int indent = 0;
      while (static_cast<std::size_t>(indent) < raw.size() && raw[indent] == ' ') ++indent;
      std::string_view rest = raw.substr(indent);
      if (!rest.empty() && rest[0] == '\t') {
        fail("tabs cannot indent; use spaces", number);
        return;
      }
      rest = trimRight(stripComment(rest));
      if (rest.empty()) continue;
      if (number == 1 && rest == "---") continue;  // an optional document start
      lines_.push_back({number, indent, rest});
      if (end == text.size()) break;
    }
  }

  static bool isSequenceItem(std::string_view t) {
    return t == "-" || (t.size() >= 2 && t[0] == '-' && t[1] == ' ');
  }

  // Where a "key: value" splits: the first ':' followed by a blank or the end, outside quotes and
  // brackets. npos when the line is no map entry.
  static std::size_t keyColon(std::string_view t) {
    char quote = 0;
    int depth = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (quote) {
        if (c == '\\' && quote == '"')
          ++i;
        else if (c == quote)
          quote = 0;
        continue;
      }
      if ((c == '"' || c == '\'') && i == 0)
        quote = c;
      else if (c == '[' || c == '{')
        ++depth;
      else if (c == ']' || c == '}')
        --depth;
      else if (c == ':' && depth == 0 && (i + 1 == t.size() || isBlank(t[i + 1])))
        return i;
    }
    return std::string_view::npos;
  }

  bool block(int indent, DataNode& out) {
    if (++blockDepth_ > 200) return fail("the data nests too deep", lines_[pos_].number);
    const Line& l = lines_[pos_];
    bool ok = isSequenceItem(l.text) ? sequence(indent, out) : mapping(indent, out);
    --blockDepth_;
    return ok;
  }

  bool sequence(int indent, DataNode& out) {
    out.kind = DataNode::Kind::List;
    out.line = lines_[pos_].number;
    while (pos_ < lines_.size() && lines_[pos_].indent == indent &&
           isSequenceItem(lines_[pos_].text)) {
      Line& l = lines_[pos_];
      DataNode item;
      item.line = l.number;
      std::string_view rest = l.text.substr(1);
      std::size_t skip = 0;
      while (skip < rest.size() && rest[skip] == ' ') ++skip;
      rest = rest.substr(skip);
      if (rest.empty()) {
        ++pos_;
        if (pos_ < lines_.size() && lines_[pos_].indent > indent) {
          if (!block(lines_[pos_].indent, item)) return false;
        }
      } else if (isSequenceItem(rest) || keyColon(rest) != std::string_view::npos) {
        // "- key: value" opens a map (or "- - x" a list) whose entries line up with its first key.
        l.indent = indent + 1 + static_cast<int>(skip);
        l.text = rest;
        if (!block(l.indent, item)) return false;
      } else {
        if (!inline_(rest, l.number, item)) return false;
        ++pos_;
      }
      out.items.push_back(std::move(item));
    }
    if (pos_ < lines_.size() && lines_[pos_].indent > indent) {
      return fail("unexpected indentation inside a list", lines_[pos_].number);
    }
    return true;
  }

  bool mapping(int indent, DataNode& out) {
    out.kind = DataNode::Kind::Map;
    out.line = lines_[pos_].number;
    while (pos_ < lines_.size() && lines_[pos_].indent == indent) {
      const Line l = lines_[pos_];
      if (isSequenceItem(l.text))
        return fail("a list item where a 'key: value' was expected", l.number);
      std::size_t colon = keyColon(l.text);
      if (colon == std::string_view::npos)
        return fail("expected 'key: value', found '" + std::string(l.text) + "'", l.number);
      DataNode keyNode;
      if (!inline_(trimRight(l.text.substr(0, colon)), l.number, keyNode)) return false;
      if (!keyNode.isScalar() || keyNode.scalar.empty())
        return fail("a key must be a name", l.number);
      for (auto& e : out.fields) {
        if (e.key == keyNode.scalar)
          return fail("the key '" + keyNode.scalar + "' appears twice", l.number);
      }
      DataNode::Entry entry{keyNode.scalar, l.number, {}};
      std::string_view rest = l.text.substr(colon + 1);
      while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
      ++pos_;
      if (!rest.empty()) {
        if (!inline_(rest, l.number, entry.value)) return false;
      } else if (pos_ < lines_.size() && lines_[pos_].indent > indent) {
        if (!block(lines_[pos_].indent, entry.value)) return false;
      } else if (pos_ < lines_.size() && lines_[pos_].indent == indent &&
                 isSequenceItem(lines_[pos_].text)) {
        if (!sequence(indent, entry.value)) return false;  // a list may stand level with its key
      } else {
        entry.value.line = l.number;
      }
      out.fields.push_back(std::move(entry));
    }
    if (pos_ < lines_.size() && lines_[pos_].indent > indent) {
      return fail("unexpected indentation (check the spaces before this line)",
                  lines_[pos_].number);
    }
    return true;
  }

  // A value written on one line: a flow collection, a quoted or a plain scalar.
  bool inline_(std::string_view t, int line, DataNode& out) {
    std::size_t i = 0;
    if (!flowValue(t, i, line, out, false)) return false;
    while (i < t.size() && isBlank(t[i])) ++i;
    if (i != t.size())
      return fail("unexpected '" + std::string(t.substr(i)) + "' after the value", line);
    return true;
  }

  bool flowValue(std::string_view t, std::size_t& i, int line, DataNode& out, bool inFlow) {
    while (i < t.size() && isBlank(t[i])) ++i;
    out.line = line;
    if (i >= t.size()) {
      out.kind = DataNode::Kind::Null;
      return true;
    }
    char c = t[i];
    if (c == '&' || c == '*' || c == '!' || c == '|' || c == '>' || c == '%' || c == '@' ||
        c == '`') {
      return fail(
          std::string("'") + c +
              "' (anchors, aliases, tags and block text) is not part of the game's data format",
          line);
    }
    if (c == '[') return flowList(t, i, line, out);
    if (c == '{') return flowMap(t, i, line, out);
    if (c == '"' || c == '\'') return quotedScalar(t, i, line, out);
    std::size_t start = i;
    while (i < t.size()) {
      char d = t[i];
      if (inFlow && (d == ',' || d == ']' || d == '}')) break;
      if (inFlow && d == ':' && (i + 1 == t.size() || isBlank(t[i + 1]) || t[i + 1] == ',')) break;
      ++i;
    }
    std::string_view s = trimRight(t.substr(start, i - start));
    if (s.empty() || s == "~" || s == "null") {
      out.kind = DataNode::Kind::Null;
    } else {
      out.kind = DataNode::Kind::Scalar;
      out.scalar = std::string(s);
    }
    return true;
  }

  bool quotedScalar(std::string_view t, std::size_t& i, int line, DataNode& out) {
    const char q = t[i++];
    out.kind = DataNode::Kind::Scalar;
    out.quoted = true;
    std::string& s = out.scalar;
    while (i < t.size()) {
      char c = t[i++];
      if (q == '\'' && c == '\'') {
        if (i < t.size() && t[i] == '\'') {
          s += '\'';
          ++i;
          continue;
        }
        return true;
      }
      if (q == '"' && c == '"') return true;
      if (q == '"' && c == '\\') {
        if (i >= t.size()) break;
        char e = t[i++];
        switch (e) {
          case 'n':
            s += '\n';
            break;
          case 't':
            s += '\t';
            break;
          case '\\':
            s += '\\';
            break;
          case '"':
            s += '"';
            break;
          case '/':
            s += '/';
            break;
          case '0':
            s += '\0';
            break;
          case 'u': {
            if (i + 4 > t.size()) return fail("\\u needs four hex digits", line);
            std::uint32_t cp = 0;
            for (int k = 0; k < 4; ++k) {
              char h = t[i++];
              cp <<= 4;
              if (h >= '0' && h <= '9')
                cp |= static_cast<std::uint32_t>(h - '0');
              else if (h >= 'a' && h <= 'f')
                cp |= static_cast<std::uint32_t>(h - 'a' + 10);
              else if (h >= 'A' && h <= 'F')
                cp |= static_cast<std::uint32_t>(h - 'A' + 10);
              else
                return fail("\\u needs four hex digits", line);
            }
            appendUtf8(s, cp);
            break;
          }
          default:
            return fail(std::string("unknown escape \\") + e, line);
        }
        continue;
      }
      s += c;
    }
    return fail("a quoted text is not closed on its line", line);
  }

  bool flowList(std::string_view t, std::size_t& i, int line, DataNode& out) {
    if (++depth_ > 64) return fail("lists nest too deep", line);
    out.kind = DataNode::Kind::List;
    ++i;  // '['
    while (true) {
      while (i < t.size() && isBlank(t[i])) ++i;
      if (i >= t.size()) return fail("a [list] is not closed on its line", line);
      if (t[i] == ']') {
        ++i;
        break;
      }
      DataNode item;
      if (!flowValue(t, i, line, item, true)) return false;
      out.items.push_back(std::move(item));
      while (i < t.size() && isBlank(t[i])) ++i;
      if (i >= t.size()) return fail("a [list] is not closed on its line", line);
      if (t[i] == ',') {
        ++i;
      } else if (t[i] == ']') {
        continue;
      } else {
        return fail("expected ',' or ']' in a list", line);
      }
    }
    --depth_;
    return true;
  }

  bool flowMap(std::string_view t, std::size_t& i, int line, DataNode& out) {
    if (++depth_ > 64) return fail("maps nest too deep", line);
    out.kind = DataNode::Kind::Map;
    ++i;  // '{'
    while (true) {
      while (i < t.size() && isBlank(t[i])) ++i;
      if (i >= t.size()) return fail("a {map} is not closed on its line", line);
      if (t[i] == '}') {
        ++i;
        break;
      }
      DataNode key;
      if (!flowValue(t, i, line, key, true)) return false;
      if (!key.isScalar()) return fail("a key must be a name", line);
      while (i < t.size() && isBlank(t[i])) ++i;
      if (i >= t.size() || t[i] != ':')
        return fail("expected ':' after '" + key.scalar + "'", line);
      ++i;
      for (auto& e : out.fields) {
        if (e.key == key.scalar) return fail("the key '" + key.scalar + "' appears twice", line);
      }
      DataNode::Entry entry{key.scalar, line, {}};
      if (!flowValue(t, i, line, entry.value, true)) return false;
      out.fields.push_back(std::move(entry));
      while (i < t.size() && isBlank(t[i])) ++i;
      if (i >= t.size()) return fail("a {map} is not closed on its line", line);
      if (t[i] == ',') {
        ++i;
      } else if (t[i] == '}') {
        continue;
      } else {
        return fail("expected ',' or '}' in a map", line);
      }
    }
    --depth_;
    return true;
  }

  std::vector<Line> lines_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  int blockDepth_ = 0;
  Failure failure_;
};

}  // namespace

DataParse parseDataText(std::string_view text) {
  DataParse r;
  Parser p(text);
  Failure f;
  if (!p.run(r.root, f)) {
    r.root = DataNode{};
    r.error = f.what;
    r.errorLine = f.line;
  }
  return r;
}

}  // namespace pp
