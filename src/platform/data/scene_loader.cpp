#include "platform/data/scene_loader.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/data/asset_catalog.h"
#include "platform/data/number_text.h"

namespace pp {

namespace {

constexpr int kMaxIncludeDepth = 16;

struct FileScope {
  std::string name;
  std::shared_ptr<const std::string> shared;  // the name, shared by every object of the file
  DataParse parsed;
  std::vector<SceneObject*> roots;
};

struct PendingRef {
  void* value;
  const FieldType* type;
  std::string path;
  int line;
  FileScope* file;
  SceneObject* self;
};

int lineOf(const DataNode& n) {
  return n.line;
}
int lineOf(const DataNode* n) {
  return n ? n->line : 0;
}

std::string scalarOf(const DataNode& n) {
  return n.isScalar() ? n.scalar : std::string();
}
std::string scalarOf(const DataNode* n) {
  return n ? scalarOf(*n) : std::string();
}

template <class T>
bool parseInt(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

bool parseFloat(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  if (*b == '+') ++b;
  auto [p, ec] = readNumber(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

class Builder {
 public:
  Builder(Engine& engine, LoadedFile& out) : engine_(engine), out_(out) {}

  void loadTop(const DataNode& doc, FileScope& scope,
               std::vector<std::unique_ptr<SceneObject>>& roots) {
    if (!doc.isMap()) {
      error(scope, lineOf(doc), "a data file is a map with 'version' and 'objects'");
      return;
    }
    const DataNode* version = doc.get("version");
    if (!version) {
      error(scope, lineOf(doc),
            "missing 'version' (this build reads version " + std::to_string(kSceneFormatVersion) +
                ")");
      return;
    }
    int v = 0;
    if (!parseInt(scalarOf(version), v) || v != kSceneFormatVersion) {
      error(scope, lineOf(version),
            "unknown version '" + scalarOf(version) + "' (this build reads version " +
                std::to_string(kSceneFormatVersion) + ")");
      return;
    }
    for (const auto& kv : doc.fields) {
      if (kv.key != "version" && kv.key != "objects")
        error(scope, kv.line, "unknown key '" + kv.key + "'");
    }
    const DataNode* objects = doc.get("objects");
    if (!objects || !objects->isList()) {
      error(scope, lineOf(doc), "'objects' must be a list of objects");
      return;
    }
    for (const auto& o : objects->items) {
      std::vector<std::unique_ptr<SceneObject>> made = buildEntry(o, scope);
      for (auto& m : made) {
        scope.roots.push_back(m.get());
        roots.push_back(std::move(m));
      }
    }
  }

  void resolveAll() {
    for (PendingRef& r : refs_) resolve(r);
  }

  std::vector<std::unique_ptr<FileScope>> scopes;
  std::vector<std::string> includeStack;

 private:
  void error(const FileScope& f, int line, const std::string& what) {
    out_.errors.push_back(f.name + ":" + std::to_string(line) + ": " + what);
  }

  // One entry of an 'objects' or 'children' list: an object, or an include of another file's
  // objects.
  std::vector<std::unique_ptr<SceneObject>> buildEntry(const DataNode& n, FileScope& scope) {
    std::vector<std::unique_ptr<SceneObject>> out;
    if (!n.isMap()) {
      error(scope, lineOf(n), "an object must be a map with at least a 'name'");
      return out;
    }
    if (n.get("include")) return buildInclude(n, scope);
    if (auto o = buildObject(n, scope)) out.push_back(std::move(o));
    return out;
  }

  std::vector<std::unique_ptr<SceneObject>> buildInclude(const DataNode& n, FileScope& scope) {
    std::vector<std::unique_ptr<SceneObject>> out;
    std::string path = scalarOf(n.get("include"));
    for (const auto& kv : n.fields) {
      if (kv.key != "include" && kv.key != "active" && kv.key != "position")
        error(scope, kv.line,
              "an include takes only 'include', 'active' and 'position', not '" + kv.key + "'");
    }
    if (includeStack.size() >= kMaxIncludeDepth) {
      error(scope, lineOf(n), "includes nest deeper than " + std::to_string(kMaxIncludeDepth));
      return out;
    }
    for (auto& s : includeStack) {
      if (s == path) {
        error(scope, lineOf(n), "'" + path + "' includes itself");
        return out;
      }
    }
    auto& catalog = engine_.system<AssetCatalog>();
    std::filesystem::path file = catalog.resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
      error(scope, lineOf(n.get("include")), "cannot read included file '" + path + "'");
      return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto sub = std::make_unique<FileScope>();
    sub->name = path;
    FileScope& subScope = *sub;
    scopes.push_back(std::move(sub));
    // The parsed tree must outlive the file: pending references point into nothing of it, but
    // keep it with the scope anyway so that every node stays valid until the load ends.
    subScope.parsed = parseDataText(text.str());
    if (!subScope.parsed.ok()) {
      error(subScope, subScope.parsed.errorLine, subScope.parsed.error);
      return out;
    }
    includeStack.push_back(path);
    loadTop(subScope.parsed.root, subScope, out);
    includeStack.pop_back();
    for (auto& o : out) {
      if (auto* a = n.get("active")) readBool(*a, scope, [&](bool b) { o->setActive(b); });
      if (auto* pos = n.get("position")) {
        glm::vec3 p;
        if (readVec(*pos, scope, p, 2)) o->transform().setLocalPosition(p);
      }
    }
    return out;
  }

  template <class Fn>
  void readBool(const DataNode& n, FileScope& scope, Fn&& fn) {
    std::string s = scalarOf(n);
    if (s == "true")
      fn(true);
    else if (s == "false")
      fn(false);
    else
      error(scope, lineOf(n), "expected true or false, found '" + s + "'");
  }

  bool readNumber(const DataNode& n, FileScope& scope, double& out) {
    if (!n.isScalar() || !parseFloat(n.scalar, out)) {
      error(scope, lineOf(n), "expected a number, found '" + scalarOf(n) + "'");
      return false;
    }
    return true;
  }

  // A point: [x, y] or [x, y, z] (z = 0 when left out), at least minCount numbers.
  bool readVec(const DataNode& n, FileScope& scope, glm::vec3& out, std::size_t minCount,
               std::size_t maxCount = 3) {
    if (!n.isList() || n.items.size() < minCount || n.items.size() > maxCount) {
      error(scope, lineOf(n),
            "expected a list of " + std::to_string(minCount) +
                (maxCount > minCount ? " to " + std::to_string(maxCount) : std::string()) +
                " numbers");
      return false;
    }
    out = glm::vec3(0.0f);
    for (std::size_t i = 0; i < n.items.size(); ++i) {
      double v;
      if (!readNumber(n.items[i], scope, v)) return false;
      out[static_cast<int>(i)] = static_cast<float>(v);
    }
    return true;
  }

  std::unique_ptr<SceneObject> buildObject(const DataNode& n, FileScope& scope) {
    const DataNode* nameNode = n.get("name");
    if (!nameNode || !nameNode->isScalar() || nameNode->scalar.empty()) {
      error(scope, lineOf(n), "an object needs a 'name'");
      return nullptr;
    }
    auto obj = engine_.scene().createDetached(nameNode->scalar);
    if (!scope.shared) scope.shared = std::make_shared<const std::string>(scope.name);
    obj->setSource(scope.shared, n.line);
    static const std::set<std::string, std::less<>> keys = {
        "name", "active", "position", "rotation", "scale", "components", "children"};
    for (const auto& kv : n.fields) {
      if (!keys.count(kv.key))
        error(scope, kv.line, "object '" + obj->name() + "' has no key '" + kv.key + "'");
    }
    if (auto* a = n.get("active")) readBool(*a, scope, [&](bool b) { obj->setActive(b); });
    if (const DataNode* p = n.get("position")) {
      glm::vec3 v;
      if (readVec(*p, scope, v, 2)) obj->transform().setLocalPosition(v);
    }
    if (const DataNode* rp = n.get("rotation")) {
      const DataNode& r = *rp;
      glm::vec3 e(0.0f);
      double z;
      // A single number turns about z: nearly everything in a 2D game does.
      if (r.isScalar()) {
        if (readNumber(r, scope, z)) e.z = static_cast<float>(z);
      } else {
        readVec(r, scope, e, 3);
      }
      obj->transform().setLocalEulerAngles(e);
    }
    if (const DataNode* s = n.get("scale")) {
      glm::vec3 v(1.0f);
      double k;
      if (s->isScalar()) {
        if (readNumber(*s, scope, k))
          v = glm::vec3(static_cast<float>(k), static_cast<float>(k), 1.0f);
      } else if (readVec(*s, scope, v, 2)) {
        if (s->items.size() == 2) v.z = 1.0f;
      }
      obj->transform().setLocalScale(v);
    }
    if (const DataNode* comps = n.get("components")) {
      if (!comps->isList())
        error(scope, lineOf(comps), "'components' must be a list");
      else
        for (const auto& c : comps->items) buildComponent(c, *obj, scope);
    }
    if (const DataNode* kids = n.get("children")) {
      if (!kids->isList()) {
        error(scope, lineOf(kids), "'children' must be a list");
      } else {
        for (const auto& k : kids->items) {
          for (auto& child : buildEntry(k, scope))
            engine_.scene().adopt(std::move(child), obj.get());
        }
      }
    }
    return obj;
  }

  void buildComponent(const DataNode& n, SceneObject& obj, FileScope& scope) {
    if (!n.isMap() || !n.get("class")) {
      error(scope, lineOf(n), "a component is a map with its 'class' and field values");
      return;
    }
    std::string className = scalarOf(n.get("class"));
    const ComponentClass* cls = engine_.components().find(className);
    if (!cls) {
      error(scope, lineOf(n.get("class")), "unknown component '" + className + "'");
      return;
    }
    std::unique_ptr<Component> c = cls->create();
    for (const auto& kv : n.fields) {
      const std::string& key = kv.key;
      if (key == "class") continue;
      if (key == "enabled") {
        readBool(kv.value, scope, [&](bool b) { c->setEnabled(b); });
        continue;
      }
      const FieldInfo* f = cls->field(key);
      if (!f) {
        error(scope, kv.line, className + " has no field '" + key + "'");
        continue;
      }
      readValue(*f->type, f->at(c.get()), kv.value, scope, obj, className + "." + key);
    }
    obj.attach(std::move(c));
  }

  void readValue(const FieldType& t, void* v, const DataNode& n, FileScope& scope,
                 SceneObject& self, const std::string& what) {
    auto wrong = [&](const std::string& expected) {
      error(scope, lineOf(n), what + ": expected " + expected + ", found " + n.describe());
    };
    switch (t.kind) {
      case FieldKind::Bool:
        readBool(n, scope, [&](bool b) { *static_cast<bool*>(v) = b; });
        return;
      case FieldKind::Int: {
        if (!n.isScalar()) return wrong("a whole number");
        if (*t.type == typeid(int)) {
          if (!parseInt(n.scalar, *static_cast<int*>(v))) wrong("a whole number");
        } else if (*t.type == typeid(unsigned)) {
          if (!parseInt(n.scalar, *static_cast<unsigned*>(v))) wrong("a whole number from 0");
        } else if (*t.type == typeid(long long) || *t.type == typeid(long)) {
          long long x;
          if (!parseInt(n.scalar, x)) return wrong("a whole number");
          if (*t.type == typeid(long))
            *static_cast<long*>(v) = static_cast<long>(x);
          else
            *static_cast<long long*>(v) = x;
        } else {
          error(scope, lineOf(n), what + ": this kind of whole number cannot be read from data");
        }
        return;
      }
      case FieldKind::Float: {
        double x;
        if (!n.isScalar() || !parseFloat(n.scalar, x)) return wrong("a number");
        if (*t.type == typeid(float))
          *static_cast<float*>(v) = static_cast<float>(x);
        else
          *static_cast<double*>(v) = x;
        return;
      }
      case FieldKind::String:
        if (n.isNull())
          *static_cast<std::string*>(v) = {};
        else if (n.isScalar())
          *static_cast<std::string*>(v) = n.scalar;
        else
          wrong("text");
        return;
      case FieldKind::Enum: {
        if (!n.isScalar()) return wrong("a name");
        for (const EnumEntry& e : t.enumEntries) {
          if (e.name == n.scalar) {
            t.setEnum(v, e.value);
            return;
          }
        }
        std::string names;
        for (const EnumEntry& e : t.enumEntries)
          names += (names.empty() ? "" : ", ") + std::string(e.name);
        return wrong("one of " + (names.empty() ? std::string("(no names known)") : names));
      }
      case FieldKind::Vec2: {
        glm::vec3 p;
        if (readVec(n, scope, p, 2, 2)) *static_cast<glm::vec2*>(v) = glm::vec2(p);
        return;
      }
      case FieldKind::Vec3: {
        glm::vec3 p;
        if (readVec(n, scope, p, 2, 3)) *static_cast<glm::vec3*>(v) = p;
        return;
      }
      case FieldKind::Color:
        readColor(n, scope, *static_cast<Color*>(v), what);
        return;
      case FieldKind::Object:
      case FieldKind::ComponentRef:
        if (n.isNull() || (n.isScalar() && n.scalar.empty())) return;  // none
        if (!n.isScalar()) return wrong("a path to an object");
        refs_.push_back({v, &t, n.scalar, lineOf(n), &scope, &self});
        return;
      case FieldKind::Asset: {
        const AssetLoader* loader = engine_.system<AssetCatalog>().loader(t.name);
        if (!loader) {
          error(scope, lineOf(n),
                what + ": no loader for assets of kind '" + std::string(t.name) + "'");
          return;
        }
        if (n.isNull()) return;
        std::string problem = (*loader)(v, n);
        if (!problem.empty()) error(scope, lineOf(n), what + ": " + problem);
        return;
      }
      case FieldKind::List: {
        if (n.isNull()) {
          t.resize(v, 0);
          return;
        }
        if (!n.isList()) return wrong("a list");
        t.resize(v, n.items.size());
        for (std::size_t i = 0; i < n.items.size(); ++i)
          readValue(*t.element, t.at(v, i), n.items[i], scope, self,
                    what + "[" + std::to_string(i) + "]");
        return;
      }
      case FieldKind::Record: {
        if (!n.isMap()) return wrong("a map of " + std::string(t.name) + " values");
        for (const auto& kv : n.fields) {
          const FieldInfo* sub = nullptr;
          for (const FieldInfo& f : *t.recordFields) {
            if (f.name == kv.key) sub = &f;
          }
          if (!sub) {
            error(scope, kv.line, what + ": a " + std::string(t.name) + " has no '" + kv.key + "'");
            continue;
          }
          readValue(*sub->type, sub->inRecord(v), kv.value, scope, self, what + "." + kv.key);
        }
        return;
      }
      case FieldKind::Other:
        error(scope, lineOf(n), what + ": this field cannot be set from data");
        return;
    }
  }

  void readColor(const DataNode& n, FileScope& scope, Color& c, const std::string& what) {
    if (n.isScalar() && !n.scalar.empty() && n.scalar[0] == '#') {
      const std::string hex = n.scalar.substr(1);
      unsigned value = 0;
      auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
      if (ec != std::errc() || p != hex.data() + hex.size() ||
          (hex.size() != 6 && hex.size() != 8)) {
        error(scope, lineOf(n),
              what + ": expected a colour #rrggbb or #rrggbbaa, found '" + n.scalar + "'");
        return;
      }
      if (hex.size() == 6) value = (value << 8) | 0xffu;
      c = {((value >> 24) & 0xff) / 255.0f, ((value >> 16) & 0xff) / 255.0f,
           ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f};
      return;
    }
    if (!n.isList() || n.items.size() < 3 || n.items.size() > 4) {
      error(scope, lineOf(n),
            what + ": expected a colour [r, g, b] or [r, g, b, a] (0 to 1) or #rrggbb");
      return;
    }
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < n.items.size(); ++i) {
      double x;
      if (!readNumber(n.items[i], scope, x)) return;
      parts[i] = static_cast<float>(x);
    }
    c = {parts[0], parts[1], parts[2], parts[3]};
  }

  // Paths start at one of the file's own top-level objects ("Levels/Level3/Cow"), or at the
  // object holding the field ("." itself, "./Child/Grandchild").
  SceneObject* findPath(const PendingRef& r, const std::string& path) {
    if (path == ".") return r.self;
    if (path.rfind("./", 0) == 0) return below(r.self, std::string_view(path).substr(2));
    std::size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (SceneObject* root : r.file->roots) {
      if (root->name() != head) continue;
      if (slash == std::string::npos) return root;
      if (SceneObject* hit = below(root, std::string_view(path).substr(slash + 1))) return hit;
    }
    return nullptr;
  }

  // The path below an object, through an index of each parent's children by name (the first
  // child of a name wins, as in a walk), so that thousands of references stay cheap.
  SceneObject* below(SceneObject* at, std::string_view path) {
    while (at && !path.empty()) {
      std::size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      auto [it, fresh] = childIndex_.try_emplace(at);
      if (fresh) {
        for (auto& c : at->children()) it->second.try_emplace(c->name(), c.get());
      }
      auto hit = it->second.find(part);
      at = hit == it->second.end() ? nullptr : hit->second;
    }
    return at;
  }

  void resolve(PendingRef& r) {
    std::string path = r.path;
    std::string wantClass;
    if (auto hash = path.find('#'); hash != std::string::npos) {
      wantClass = path.substr(hash + 1);
      path = path.substr(0, hash);
    }
    SceneObject* target = findPath(r, path);
    if (!target) {
      error(*r.file, r.line, "reference '" + r.path + "' resolves to no object of this file");
      return;
    }
    if (r.type->kind == FieldKind::Object) {
      if (!wantClass.empty()) {
        error(*r.file, r.line, "reference '" + r.path + "': an object field takes no '#Component'");
        return;
      }
      r.type->setObject(r.value, target);
      return;
    }
    for (auto& c : target->components()) {
      if ((wantClass.empty() || c->className() == wantClass) && r.type->accepts(c.get())) {
        r.type->setComponent(r.value, c.get());
        return;
      }
    }
    error(*r.file, r.line,
          "reference '" + r.path + "': object '" + target->name() + "' has no " +
              (wantClass.empty() ? std::string("component of the kind this field takes")
                                 : "component " + wantClass + " of the kind this field takes"));
  }

  Engine& engine_;
  LoadedFile& out_;
  std::vector<PendingRef> refs_;
  std::unordered_map<const SceneObject*, std::unordered_map<std::string_view, SceneObject*>>
      childIndex_;
};

}  // namespace

LoadedFile SceneLoader::loadText(std::string_view text, std::string_view fileName) {
  LoadedFile out;
  Builder b(engine_, out);
  auto scope = std::make_unique<FileScope>();
  scope->name = std::string(fileName);
  scope->parsed = parseDataText(text);
  if (!scope->parsed.ok()) {
    out.errors.push_back(scope->name + ":" + std::to_string(scope->parsed.errorLine) + ": " +
                         scope->parsed.error);
    return out;
  }
  b.includeStack.push_back(std::string(fileName));
  b.loadTop(scope->parsed.root, *scope, out.roots);
  b.resolveAll();
  if (!out.errors.empty()) out.roots.clear();  // all or nothing
  return out;
}

LoadedFile SceneLoader::loadFile(std::string_view assetPath) {
  auto& catalog = engine_.system<AssetCatalog>();
  std::filesystem::path file = catalog.resolve(assetPath);
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) {
    LoadedFile out;
    out.errors.push_back(std::string(assetPath) + ":0: cannot read the file (under " +
                         catalog.root().string() + ")");
    return out;
  }
  std::stringstream text;
  text << in.rdbuf();
  return loadText(text.str(), assetPath);
}

std::vector<std::string> loadScene(Engine& engine, std::string_view assetPath) {
  LoadedFile f = SceneLoader(engine).loadFile(assetPath);
  if (!f.ok()) return f.errors;
  engine.scene().adoptAll(std::move(f.roots));
  return {};
}

}  // namespace pp
