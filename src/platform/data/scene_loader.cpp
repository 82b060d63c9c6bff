#include "platform/data/scene_loader.h"

#include <set>
#include <unordered_map>

#include "platform/core/regular_file.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/data_values.h"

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
    if (!readDataWhole(*version, v).empty() || v != kSceneFormatVersion) {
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
  std::size_t bytesRead_ = 0;  // the text of every file of the load so far, the first one too
  int filesRead_ = 1;          // the same in files
  bool budgetSpent_ = false;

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
    // Includes that include each other several times multiply: the whole load has one budget,
    // told once when it runs out, and nothing more is read after that.
    const int at = lineOf(n.get("include"));
    if (budgetSpent_) return out;
    if (filesRead_ >= kMaxSceneFiles) {
      budgetSpent_ = true;
      error(scope, at,
            "the scene's includes reach " + std::to_string(kMaxSceneFiles) +
                " files, as many as one scene may read");
      return out;
    }
    auto& catalog = engine_.system<AssetCatalog>();
    std::string text;
    const FileRead read = readRegularFile(catalog.resolve(path), kMaxDataFileBytes, text);
    if (!read.ok()) {
      error(scope, at,
            "cannot read included file '" + path + "'" +
                (read.status == FileRead::Status::Missing ? "" : " (" + read.what + ")"));
      return out;
    }
    ++filesRead_;
    bytesRead_ += text.size();
    if (bytesRead_ > kMaxSceneBytes) {
      budgetSpent_ = true;
      error(scope, at,
            "the scene's includes pass " + std::to_string(kMaxSceneBytes >> 20) +
                " MiB, as much as one scene may read");
      return out;
    }
    auto sub = std::make_unique<FileScope>();
    sub->name = path;
    FileScope& subScope = *sub;
    scopes.push_back(std::move(sub));
    // The parsed tree must outlive the file: pending references point into nothing of it, but
    // keep it with the scope anyway so that every node stays valid until the load ends.
    subScope.parsed = parseDataText(text);
    if (!subScope.parsed.ok()) {
      error(subScope, subScope.parsed.errorLine, subScope.parsed.error);
      return out;
    }
    includeStack.push_back(path);
    loadTop(subScope.parsed.root, subScope, out);
    includeStack.pop_back();
    for (auto& o : out) readPlacement(n, scope, *o, false);
    return out;
  }

  // Puts a value reader's problem, if it had one, at the node's line; true when there was none.
  bool report(const std::string& problem, const DataNode& n, FileScope& scope,
              const std::string& what = {}) {
    if (problem.empty()) return true;
    error(scope, lineOf(n), what.empty() ? problem : what + ": " + problem);
    return false;
  }

  // The keys an object and an include share: its own active flag and where it stands, and (for
  // an object only) how it is turned and sized.
  void readPlacement(const DataNode& n, FileScope& scope, SceneObject& obj, bool turnAndSize) {
    if (const DataNode* a = n.get("active")) {
      bool b = false;
      if (report(readDataBool(*a, b), *a, scope)) obj.setActive(b);
    }
    if (const DataNode* p = n.get("position")) {
      glm::vec3 v;
      if (report(readDataVector(*p, v, 2, 3), *p, scope)) obj.transform().setLocalPosition(v);
    }
    if (!turnAndSize) return;
    if (const DataNode* r = n.get("rotation")) {
      glm::vec3 e(0.0f);
      double z = 0;
      // A single number turns about z: nearly everything in a 2D game does.
      if (r->isScalar()) {
        if (report(readDataNumber(*r, z), *r, scope)) e.z = static_cast<float>(z);
      } else {
        report(readDataVector(*r, e, 3, 3), *r, scope);
      }
      obj.transform().setLocalEulerAngles(e);
    }
    if (const DataNode* s = n.get("scale")) {
      glm::vec3 v(1.0f);
      double k = 0;
      if (s->isScalar()) {
        if (report(readDataNumber(*s, k), *s, scope))
          v = glm::vec3(static_cast<float>(k), static_cast<float>(k), 1.0f);
      } else if (report(readDataVector(*s, v, 2, 3), *s, scope)) {
        if (s->items.size() == 2) v.z = 1.0f;
      }
      obj.transform().setLocalScale(v);
    }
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
    readPlacement(n, scope, *obj, true);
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
        bool b = false;
        if (report(readDataBool(kv.value, b), kv.value, scope, className + ".enabled"))
          c->setEnabled(b);
        continue;
      }
      const FieldInfo* f = cls->field(key);
      if (!f) {
        error(scope, kv.line, className + " has no field '" + key + "'");
        continue;
      }
      readValue(*f->type, f->at(c.get()), kv.value, {scope, obj, className + "." + key});
    }
    std::vector<Component::DataProblem> problems;
    c->dataProblems(problems);
    for (const Component::DataProblem& p : problems) {
      int line = lineOf(n);
      for (const auto& kv : n.fields) {
        if (kv.key == p.field) line = kv.line;
      }
      error(scope, line, className + "." + p.field + ": " + p.what);
    }
    obj.attach(std::move(c));
  }

  // Where a field's value stands and what a message calls it ("Cow.speed", "Pond.times[2]").
  struct Place {
    FileScope& scope;
    SceneObject& self;
    std::string what;
  };

  bool report(const std::string& problem, const DataNode& n, const Place& at) {
    return report(problem, n, at.scope, at.what);
  }
  void wrong(const DataNode& n, const Place& at, const std::string& expected) {
    error(at.scope, lineOf(n), at.what + ": expected " + expected + ", found " + n.describe());
  }

  // One reader for each kind of field; lists and records come back here for their parts.
  void readValue(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    switch (t.kind) {
      case FieldKind::Bool:
        report(readDataBool(n, *static_cast<bool*>(v)), n, at);
        return;
      case FieldKind::Int:
        return readWhole(t, v, n, at);
      case FieldKind::Float:
        return readFloat(t, v, n, at);
      case FieldKind::String:
        return readText(v, n, at);
      case FieldKind::Enum:
        return readEnum(t, v, n, at);
      case FieldKind::Vec2:
      case FieldKind::Vec3:
        return readPoint(t, v, n, at);
      case FieldKind::Color:
        report(readDataColor(n, *static_cast<Color*>(v)), n, at);
        return;
      case FieldKind::Object:
      case FieldKind::ComponentRef:
        return readReference(t, v, n, at);
      case FieldKind::Asset:
        return readAsset(t, v, n, at);
      case FieldKind::List:
        return readList(t, v, n, at);
      case FieldKind::Record:
        return readRecord(t, v, n, at);
      case FieldKind::Other:
        error(at.scope, lineOf(n), at.what + ": this field cannot be set from data");
        return;
    }
  }

  void readWhole(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    if (*t.type == typeid(int))
      report(readDataWhole(n, *static_cast<int*>(v)), n, at);
    else if (*t.type == typeid(unsigned))
      report(readDataWhole(n, *static_cast<unsigned*>(v)), n, at);
    else if (*t.type == typeid(long))
      report(readDataWhole(n, *static_cast<long*>(v)), n, at);
    else if (*t.type == typeid(long long))
      report(readDataWhole(n, *static_cast<long long*>(v)), n, at);
    else
      error(at.scope, lineOf(n), at.what + ": this kind of whole number cannot be read from data");
  }

  void readFloat(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    double x = 0;
    if (!report(readDataNumber(n, x), n, at)) return;
    if (*t.type == typeid(float))
      *static_cast<float*>(v) = static_cast<float>(x);
    else
      *static_cast<double*>(v) = x;
  }

  void readText(void* v, const DataNode& n, const Place& at) {
    if (n.isNull())
      *static_cast<std::string*>(v) = {};
    else if (n.isScalar())
      *static_cast<std::string*>(v) = n.scalar;
    else
      wrong(n, at, "text");
  }

  void readEnum(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    if (!n.isScalar()) return wrong(n, at, "a name");
    for (const EnumEntry& e : t.enumEntries) {
      if (e.name == n.scalar) {
        t.setEnum(v, e.value);
        return;
      }
    }
    std::string names;
    for (const EnumEntry& e : t.enumEntries)
      names += (names.empty() ? "" : ", ") + std::string(e.name);
    wrong(n, at, "one of " + (names.empty() ? std::string("(no names known)") : names));
  }

  void readPoint(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    glm::vec3 p;
    if (t.kind == FieldKind::Vec2) {
      if (report(readDataVector(n, p, 2, 2), n, at)) *static_cast<glm::vec2*>(v) = glm::vec2(p);
    } else if (report(readDataVector(n, p, 2, 3), n, at)) {
      *static_cast<glm::vec3*>(v) = p;
    }
  }

  // References wait until every object of the load is built: they may point forward.
  void readReference(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    if (n.isNull() || (n.isScalar() && n.scalar.empty())) return;  // none
    if (!n.isScalar()) return wrong(n, at, "a path to an object");
    refs_.push_back({v, &t, n.scalar, lineOf(n), &at.scope, &at.self});
  }

  void readAsset(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    const AssetLoader* loader = engine_.system<AssetCatalog>().loader(t.name);
    if (!loader) {
      error(at.scope, lineOf(n),
            at.what + ": no loader for assets of kind '" + std::string(t.name) + "'");
      return;
    }
    if (n.isNull()) return;
    report((*loader)(v, n), n, at);
  }

  void readList(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    if (n.isNull()) {
      t.resize(v, 0);
      return;
    }
    if (!n.isList()) return wrong(n, at, "a list");
    t.resize(v, n.items.size());
    for (std::size_t i = 0; i < n.items.size(); ++i)
      readValue(*t.element, t.at(v, i), n.items[i],
                {at.scope, at.self, at.what + "[" + std::to_string(i) + "]"});
  }

  void readRecord(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    if (!n.isMap()) return wrong(n, at, "a map of " + std::string(t.name) + " values");
    for (const auto& kv : n.fields) {
      const FieldInfo* sub = nullptr;
      for (const FieldInfo& f : *t.recordFields) {
        if (f.name == kv.key) sub = &f;
      }
      if (!sub) {
        error(at.scope, kv.line,
              at.what + ": a " + std::string(t.name) + " has no '" + kv.key + "'");
        continue;
      }
      readValue(*sub->type, sub->inRecord(v), kv.value,
                {at.scope, at.self, at.what + "." + kv.key});
    }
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
  b.bytesRead_ = text.size();
  b.loadTop(scope->parsed.root, *scope, out.roots);
  b.resolveAll();
  if (!out.errors.empty()) out.roots.clear();  // all or nothing
  return out;
}

LoadedFile SceneLoader::loadFile(std::string_view assetPath) {
  auto& catalog = engine_.system<AssetCatalog>();
  std::string text;
  const FileRead read = readRegularFile(catalog.resolve(assetPath), kMaxDataFileBytes, text);
  if (!read.ok()) {
    LoadedFile out;
    out.errors.push_back(std::string(assetPath) + ":0: cannot read the file (" +
                         (read.status == FileRead::Status::Missing
                              ? "under " + catalog.root().string()
                              : read.what) +
                         ")");
    return out;
  }
  return loadText(text, assetPath);
}

std::vector<std::string> loadScene(Engine& engine, std::string_view assetPath) {
  LoadedFile f = SceneLoader(engine).loadFile(assetPath);
  if (!f.ok()) return f.errors;
  engine.scene().adoptAll(std::move(f.roots));
  return {};
}

}  // namespace pp
