#include <gtest/gtest.h>

#include "platform/data/data_node.h"

namespace pp {
namespace {

// Writes a tree back in a compact form so that a table can say what each text must become.
std::string dump(const DataNode& n) {
  switch (n.kind) {
    case DataNode::Kind::Null:
      return "~";
    case DataNode::Kind::Scalar:
      return n.quoted ? "\"" + n.scalar + "\"" : n.scalar;
    case DataNode::Kind::List: {
      std::string s = "[";
      for (std::size_t i = 0; i < n.items.size(); ++i) s += (i ? "," : "") + dump(n.items[i]);
      return s + "]";
    }
    case DataNode::Kind::Map: {
      std::string s = "{";
      for (std::size_t i = 0; i < n.fields.size(); ++i)
        s += (i ? "," : "") + n.fields[i].key + ":" + dump(n.fields[i].value);
      return s + "}";
    }
  }
  return "?";
}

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
  EXPECT_EQ(obj.fields[1].line, 6);
  EXPECT_EQ(p.root.fields[1].line, 3);
}

struct Bad {
  const char* text;
  int line;
  const char* message;
};

TEST(DataText, RefusesWhatItCannotReadWithItsLine) {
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
  };
  for (const Bad& b : cases) {
    DataParse p = parseDataText(b.text);
    ASSERT_FALSE(p.ok()) << b.text;
    EXPECT_EQ(p.errorLine, b.line) << b.text << ": " << p.error;
    EXPECT_NE(p.error.find(b.message), std::string::npos) << b.text << ": " << p.error;
  }
}

TEST(DataText, DeepNestingIsRefusedNotOverflowed) {
  std::string deep = "a: " + std::string(5000, '[') + std::string(5000, ']') + "\n";
  EXPECT_FALSE(parseDataText(deep).ok());
  std::string blocks;
  for (int i = 0; i < 3000; ++i) blocks += std::string(i, ' ') + "k:\n";
  EXPECT_FALSE(parseDataText(blocks).ok());
}

}  // namespace
}  // namespace pp
