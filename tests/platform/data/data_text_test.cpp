// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/data/data_node.h"

namespace pp {
namespace {

// Writes a tree back in a compact form so that a table can say what each text must become.
std::string dump(const DataNode& n) {
  // Nested lists and maps are written by recursion, with commas only between entries, so [2, 3]
  // becomes [2,3].
  switch (n.kind) {
    case DataNode::Kind::Null:
      return "~";
    case DataNode::Kind::Scalar:
      // The quotes are put back to tell quoted text from plain, but nothing inside is escaped: the
      // text say "moo" keeps its inner quotes bare.
      return n.quoted ? "\"" + n.scalar + "\"" : n.scalar;
    case DataNode::Kind::List: {
      std::string s = "[";
      for (std::size_t i = 0; i < n.items.size(); ++i) s += (i ? "," : "") + dump(n.items[i]);
      return s + "]";
    }
    case DataNode::Kind::Map: {
      std::string s = "{";
      // Fields come out in the order they are stored, so the expected trees also fix the order of
      // the keys.
      for (std::size_t i = 0; i < n.fields.size(); ++i)
        s += (i ? "," : "") + n.fields[i].key + ":" + dump(n.fields[i].value);
      return s + "}";
    }
  }
  return "?";
}

// tree is the exact text that dump must give for the parsed text.
struct Good {
  const char* text;
  const char* tree;
};

TEST(DataText, ReadsTheBlockStyleTheGameWrites) {
  const Good cases[] = {
      {"a: 1\nb: two words\n", "{a:1,b:two words}"},
      {"# comment\na: 1 # trailing\n\nb: '#not a comment'\n", "{a:1,b:\"#not a comment\"}"},
      {"list:\n  - 1\n  - [2, 3]\n  -\n    x: y\n", "{list:[1,[2,3],{x:y}]}"},
      {"list:\n- a\n- b\nnext: c\n", "{list:[a,b],next:c}"},  // a list level with its key
      {"- name: A\n  children:\n    - name: B\n      on: true\n- name: C\n",
       "[{name:A,children:[{name:B,on:true}]},{name:C}]"},
      {"m: {svg: art/cow.svg, size: 256}\nempty: {}\nnone: []\n",
       "{m:{svg:art/cow.svg,size:256},empty:{},none:[]}"},
      {"q: \"say \\\"moo\\\"\\n\"\ns: 'it''s'\nu: \"\\u00e9\"\n",
       "{q:\"say \"moo\"\n\",s:\"it's\",u:\"\xc3\xa9\"}"},
      {"a:\nb: ~\nc: null\nd: \"\"\n", "{a:~,b:~,c:~,d:\"\"}"},
      {"path: Levels/Level3/Cow#Everything\ncolour: \"#ff8000\"\n",
       "{path:Levels/Level3/Cow#Everything,colour:\"#ff8000\"}"},
      {"---\nurl: market://details?id=x\n", "{url:market://details?id=x}"},
      {"- - 1\n  - 2\n- - 3\n", "[[1,2],[3]]"},
      {"", "~"},
  };
  for (const Good& g : cases) {
    DataParse p = parseDataText(g.text);
    // A text that does not parse ends the whole test here, because its tree would say nothing; a
    // wrong tree below lets the other cases run on.
    ASSERT_TRUE(p.ok()) << g.text << " -> line " << p.errorLine << ": " << p.error;
    EXPECT_EQ(dump(p.root), g.tree) << g.text;
  }
}

TEST(DataText, KeepsTheLineOfEveryNodeAndKey) {
  DataParse p =
      parseDataText("version: 1\n\nobjects:\n  # a note\n  - name: A\n    position: [1, 2]\n");
  ASSERT_TRUE(p.ok());
  const DataNode& obj = p.root.get("objects")->items.at(0);
  EXPECT_EQ(obj.line, 5);
  EXPECT_EQ(obj.get("position")->line, 6);
  // A field carries the line of its key apart from the line of its value.
  EXPECT_EQ(obj.fields[1].line, 6);
  EXPECT_EQ(p.root.fields[1].line, 3);
}

TEST(DataText, NothingAfterAKeyOrADashStandsOnThatLine) {
  DataParse p = parseDataText("a:\n\nb:\n  -\n  - x\nc: 1\n");
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.root.get("a")->line, 1);
  const DataNode& b = *p.root.get("b");
  ASSERT_EQ(b.items.size(), 2u);
  EXPECT_TRUE(b.items[0].isNull());
  EXPECT_EQ(b.items[0].line, 4);
  EXPECT_EQ(b.items[1].line, 5);
}

// message need only occur somewhere in the error. An empty one matches any error, so that case
// checks the line alone.
struct Bad {
  const char* text;
  int line;
  const char* message;
};

TEST(DataText, RefusesWhatItCannotReadWithItsLine) {
  // For brackets and quotes left open the line is the one where they open, also when the text goes
  // on below; for wrong indentation it is the indented line itself.
  const Bad cases[] = {
      {"a: 1\n\tb: 2\n", 2, "tabs"},
      {"a: [1, 2\n", 1, "not closed"},
      {"a: {x: 1\n", 1, "not closed"},
      {"a: \"open\n", 1, "not closed"},
      {"a: 1\na: 2\n", 2, "appears twice"},
      {"a: 1\n  b: 2\n", 2, "unexpected indentation"},
      {"a: &anchor 1\n", 1, "anchors"},
      {"a: |\n  text\n", 1, "block text"},
      {"a: 1\njust words\n", 2, "expected 'key: value'"},
      {"a:\n  - 1\n  b: 2\n", 3, ""},
      {"a: [1] x\n", 1, "unexpected 'x'"},
      {"  a: 1\n", 1, "must not be indented"},
      {"a: \"\\q\"\n", 1, "unknown escape"},
      {"a: \"\\u00zz\"\n", 1, "four hex digits"},
      {"a: *anchor\n", 1, "aliases"},
      {"a: !!str 1\n", 1, "tags"},
      {"a: >\n  folded\n", 1, "block text"},
      {"%YAML 1.1\n---\na: 1\n", 1, "'%'"},
      {"a: [1,\n  2]\n", 1, "not closed on its line"},
      {"a: {x: 1,\n  y: 2}\n", 1, "not closed on its line"},
      {"a: \"two\n  lines\"\n", 1, "not closed on its line"},
      {"a: one\n  two\n", 2, "unexpected indentation"},
      {"a: 1\n---\nb: 2\n", 2, "one document"},
      {"a: 1\n...\n", 2, "end of document"},
      {"[1, 2]: x\n", 1, "a key must be a name"},
      {"~: 1\n", 1, "a key must be a name"},
      {"a: 1\n- b\n", 2, "a list item"},
      {"a: b: c\n", 1, "in quotes"},
      {"a: @x\n", 1, "'@'"},
      {"a: 1\nb: \xff\n", 2, "UTF-8"},
  };
  for (const Bad& b : cases) {
    DataParse p = parseDataText(b.text);
    // errorLine and error are looked at only once the parse is known to have failed.
    ASSERT_FALSE(p.ok()) << b.text;
    EXPECT_EQ(p.errorLine, b.line) << b.text << ": " << p.error;
    EXPECT_NE(p.error.find(b.message), std::string::npos) << b.text << ": " << p.error;
  }
}

TEST(DataText, DeepNestingIsRefusedNotOverflowed) {
  // Brackets nest 5000 lists on a single line; a reader that calls itself for each level without a
  // limit could run out of stack.
  std::string deep = "a: " + std::string(5000, '[') + std::string(5000, ']') + "\n";
  EXPECT_FALSE(parseDataText(deep).ok());
  std::string blocks;
  // The same depth problem by indentation: each key stands one space further in than the last,
  // 3000 levels down. Only the refusal is checked, not its line or wording.
  for (int i = 0; i < 3000; ++i) blocks += std::string(i, ' ') + "k:\n";
  EXPECT_FALSE(parseDataText(blocks).ok());
}

}  // namespace
}  // namespace pp
