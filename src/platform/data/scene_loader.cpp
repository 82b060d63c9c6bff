// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/data/scene_loader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/core/regular_file.h"
#include "platform/data/asset_catalog.h"
#include "platform/data/data_values.h"
#include "platform/data/file_assets.h"

namespace pp {

namespace {

// Bounds the recursion through buildInclude and loadTop. includeStack holds the top file too, so
// with sixteen files open an include in the sixteenth is refused.
constexpr int kMaxIncludeDepth = 16;

struct FileScope {
  explicit FileScope(std::string fileName)
      : name(std::move(fileName)), shared(std::make_shared<const std::string>(name)) {}
  std::string name;
  std::shared_ptr<const std::string> shared;  // the name, shared by every object of the file
  DataParse parsed;
  std::vector<SceneObject*> roots;
};

struct PendingRef {
  void* value;
  const FieldType* type;
  std::string path;
  std::string at;  // "file:line" of the value
  std::string usedAt;
  FileScope* file;  // whose top-level objects a path starts at
  SceneObject* self;
};

// A template file, read once per load: its slots (with their defaults; null: the use must fill
// it) and the object it makes.
struct TemplateFile {
  struct Slot {
    std::string name;
    const DataNode* fallback;
  };
  FileScope* scope = nullptr;
  std::vector<Slot> slots;
  const DataNode* object = nullptr;
  bool ok = false;

  const Slot* slot(std::string_view name) const {
    for (const Slot& s : slots) {
      if (s.name == name) return &s;
    }
    return nullptr;
  }
  std::string slotNames() const {
    std::string out;
    for (const Slot& s : slots) out += (out.empty() ? "" : ", ") + s.name;
    return out.empty() ? "it has no slots" : "its slots: " + out;
  }
};

// A value standing for a slot: a plain (unquoted) "$name".
std::string_view slotOf(const DataNode& n) {
  if (!n.isScalar() || n.quoted || n.scalar.size() < 2 || n.scalar[0] != '$') return {};
  return std::string_view(n.scalar).substr(1);
}

// A copy of a node for another file's text, still naming the file it was written in.
DataNode writtenIn(const DataNode& n, const std::shared_ptr<const std::string>& file) {
  DataNode out = n;
  std::vector<DataNode*> open = {&out};
  while (!open.empty()) {
    DataNode* at = open.back();
    open.pop_back();
    if (!at->file) at->file = file;
    for (DataNode& i : at->items) open.push_back(&i);
    for (DataNode::Entry& e : at->fields) open.push_back(&e.value);
  }
  return out;
}

int lineOf(const DataNode& n) {
  return n.line;
}
int lineOf(const DataNode* n) {
  return n ? n->line : 0;
}

int keyLine(const DataNode& map, std::string_view key) {
  for (const auto& e : map.fields) {
    if (e.key == key) return e.line;
  }
  return map.line;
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
    if (!readHead(doc, scope, "a data file is a map with 'version' and 'objects'",
                  {"version", "objects"}))
      return;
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

  /// Keeps a file's scope for the whole load: objects and errors name it.
  FileScope& addScope(std::string name) {
    scopes.push_back(std::make_unique<FileScope>(std::move(name)));
    scopeOf_[scopes.back()->shared.get()] = scopes.back().get();
    return *scopes.back();
  }

  std::vector<std::unique_ptr<FileScope>> scopes;
  std::vector<std::string> includeStack;
  std::size_t bytesRead_ = 0;  // the text of every file of the load so far, the first one too
  int filesRead_ = 1;          // the same in files
  bool budgetSpent_ = false;

 private:
  // Where a template is being used: an error in the template's own text says which use made it.
  struct UseSite {
    std::string templatePath;
    std::string at;  // "file:line" of the use
  };

  void error(const std::string& file, int line, const std::string& what) {
    out_.errors.push_back(file + ":" + std::to_string(line) + ": " + what + usedAt(file));
  }
  void error(const FileScope& f, int line, const std::string& what) { error(f.name, line, what); }
  // A value may have been written in another file than the one being read: a slot's.
  void error(const FileScope& f, const DataNode& n, const std::string& what) {
    error(n.file ? *n.file : f.name, n.line, what);
  }
  std::string where(const FileScope& f, const DataNode& n) const {
    return (n.file ? *n.file : f.name) + ":" + std::to_string(n.line);
  }
  FileScope& scopeOf(FileScope& f, const DataNode& n) {
    auto it = n.file ? scopeOf_.find(n.file.get()) : scopeOf_.end();
    return it == scopeOf_.end() ? f : *it->second;
  }

  // " (used at t.yaml:4 from level1.yaml:30)" for the text of a template in use; else nothing.
  std::string usedAt(const std::string& file) const {
    std::size_t k = useSites_.size();
    while (k > 0 && useSites_[k - 1].templatePath != file) --k;
    if (k == 0) return {};
    std::string out = " (used at ";
    for (std::size_t i = k; i-- > 0;) out += useSites_[i].at + (i ? " from " : ")");
    return out;
  }

  // The version and keys of a file's top map; false, with the problem, when they are wrong.
  bool readHead(const DataNode& doc, FileScope& scope, const char* shape,
                std::initializer_list<std::string_view> keys) {
    if (!doc.isMap()) {
      error(scope, lineOf(doc), shape);
      return false;
    }
    const DataNode* version = doc.get("version");
    if (!version) {
      error(scope, lineOf(doc),
            "missing 'version' (this build reads version " + std::to_string(kSceneFormatVersion) +
                ")");
      return false;
    }
    int v = 0;
    if (!readDataWhole(*version, v).empty() || v != kSceneFormatVersion) {
      error(scope, lineOf(version),
            "unknown version '" + scalarOf(version) + "' (this build reads version " +
                std::to_string(kSceneFormatVersion) + ")");
      return false;
    }
    for (const auto& kv : doc.fields) {
      if (std::find(keys.begin(), keys.end(), kv.key) == keys.end())
        error(scope, kv.line, "unknown key '" + kv.key + "'");
    }
    return true;
  }

  // One entry of an 'objects' or 'children' list: an object, or an include of another file's
  // objects.
  std::vector<std::unique_ptr<SceneObject>> buildEntry(const DataNode& n, FileScope& scope) {
    std::vector<std::unique_ptr<SceneObject>> out;
    if (!n.isMap()) {
      error(scope, n, "an object must be a map with at least a 'name'");
      return out;
    }
    if (n.get("include")) return buildInclude(n, scope);
    if (n.get("template")) {
      if (auto o = buildFromTemplate(n, scope)) out.push_back(std::move(o));
      return out;
    }
    if (auto o = buildObject(n, scope)) out.push_back(std::move(o));
    return out;
  }

  bool nestsTooDeep(const FileScope& scope, const DataNode& n) {
    if (includeStack.size() + templateStack_.size() < kMaxIncludeDepth) return false;
    error(scope, n, "includes and templates nest deeper than " + std::to_string(kMaxIncludeDepth));
    return true;
  }

  // An object made from a template file: the template's object with its slots filled from the
  // use's 'with', then named, placed and added to (components and children after its own) by
  // the use. Every object it makes stands at the use's line, as if the use had written it out.
  std::unique_ptr<SceneObject> buildFromTemplate(const DataNode& use, FileScope& scope) {
    static const std::set<std::string, std::less<>> keys = {"template", "with",       "name",
                                                            "active",   "position",   "rotation",
                                                            "scale",    "components", "children"};
    for (const auto& kv : use.fields) {
      if (!keys.count(kv.key))
        error(scope, kv.line, "a template's use has no key '" + kv.key + "'");
    }
    const DataNode& ref = *use.get("template");
    const std::string path = scalarOf(ref);
    if (path.empty()) {
      error(scope, ref, "'template' names the template's file, found " + ref.describe());
      return nullptr;
    }
    if (nestsTooDeep(scope, use)) return nullptr;
    if (std::find(templateStack_.begin(), templateStack_.end(), path) != templateStack_.end()) {
      error(scope, ref, "template '" + path + "' uses itself");
      return nullptr;
    }
    const TemplateFile* t = readTemplate(path, scope, ref);
    DataNode made;
    if (!t || !t->ok || !fillSlots(*t, path, use, scope, made)) return nullptr;
    templateStack_.push_back(path);
    useSites_.push_back({path, where(scope, use)});
    const std::optional<Source> outer = instanceSource_;
    if (!outer) instanceSource_ = Source{use.file ? use.file : scope.shared, use.line};
    std::unique_ptr<SceneObject> obj = buildObject(made, *t->scope);
    instanceSource_ = outer;
    useSites_.pop_back();
    templateStack_.pop_back();
    if (!obj) return nullptr;
    if (const DataNode* name = use.get("name")) {
      if (name->isScalar() && !name->scalar.empty())
        obj->setName(name->scalar);
      else
        error(scope, *name, "a template's use names its object with a 'name'");
    }
    readPlacement(use, scope, *obj, true);
    addComponents(use, *obj, scope);
    addChildren(use, *obj, scope);
    return obj;
  }

  // The template's object, each "$slot" replaced by the use's value or the slot's default.
  bool fillSlots(const TemplateFile& t, const std::string& path, const DataNode& use,
                 FileScope& scope, DataNode& made) {
    const DataNode* with = use.get("with");
    if (with && !with->isMap()) {
      error(scope, *with, "'with' is a map of the template's slots and their values");
      return false;
    }
    bool ok = true;
    for (const auto& kv : with ? with->fields : std::vector<DataNode::Entry>{}) {
      if (t.slot(kv.key)) continue;
      error(scope, kv.line,
            "template '" + path + "' has no slot '" + kv.key + "' (" + t.slotNames() + ")");
      ok = false;
    }
    std::map<std::string, DataNode, std::less<>> values;
    for (const TemplateFile::Slot& s : t.slots) {
      if (const DataNode* given = with ? with->get(s.name) : nullptr) {
        values[s.name] = writtenIn(*given, scope.shared);
      } else if (s.fallback) {
        values[s.name] = *s.fallback;
      } else {
        // Said where the value would go: at 'with', or at the template's name without one.
        error(scope, keyLine(use, with ? "with" : "template"),
              "template '" + path + "' needs its slot '" + s.name + "' filled");
        ok = false;
      }
    }
    if (!ok) return false;
    made = *t.object;
    fill(made, values);
    return true;
  }

  static void fill(DataNode& n, const std::map<std::string, DataNode, std::less<>>& values) {
    if (std::string_view slot = slotOf(n); !slot.empty()) {
      n = values.find(slot)->second;
      return;
    }
    for (DataNode& i : n.items) fill(i, values);
    for (DataNode::Entry& e : n.fields) fill(e.value, values);
  }

  // A template file, read and checked on its first use; null when it cannot be read (each use
  // says so), and not ok when it has problems (said once, at its own lines).
  const TemplateFile* readTemplate(const std::string& path, FileScope& scope, const DataNode& ref) {
    if (auto it = templates_.find(path); it != templates_.end()) return &it->second;
    std::string text;
    if (!fileText(path, scope, ref, "cannot read template '" + path + "'", text)) return nullptr;
    TemplateFile& t = templates_[path];
    t.scope = &addScope(path);
    t.scope->parsed = parseDataText(text);
    if (!t.scope->parsed.ok()) {
      error(*t.scope, t.scope->parsed.errorLine, t.scope->parsed.error);
      return &t;
    }
    const DataNode& doc = t.scope->parsed.root;
    if (!readHead(doc, *t.scope, "a template file is a map with 'version', 'slots' and 'object'",
                  {"version", "slots", "object"}))
      return &t;
    t.ok = readSlots(doc.get("slots"), t);
    t.object = doc.get("object");
    if (!t.object || !t.object->isMap()) {
      error(*t.scope, lineOf(doc), "'object' must be the map of the one object it makes");
      t.ok = false;
    } else if (!checkSlotUses(*t.object, t)) {
      t.ok = false;
    }
    return &t;
  }

  bool readSlots(const DataNode* slots, TemplateFile& t) {
    if (!slots) return true;
    if (!slots->isMap()) {
      error(*t.scope, *slots, "'slots' must map each slot's name to its default (none: needed)");
      return false;
    }
    for (const auto& kv : slots->fields)
      t.slots.push_back({kv.key, kv.value.isNull() ? nullptr : &kv.value});
    return true;
  }

  bool checkSlotUses(const DataNode& n, const TemplateFile& t) {
    bool ok = true;
    if (std::string_view slot = slotOf(n); !slot.empty() && !t.slot(slot)) {
      error(*t.scope, n,
            "no slot '" + std::string(slot) + "' in this template (" + t.slotNames() + ")");
      ok = false;
    }
    for (const DataNode& i : n.items) ok = checkSlotUses(i, t) && ok;
    for (const DataNode::Entry& e : n.fields) ok = checkSlotUses(e.value, t) && ok;
    return ok;
  }

  // The text of a file an include or a template names, read as a regular file within what one
  // load may read: files that include each other several times over multiply, so every one
  // counts, and the budget is told once when it runs out. False, said at the asking line, when
  // the file cannot be had (what says so; a file that is there but refused says why too).
  bool fileText(const std::string& path, FileScope& scope, const DataNode& at,
                const std::string& what, std::string& text) {
    if (budgetSpent_) return false;
    if (filesRead_ >= kMaxSceneFiles) {
      budgetSpent_ = true;
      error(scope, at,
            "the scene's includes reach " + std::to_string(kMaxSceneFiles) +
                " files, as many as one scene may read");
      return false;
    }
    const FileRead read =
        readRegularFile(engine_.system<AssetCatalog>().resolve(path), kMaxDataFileBytes, text);
    if (!read.ok()) {
      error(scope, at,
            what + (read.status == FileRead::Status::Missing ? "" : " (" + read.what + ")"));
      return false;
    }
    ++filesRead_;
    bytesRead_ += text.size();
    if (bytesRead_ > kMaxSceneBytes) {
      budgetSpent_ = true;
      error(scope, at,
            "the scene's includes pass " + std::to_string(kMaxSceneBytes >> 20) +
                " MiB, as much as one scene may read");
      return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<SceneObject>> buildInclude(const DataNode& n, FileScope& scope) {
    std::vector<std::unique_ptr<SceneObject>> out;
    std::string path = scalarOf(n.get("include"));
    for (const auto& kv : n.fields) {
      if (kv.key != "include" && kv.key != "active" && kv.key != "position")
        error(scope, kv.line,
              "an include takes only 'include', 'active' and 'position', not '" + kv.key + "'");
    }
    if (nestsTooDeep(scope, n)) return out;
    for (auto& s : includeStack) {
      if (s == path) {
        error(scope, n, "'" + path + "' includes itself");
        return out;
      }
    }
    std::string text;
    if (!fileText(path, scope, *n.get("include"), "cannot read included file '" + path + "'", text))
      return out;
    // The parsed tree must outlive the file: pending references point into nothing of it, but
    // keep it with the scope anyway so that every node stays valid until the load ends.
    FileScope& subScope = addScope(path);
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
    error(scope, n, what.empty() ? problem : what + ": " + problem);
    return false;
  }

  // The keys an object and an include share: its own active flag and where it stands, and (for
  // an object only) how it is turned and sized.
  void readPlacement(const DataNode& n, FileScope& scope, SceneObject& obj, bool turnAndSize) {
    // A key left out changes nothing, which lets an include without 'active' keep the setting from
    // the included file. The same holds for the other keys here.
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
      // A single number sizes x and y and leaves z at 1: 2 gives (2, 2, 1). Two numbers do the
      // same for z: [2, 3] gives (2, 3, 1).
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
      error(scope, n, "an object needs a 'name'");
      return nullptr;
    }
    auto obj = engine_.scene().createDetached(nameNode->scalar);
    if (instanceSource_)
      obj->setSource(instanceSource_->file, instanceSource_->line);
    else
      obj->setSource(n.file ? n.file : scope.shared, n.line);
    static const std::set<std::string, std::less<>> keys = {
        "name", "active", "position", "rotation", "scale", "components", "children"};
    for (const auto& kv : n.fields) {
      if (!keys.count(kv.key))
        error(scope, kv.line, "object '" + obj->name() + "' has no key '" + kv.key + "'");
    }
    readPlacement(n, scope, *obj, true);
    addComponents(n, *obj, scope);
    addChildren(n, *obj, scope);
    return obj;
  }

  void addComponents(const DataNode& n, SceneObject& obj, FileScope& scope) {
    const DataNode* comps = n.get("components");
    if (!comps) return;
    if (!comps->isList()) return error(scope, *comps, "'components' must be a list");
    for (const auto& c : comps->items) buildComponent(c, obj, scope);
  }

  void addChildren(const DataNode& n, SceneObject& obj, FileScope& scope) {
    const DataNode* kids = n.get("children");
    if (!kids) return;
    if (!kids->isList()) return error(scope, *kids, "'children' must be a list");
    for (const auto& k : kids->items) {
      for (auto& child : buildEntry(k, scope)) engine_.scene().adopt(std::move(child), &obj);
    }
  }

  void buildComponent(const DataNode& n, SceneObject& obj, FileScope& scope) {
    if (!n.isMap() || !n.get("class")) {
      error(scope, n, "a component is a map with its 'class' and field values");
      return;
    }
    std::string className = scalarOf(n.get("class"));
    const ComponentClass* cls = engine_.components().find(className);
    if (!cls) {
      error(scope, *n.get("class"), "unknown component '" + className + "'");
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
    error(at.scope, n, at.what + ": expected " + expected + ", found " + n.describe());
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
        error(at.scope, n, at.what + ": this field cannot be set from data");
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
      error(at.scope, n, at.what + ": this kind of whole number cannot be read from data");
  }

  // Reads a double and narrows it at the end. Whatever is not a float is written as a double, so a
  // type of kind Float has to be one of the two.
  void readFloat(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    double x = 0;
    if (!report(readDataNumber(n, x), n, at)) return;
    if (*t.type == typeid(float))
      *static_cast<float*>(v) = static_cast<float>(x);
    else
      *static_cast<double*>(v) = x;
  }

  // A null empties the text, unlike a null reference or asset, which leaves the field alone.
  void readText(void* v, const DataNode& n, const Place& at) {
    if (n.isNull())
      *static_cast<std::string*>(v) = {};
    else if (n.isScalar())
      *static_cast<std::string*>(v) = n.scalar;
    else
      wrong(n, at, "text");
  }

  // The name must match exactly, capitals included. When none does, the message lists the known
  // ones, as in "expected one of World, Local".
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
    const std::string file = n.file ? *n.file : at.scope.name;
    refs_.push_back(
        {v, &t, n.scalar, where(at.scope, n), usedAt(file), &scopeOf(at.scope, n), &at.self});
  }

  void readAsset(const FieldType& t, void* v, const DataNode& n, const Place& at) {
    const AssetLoader* loader = engine_.system<AssetCatalog>().loader(t.name);
    if (!loader) {
      error(at.scope, n, at.what + ": no loader for assets of kind '" + std::string(t.name) + "'");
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
    // Resized once to the full length before any element is read, because refs_ may keep the
    // address of an element. Growing the list step by step could move earlier elements away from
    // those addresses.
    t.resize(v, n.items.size());
    for (std::size_t i = 0; i < n.items.size(); ++i)
      readValue(*t.element, t.at(v, i), n.items[i],
                {at.scope, at.self, at.what + "[" + std::to_string(i) + "]"});
  }

  // Fields the data leaves out keep their values. The name in at.what grows with each level, so a
  // message can point to something like Pond.waves[2].height.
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
    // Two roots may share a name, so a miss below the first goes on to the next. For
    // "Levels/Level3/Cow" head is "Levels" and below gets "Level3/Cow".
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
    // Takes one name off the front per turn: "Level3/Cow" looks up "Level3", then "Cow". An empty
    // path gives the starting object, an unknown name null.
    while (at && !path.empty()) {
      std::size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      // Indexed at the first visit and not refreshed, so children must not be added, removed or
      // renamed while references are being resolved. The keys are views, not copies of the names.
      auto [it, fresh] = childIndex_.try_emplace(at);
      if (fresh) {
        for (auto& c : at->children()) it->second.try_emplace(c->name(), c.get());
      }
      auto hit = it->second.find(part);
      at = hit == it->second.end() ? nullptr : hit->second;
    }
    return at;
  }

  void refError(const PendingRef& r, const std::string& what) {
    out_.errors.push_back(r.at + ": " + what + r.usedAt);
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
      refError(r, "reference '" + r.path + "' resolves to no object of this file");
      return;
    }
    if (r.type->kind == FieldKind::Object) {
      if (!wantClass.empty()) {
        refError(r, "reference '" + r.path + "': an object field takes no '#Component'");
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
    refError(r,
             "reference '" + r.path + "': object '" + target->name() + "' has no " +
                 (wantClass.empty() ? std::string("component of the kind this field takes")
                                    : "component " + wantClass + " of the kind this field takes"));
  }

  // The file and line every object of a template's use stands at.
  struct Source {
    std::shared_ptr<const std::string> file;
    int line;
  };

  Engine& engine_;
  LoadedFile& out_;
  std::vector<PendingRef> refs_;
  std::map<std::string, TemplateFile, std::less<>> templates_;
  std::unordered_map<const std::string*, FileScope*> scopeOf_;
  std::vector<std::string> templateStack_;
  std::vector<UseSite> useSites_;
  std::optional<Source> instanceSource_;
  std::unordered_map<const SceneObject*, std::unordered_map<std::string_view, SceneObject*>>
      childIndex_;
};

}  // namespace

LoadedFile SceneLoader::loadText(std::string_view text, std::string_view fileName) {
  LoadedFile out;
  Builder b(engine_, out);
  FileScope& scope = b.addScope(std::string(fileName));
  scope.parsed = parseDataText(text);
  if (!scope.parsed.ok()) {
    out.errors.push_back(scope.name + ":" + std::to_string(scope.parsed.errorLine) + ": " +
                         scope.parsed.error);
    return out;
  }
  b.includeStack.push_back(std::string(fileName));
  b.bytesRead_ = text.size();
  b.loadTop(scope.parsed.root, scope, out.roots);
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
  // Returning here keeps the scene untouched; adoptAll is reached only with a complete set of
  // objects whose references are already set.
  if (!f.ok()) return f.errors;
  engine.scene().adoptAll(std::move(f.roots));
  return {};
}

}  // namespace pp
