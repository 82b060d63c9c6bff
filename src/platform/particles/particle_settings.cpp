// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/particles/particle_settings.h"

#include "platform/data/file_assets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/anim/asset_values.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/data_node.h"
#include "platform/data/data_values.h"
#include "platform/render/sprite.h"

namespace pp {

namespace {

// Turns the text of a settings file into one shared ParticleSettings, or into a list of problems
// with file and line. parseParticleSettings builds the data tree, then SettingsReader matches its
// entries against visitParticleSettings, where the type of the matching member picks the value
// overload that converts the entry. Range checks run after that, and settings are handed out only
// while the error list is empty. ParticleLibrary puts a per-path cache in front of this and offers
// it to the asset catalog.
class SettingsReader {
 public:
  SettingsReader(Engine& engine, std::string_view fileName, ParticleSettingsLoad& out)
      : engine_(engine), file_(fileName), out_(out) {}

  void read(const DataNode& doc) {
    auto settings = std::make_shared<ParticleSettings>();
    if (doc.isNull()) {
      // Every setting has a default, but a file that sets none is one left unwritten.
      error(1, "the file holds no particle settings (write at least one 'name: value')");
    } else if (!doc.isMap()) {
      error(std::max(doc.line, 1), "expected particle settings as 'name: value' entries");
    } else {
      // Walks the file's entries, not the settings, so a setting the file leaves out keeps its
      // default and a misspelt key is noticed.
      for (const DataNode::Entry& e : doc.fields) {
        bool known = false;
        // The visitor runs for every setting and cannot stop early, so names that do not match
        // return at once. It is compiled for each member type: a setting of a new type needs its
        // own value overload below.
        visitParticleSettings([&](std::string_view name, auto member) {
          if (name != e.key) return;
          known = true;
          std::string problem = value(e.value, (*settings).*member);
          // A value without a line of its own (0) is reported at the line of its key.
          if (!problem.empty()) error(e.value.line ? e.value.line : e.line, e.key + ": " + problem);
        });
        if (!known) error(e.line, "unknown particle setting '" + e.key + "'");
      }
    }
    // Ranges are checked only when every entry converted, since a failed one may have left a
    // default or a half-written pair behind.
    if (out_.errors.empty()) {
      std::vector<Component::DataProblem> problems;
      particleSettingsProblems(*settings, problems);
      for (const Component::DataProblem& p : problems) {
        int line = 1;
        for (const DataNode::Entry& e : doc.fields) {
          if (e.key == p.field) line = e.line;
        }
        error(line, p.field + ": " + p.what);
      }
    }
    if (out_.errors.empty()) out_.settings = std::move(settings);
  }

 private:
  void error(int line, const std::string& what) {
    out_.errors.push_back(file_ + ":" + std::to_string(line) + ": " + what);
  }

  static std::string number(const DataNode& n, float& v) {
    double d = 0;
    std::string problem = readDataNumber(n, d);
    if (problem.empty()) v = static_cast<float>(d);
    return problem;
  }
  std::string value(const DataNode& n, float& v) { return number(n, v); }
  std::string value(const DataNode& n, int& v) { return readDataWhole(n, v); }
  std::string value(const DataNode& n, bool& v) { return readDataBool(n, v); }
  // The first number may already be stored when the second fails; the error then keeps the
  // settings from being handed out.
  std::string value(const DataNode& n, glm::vec2& v) {
    if (!n.isList() || n.items.size() != 2) return "expected [a, b], found " + n.describe();
    for (int i = 0; i < 2; ++i) {
      std::string p = number(n.items[static_cast<std::size_t>(i)], v[i]);
      if (!p.empty()) return p;
    }
    return {};
  }
  // An empty list is valid and means no bursts. A bad pair is reported whole, in place of the
  // narrower problem found inside it.
  std::string value(const DataNode& n, std::vector<glm::vec2>& v) {
    if (!n.isList()) return "expected a list of [time, count] pairs, found " + n.describe();
    v.clear();
    for (const DataNode& item : n.items) {
      glm::vec2 pair;
      if (!value(item, pair).empty()) return "expected [time, count], found " + item.describe();
      v.push_back(pair);
    }
    return {};
  }
  std::string value(const DataNode& n, Color& v) { return readDataColor(n, v); }
  std::string value(const DataNode& n, std::string& v) {
    if (!n.isScalar()) return "expected a text, found " + n.describe();
    v = n.scalar;
    return {};
  }
  std::string value(const DataNode& n, ParticleSpace& v) {
    for (const EnumEntry& e : EnumNames<ParticleSpace>::entries) {
      if (n.isScalar() && n.scalar == e.name) {
        v = static_cast<ParticleSpace>(e.value);
        return {};
      }
    }
    return "expected World or Local, found " + n.describe();
  }
  std::string value(const DataNode& n, std::shared_ptr<const Sprite>& v) {
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) {
      v = nullptr;
      return {};
    }
    return loadSpriteFromData(engine_, n, v);
  }

  Engine& engine_;
  std::string file_;
  ParticleSettingsLoad& out_;
};

}  // namespace

void particleSettingsProblems(const ParticleSettings& s, std::vector<Component::DataProblem>& out) {
  // Prints 0.5 as "0.5", where std::to_string would give "0.500000".
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  if (s.maxParticles < 1 || s.maxParticles > kMaxParticles)
    out.push_back({"maxParticles", std::to_string(s.maxParticles) + " is outside 1.." +
                                       std::to_string(kMaxParticles)});
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (!(s.emissionRate >= 0 && s.emissionRate <= kMaxEmissionRate))
    out.push_back({"emissionRate", number(s.emissionRate) + " particles a second is outside 0.." +
                                       number(kMaxEmissionRate)});
  if (s.bursts.size() > kMaxBursts)
    out.push_back({"bursts", std::to_string(s.bursts.size()) + " bursts, over the " +
                                 std::to_string(kMaxBursts) + " a cycle may have"});
  // Stops at the first bad burst, so a long faulty list adds one problem here.
  for (const glm::vec2& b : s.bursts) {
    // A count of 2.5 fails because its floor is 2.
    if (!(b.y >= 0 && b.y <= static_cast<float>(kMaxParticles)) || b.y != std::floor(b.y)) {
      out.push_back({"bursts", "a burst of " + number(b.y) + " is not a whole count from 0 to " +
                                   std::to_string(kMaxParticles)});
      break;
    }
    if (!(b.x >= 0 && std::isfinite(b.x))) {
      out.push_back({"bursts", "a burst at " + number(b.x) + " s is not a time from 0 on"});
      break;
    }
  }
}

ParticleSettingsLoad parseParticleSettings(Engine& engine, std::string_view text,
                                           std::string_view fileName) {
  ParticleSettingsLoad out;
  DataParse parsed = parseDataText(text);
  if (!parsed.ok()) {
    out.errors.push_back(std::string(fileName) + ":" + std::to_string(parsed.errorLine) + ": " +
                         parsed.error);
    return out;
  }
  // The reader writes through its reference to out, so a temporary is enough.
  SettingsReader(engine, fileName, out).read(parsed.root);
  return out;
}

ParticleLibrary::ParticleLibrary(Engine& engine) : EngineSystem(engine) {
  // For a file with problems the lambda returns null settings.
  addCachedFileLoader<ParticleLibrary, std::shared_ptr<const ParticleSettings>>(
      engine, "particles", "a particles",
      [](const ParticleSettingsLoad& got) { return got.settings; });
}

const ParticleSettingsLoad& ParticleLibrary::load(std::string_view assetPath) {
  return files_.load(engine(), assetPath, "particles", parseParticleSettings);
}

void registerParticleAssets(Engine& engine) {
  engine.system<ParticleLibrary>();
}

}  // namespace pp
