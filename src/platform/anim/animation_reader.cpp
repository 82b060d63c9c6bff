// SPDX-License-Identifier: GPL-3.0-or-later
// The .anim file reader: layers of states of keyframe tracks, checked as they are read so that
// every problem comes back as "file:line: what" before anything plays.
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "platform/anim/animation_controller.h"
#include "platform/anim/asset_values.h"
#include "platform/core/engine.h"
#include "platform/data/data_node.h"
#include "platform/data/data_values.h"

namespace pp {

namespace {

// What the keys of a property hold, and which channels one key value feeds.
enum class ValueKind { Number, Vector, Euler, Colour, Flag, Picture };

// Reads controller text into layers, states, tracks and keys. parseAnimationController() parses
// the text into a node tree, and a Reader walks it from readTop() down to readKey(), where a
// track's property decides how a key's value is read and how many channel curves it fills.
// Problems are collected in the shared AnimationLoad while reading goes on with the next track,
// state or layer. The controller is handed over at the very end, and only if that list is empty,
// so half-read pieces returned after an error never get to a player.
struct PropertyInfo {
  std::string_view name;
  ValueKind kind;
  AnimationChannel first;  // the channel of a number; the first of a vector or colour
};

// Several names may lead to one channel: rotation is the same as rotation.z, and alpha the same as
// color.a. For vectors and colours the first channel is given and the others follow from the order
// of AnimationChannel.
constexpr PropertyInfo kProperties[] = {
    {"position", ValueKind::Vector, AnimationChannel::PositionX},
    {"position.x", ValueKind::Number, AnimationChannel::PositionX},
    {"position.y", ValueKind::Number, AnimationChannel::PositionY},
    {"position.z", ValueKind::Number, AnimationChannel::PositionZ},
    {"rotation", ValueKind::Number, AnimationChannel::RotationZ},
    {"rotation.x", ValueKind::Number, AnimationChannel::RotationX},
    {"rotation.y", ValueKind::Number, AnimationChannel::RotationY},
    {"rotation.z", ValueKind::Number, AnimationChannel::RotationZ},
    {"euler", ValueKind::Euler, AnimationChannel::RotationX},
    {"scale", ValueKind::Vector, AnimationChannel::ScaleX},
    {"scale.x", ValueKind::Number, AnimationChannel::ScaleX},
    {"scale.y", ValueKind::Number, AnimationChannel::ScaleY},
    {"scale.z", ValueKind::Number, AnimationChannel::ScaleZ},
    {"color", ValueKind::Colour, AnimationChannel::ColorR},
    {"color.r", ValueKind::Number, AnimationChannel::ColorR},
    {"color.g", ValueKind::Number, AnimationChannel::ColorG},
    {"color.b", ValueKind::Number, AnimationChannel::ColorB},
    {"color.a", ValueKind::Number, AnimationChannel::ColorA},
    {"alpha", ValueKind::Number, AnimationChannel::ColorA},
    {"active", ValueKind::Flag, AnimationChannel::Active},
    {"sprite", ValueKind::Picture, AnimationChannel::Sprite},
};

struct EaseName {
  std::string_view name;
  KeyEase ease;
};
constexpr EaseName kEases[] = {{"linear", KeyEase::Linear},
                               {"step", KeyEase::Step},
                               {"smooth", KeyEase::Smooth},
                               {"easeIn", KeyEase::EaseIn},
                               {"easeOut", KeyEase::EaseOut}};

// Seconds as people write them: "2.5", not "2.500000".
std::string seconds(double v) {
  // %g prints at most six significant digits, so 32 characters are ample.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Counts on the axes and colour parts being neighbours in AnimationChannel: ScaleX with i = 1 is
// ScaleY. The caller must keep i inside the property's own group.
AnimationChannel offset(AnimationChannel c, int i) {
  return static_cast<AnimationChannel>(static_cast<int>(c) + i);
}

class Reader {
 public:
  // The file name is copied, but the load result is a reference and has to outlive the reader.
  Reader(Engine& engine, std::string_view fileName, AnimationLoad& out)
      : engine_(engine), file_(fileName), out_(out) {}

  // Fills a controller that nobody else sees until the last line. A wrong top level or layer list
  // ends the reading; a wrong version or an unknown entry is noted and reading goes on, so one run
  // reports as much as it can.
  void readTop(const DataNode& doc) {
    auto controller = std::make_shared<AnimationController>();
    controller->source = file_;
    if (!doc.isMap()) return error(doc.line ? doc.line : 1, "expected 'layers:' at the top");
    onlyKeys(doc, {"version", "layers"});
    if (const DataNode* v = doc.get("version")) {
      double version = 0;
      if (!readDataNumber(*v, version).empty() || version != 1) {
        error(v->line, "this build reads version 1 of animation files, not " + v->describe());
      }
    }
    const DataNode* layers = doc.get("layers");
    if (!layers || !layers->isList() || layers->items.empty()) {
      return error(layers ? layers->line : std::max(doc.line, 1),
                   "expected a list of layers under 'layers'");
    }
    for (std::size_t i = 0; i < layers->items.size(); ++i) {
      controller->layers.push_back(readLayer(layers->items[i], static_cast<int>(i)));
    }
    // The error list doubles as the success flag, so any check that fails anywhere below must go
    // through error() to keep a broken controller from being returned.
    if (out_.errors.empty()) out_.controller = std::move(controller);
  }

 private:
  void error(int line, const std::string& what) {
    out_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + what);
  }

  // Reports entries outside the given list, so that a misspelt optional one such as 'lenght' is
  // not silently ignored. It does not stop the caller, but the error still keeps the file from
  // loading.
  void onlyKeys(const DataNode& map, std::initializer_list<std::string_view> keys) {
    for (const DataNode::Entry& e : map.fields) {
      if (std::find(keys.begin(), keys.end(), e.key) == keys.end()) {
        std::string known;
        for (std::string_view k : keys)
          known += (known.empty() ? "'" : ", '") + std::string(k) + "'";
        error(e.line, "unknown entry '" + e.key + "' (expected " + known + ")");
      }
    }
  }

  AnimationLayer readLayer(const DataNode& n, int index) {
    AnimationLayer layer;
    // Set before the checks, so a layer without a name entry keeps this one; index 0 gives "Layer
    // 1".
    layer.name = "Layer " + std::to_string(index + 1);
    if (!n.isMap()) {
      error(n.line, "a layer must be a map with 'states', found " + n.describe());
      return layer;
    }
    onlyKeys(n, {"name", "states"});
    if (const DataNode* name = n.get("name")) {
      if (!name->isScalar() || name->scalar.empty()) {
        error(name->line, "a layer's name must be a text");
      } else {
        layer.name = name->scalar;
      }
    }
    const DataNode* states = n.get("states");
    if (!states || !states->isMap()) {
      error(states ? states->line : n.line,
            "expected a map from state names to states under 'states'");
      return layer;
    }
    for (const DataNode::Entry& e : states->fields) {
      layer.states.push_back(readState(e.key, e.line, e.value));
    }
    return layer;
  }

  // Reads the tracks before settling the length, because the default length is the time of the
  // latest key. Errors in length or wrap do not stop the tracks from being checked too.
  AnimationState readState(const std::string& name, int line, const DataNode& n) {
    AnimationState s;
    s.name = name;
    if (!n.isMap()) {
      error(line, "state '" + name + "' must be a map with 'tracks'");
      return s;
    }
    onlyKeys(n, {"length", "wrap", "tracks"});
    std::optional<float> length;
    if (const DataNode* l = n.get("length")) {
      double v = 0;
      // 0 is allowed and makes a pose.
      if (!readDataNumber(*l, v).empty() || v < 0) {
        error(l->line,
              "a state's length must be a number of seconds from 0, found " + l->describe());
      } else {
        length = static_cast<float>(v);
      }
    }
    if (const DataNode* w = n.get("wrap")) {
      if (w->scalar == "once") {
        s.wrap = AnimationWrap::Once;
      } else if (w->scalar == "loop") {
        s.wrap = AnimationWrap::Loop;
      } else if (w->scalar == "pingPong") {
        s.wrap = AnimationWrap::PingPong;
      } else {
        error(w->line, "wrap must be once, loop or pingPong, found " + w->describe());
      }
    }
    const DataNode* tracks = n.get("tracks");
    // An entry that is null counts as having no tracks rather than as a mistake.
    if (tracks && !tracks->isList() && !tracks->isNull()) {
      error(tracks->line, "expected a list of tracks under 'tracks'");
      tracks = nullptr;
    }
    Latest latest;
    if (tracks) {
      for (const DataNode& t : tracks->items) readTrack(t, s, latest);
    }
    // Without a length entry, keys at 0, 1 and 2.5 s give a length of 2.5; without any keys it is
    // 0.
    s.length = length.value_or(latest.time);
    // Both times were narrowed to float in the same way, so a key written at exactly the length
    // passes. The message carries the line of the latest key, not that of the length.
    if (length && latest.time > *length) {
      error(latest.line, "state '" + name + "' has a key at " + seconds(latest.time) +
                             " s, past its length of " + seconds(*length) + " s");
    }
    // Writing goes object by object: keep each target's curves together.
    std::stable_sort(
        s.curves.begin(), s.curves.end(),
        [](const AnimationCurve& a, const AnimationCurve& b) { return a.target < b.target; });
    // The sort is a stable one, so curves of one target stay in file order; where two tracks feed
    // the same channel, the later track is written last and wins.
    return s;
  }

  // The latest key of a state, to default its length and to check keys against it.
  struct Latest {
    // Starting at 0 is enough to catch a first key at 0 as well, since readKeyTime() compares with
    // >= and so still records its line.
    float time = 0;
    int line = 0;
  };

  // Gives a path its place in the state's target list, adding it on first use. Entries are never
  // removed or moved, so indices already stored in curves stay right. Paths "", "Bar/Fill" and ""
  // again give 0, 1 and 0.
  int targetIndex(AnimationState& s, const std::string& path) {
    auto it = std::find(s.targets.begin(), s.targets.end(), path);
    if (it != s.targets.end()) return static_cast<int>(it - s.targets.begin());
    s.targets.push_back(path);
    return static_cast<int>(s.targets.size() - 1);
  }

  // A track being read: what it animates, and its curves (one a channel) as its keys fill them.
  struct Track {
    std::string path;
    const PropertyInfo* info = nullptr;
    std::vector<AnimationCurve> curves;
    // Below any valid time, so a first key at 0 is accepted.
    float previous = -1;  // the time of the key before, which the next may not precede
  };

  // One key as written, before it is spread over its track's channels.
  struct Key {
    float time = 0;
    KeyEase ease = KeyEase::Linear;
    float parts[4] = {0, 0, 0, 0};
    // Numbers, flags and pictures leave this at 1; vectors and colours set their own count, which
    // becomes the number of curves of the track.
    int got = 1;  // how many parts the value had
    std::shared_ptr<const Sprite> picture;
  };

  // The parts of a key in either of its spellings.
  struct KeyNodes {
    const DataNode* time = nullptr;
    const DataNode* value = nullptr;
    const DataNode* ease = nullptr;
  };

  // Every check returns false once it has said what is wrong: the first problem of a track ends
  // it, so that one mistake is reported once rather than again for every key after it.
  void readTrack(const DataNode& n, AnimationState& s, Latest& latest) {
    if (!n.isMap()) return error(n.line, "a track must be a map with 'property' and 'keys'");
    onlyKeys(n, {"path", "property", "keys"});
    Track track;
    if (!readTrackPath(n, track.path)) return;
    track.info = readProperty(n);
    if (!track.info) return;
    const DataNode* keys = n.get("keys");
    if (!keys || !keys->isList() || keys->items.empty()) {
      return error(keys ? keys->line : n.line, "a track needs a list of keys under 'keys'");
    }
    for (const DataNode& k : keys->items) {
      if (!readKey(k, track, latest, s)) return;
    }
    // Curves join the state after the last key has read, so a track that breaks off adds none of
    // them.
    for (auto& c : track.curves) s.curves.push_back(std::move(c));
  }

  // The order of the chain matters: readKeyNodes() makes sure that the time and value pointers are
  // set before they are followed, and addKey() comes last because it changes the track and the
  // state. The first false stops the rest.
  bool readKey(const DataNode& k, Track& track, Latest& latest, AnimationState& s) {
    KeyNodes nodes;
    Key key;
    return readKeyNodes(k, nodes) && readKeyTime(*nodes.time, track.previous, latest, key.time) &&
           readKeyEase(nodes.ease, *track.info, key.ease) &&
           readKeyValue(*nodes.value, *track.info, key) && addKey(*nodes.value, key, track, s);
  }

  // "." and no path at all both mean the animated object itself.
  bool readTrackPath(const DataNode& n, std::string& path) {
    const DataNode* p = n.get("path");
    if (!p) return true;
    if (!p->isScalar()) {
      error(p->line, "a path must be names joined by '/'");
      return false;
    }
    // An empty path is how the state names the player's own object, so "." is turned into it and
    // both spellings share one target.
    path = p->scalar;
    if (path == ".") path.clear();
    return true;
  }

  const PropertyInfo* readProperty(const DataNode& n) {
    const DataNode* prop = n.get("property");
    if (!prop || !prop->isScalar()) {
      error(prop ? prop->line : n.line, "a track needs a 'property'");
      return nullptr;
    }
    const PropertyInfo* info = nullptr;
    // The names in the table are all different, so at most one matches and running on to the end
    // changes nothing.
    for (const PropertyInfo& p : kProperties) {
      if (p.name == prop->scalar) info = &p;
    }
    if (!info) {
      error(prop->line, "unknown property '" + prop->scalar +
                            "' (position, rotation, euler, scale, color, alpha, active, "
                            "sprite, or one axis or channel like position.x, color.a)");
    }
    return info;
  }

  bool readKeyNodes(const DataNode& k, KeyNodes& nodes) {
    if (k.isMap()) {
      onlyKeys(k, {"time", "value", "ease"});
      // An entry that was not written comes back as null; a missing ease is fine, while time and
      // value are checked below.
      nodes = {k.get("time"), k.get("value"), k.get("ease")};
    } else if (k.isList() && (k.items.size() == 2 || k.items.size() == 3)) {
      // The short form goes by position, so [0.5, 1, smooth] is time 0.5, value 1 and ease smooth,
      // and a third item is always the ease.
      nodes = {&k.items[0], &k.items[1], k.items.size() == 3 ? &k.items[2] : nullptr};
    } else {
      error(k.line, "a key is {time: t, value: v} or [t, v], found " + k.describe());
      return false;
    }
    if (!nodes.time || !nodes.value) {
      error(k.line, "a key needs both a time and a value");
      return false;
    }
    return true;
  }

  // The state's latest key moves on as soon as a key's time reads, before its value is looked
  // at: the state's length check then names the last time written even where that key is wrong.
  bool readKeyTime(const DataNode& time, float& previous, Latest& latest, float& out) {
    double t = 0;
    if (!readDataNumber(time, t).empty() || t < 0) {
      error(time.line, "a key's time must be seconds from 0, found " + time.describe());
      return false;
    }
    // Equal times pass, since two keys at one time make a jump. The comparison is made in float,
    // the type in which the times are stored and later searched; the binary search in sample()
    // needs them in order.
    if (static_cast<float>(t) < previous) {
      error(time.line, "keys must be in time order: " + time.scalar + " s comes after " +
                           seconds(previous) + " s");
      return false;
    }
    previous = static_cast<float>(t);
    // With equal times the later key takes over, so the line kept is that of the last key written
    // at the state's latest time.
    if (previous >= latest.time) latest = {previous, time.line};
    out = previous;
    return true;
  }

  // A flag or a picture has no values between two keys, so its keys step whatever is written.
  bool readKeyEase(const DataNode* easeNode, const PropertyInfo& info, KeyEase& out) {
    const bool steps = info.kind == ValueKind::Flag || info.kind == ValueKind::Picture;
    if (easeNode) {
      const EaseName* found = nullptr;
      for (const EaseName& en : kEases) {
        if (en.name == easeNode->scalar) found = &en;
      }
      if (!found) {
        error(easeNode->line, "ease must be linear, step, smooth, easeIn or easeOut, found " +
                                  easeNode->describe());
        return false;
      }
      // Writing step for such a property is accepted as redundant; another ease is an error rather
      // than being quietly replaced.
      if (steps && found->ease != KeyEase::Step) {
        error(easeNode->line, "'" + std::string(info.name) + "' keys always step");
        return false;
      }
      out = found->ease;
    }
    // Without this the default linear ease would blend indices or flags: halfway between sprites 0
    // and 2 the curve would give 1, a picture neither key names.
    if (steps) out = KeyEase::Step;
    return true;
  }

  // Turns the value into up to four floats, or a picture, by the property's kind. The helpers
  // return an empty text on success; on a problem the parts may already be filled, but the false
  // result keeps the key from being added.
  bool readKeyValue(const DataNode& value, const PropertyInfo& info, Key& key) {
    std::string problem;
    switch (info.kind) {
      case ValueKind::Number: {
        double v = 0;
        problem = readDataNumber(value, v);
        key.parts[0] = static_cast<float>(v);
        break;
      }
      case ValueKind::Vector:
      case ValueKind::Euler: {
        // Position and scale may leave z out, Euler angles need all three.
        std::size_t lo = info.kind == ValueKind::Euler ? 3 : 2;
        glm::vec3 v(0.0f);
        problem = readDataVector(value, v, lo, 3);
        if (!problem.empty()) break;
        // The count as written decides the channels: [1, 2] for position fills x and y curves and
        // no z curve, so the object's own z is left alone while the state plays.
        key.got = static_cast<int>(value.items.size());
        for (int i = 0; i < key.got; ++i) key.parts[i] = v[i];
        break;
      }
      case ValueKind::Colour: {
        Color c;
        problem = readDataColor(value, c);
        key.got = 4;
        key.parts[0] = c.r;
        key.parts[1] = c.g;
        key.parts[2] = c.b;
        key.parts[3] = c.a;
        break;
      }
      case ValueKind::Flag: {
        bool b = false;
        problem = readDataBool(value, b);
        // The player reads a value above 0.5 as on, so 1 and 0 fall clearly on either side.
        key.parts[0] = b ? 1.0f : 0.0f;
        break;
      }
      case ValueKind::Picture:
        // The picture is loaded while the file is read, so a missing one is reported here with its
        // line instead of during play.
        problem = loadSpriteFromData(engine_, value, key.picture);
        if (!problem.empty()) problem = "sprite: " + problem;
        break;
    }
    if (problem.empty()) return true;
    error(value.line, problem);
    return false;
  }

  // Vector values decide their channel count by the first key; every key must agree. The
  // target joins the state's list only once a key of it has read.
  bool addKey(const DataNode& value, const Key& key, Track& track, AnimationState& s) {
    // The first key makes the curves. A colour gets four, from ColorR to ColorA, all pointing at
    // the same target; a number gets one on exactly the channel its property names.
    if (track.curves.empty()) {
      track.curves.resize(static_cast<std::size_t>(key.got));
      for (int i = 0; i < key.got; ++i) {
        track.curves[i].target = targetIndex(s, track.path);
        track.curves[i].channel = offset(track.info->first, i);
      }
    } else if (key.got != static_cast<int>(track.curves.size())) {
      error(value.line, "every key of a track must have as many parts as its first (" +
                            std::to_string(track.curves.size()) + ")");
      return false;
    }
    for (std::size_t i = 0; i < track.curves.size(); ++i) {
      AnimationCurve& c = track.curves[i];
      float v = key.parts[i];
      if (track.info->kind == ValueKind::Picture) {
        // The index of the picture pushed on the next line, so the third key gets 2. A picture
        // used by two keys is listed twice, which keeps one entry per key.
        v = static_cast<float>(c.sprites.size());
        c.sprites.push_back(key.picture);
      }
      // Every curve of the track gets a key at the same time and with the same ease, so the parts
      // of a vector or colour move together.
      c.keys.push_back({key.time, v, key.ease});
    }
    return true;
  }

  Engine& engine_;
  std::string file_;
  AnimationLoad& out_;
};

}  // namespace

AnimationLoad parseAnimationController(Engine& engine, std::string_view text,
                                       std::string_view fileName) {
  AnimationLoad out;
  DataParse parsed = parseDataText(text);
  if (!parsed.ok()) {
    // Text that does not parse gives this one error, and no tree is walked.
    out.errors.push_back(std::string(fileName) + ":" + std::to_string(parsed.errorLine) + ": " +
                         parsed.error);
    return out;
  }
  // The reader lives for this statement alone and writes its results into out, which is then
  // returned with either a controller or errors.
  Reader(engine, fileName, out).readTop(parsed.root);
  return out;
}

}  // namespace pp
