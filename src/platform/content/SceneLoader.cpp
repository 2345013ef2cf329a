/*
 * Turns the JSON text of a scene into a tree of GameObjects with their components, expanding
 * templates on the way. Build works in two phases: BuildObject and its helpers create the tree
 * recursively and read the fields, while references in event lists are queued with Defer;
 * ResolveAll then looks them up, since a reference may name an object that comes later in the
 * file. Problems are thrown as ContentError with the file and a JSON pointer, and Build catches
 * them, tears the partial scene down and returns null. The current file name is shared state: it
 * is swapped while a template is read, so that messages point into the right file.
 */
#include "platform/content/SceneLoader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <unordered_map>


#include "platform/content/ContentFile.h"
#include "platform/content/Settings.h"
#include "platform/engine/Engine.h"

namespace platform {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    // Signed and unsigned integers are separate kinds in the JSON library but read the same to an
    // author; 3.0 is stored as a float and is reported as "a number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Does not return, which callers rely on when they use a value right after checking it. An empty
// pointer means the whole document and is shown as "/".
void LoadContext::Fail(const std::string& pointer, const std::string& message) const {
  throw ContentError(file_ + ": " + (pointer.empty() ? "/" : pointer) + ": " + message);
}

// Remembers which component is being read, for ListName; it stays in force until the next call.
void LoadContext::SetComponent(std::string type, std::string object, std::string fieldsPointer) {
  componentType_ = std::move(type);
  componentObject_ = std::move(object);
  fieldsPointer_ = std::move(fieldsPointer);
}

// Gives an event list a readable name when it lies inside the current component's fields. With
// fieldsPointer_ "/objects/0/components/1/fields" on a Door of "Gate", the pointer ending in
// "/fields/OnOpen" becomes "Door.OnOpen on Gate"; elsewhere the file and pointer are used. The
// test for '/' after the prefix stops a longer key that merely begins the same from matching.
std::string LoadContext::ListName(const std::string& pointer) const {
  if (!fieldsPointer_.empty() && pointer.size() > fieldsPointer_.size() + 1 &&
      pointer.compare(0, fieldsPointer_.size(), fieldsPointer_) == 0 && pointer[fieldsPointer_.size()] == '/')
    return componentType_ + "." + pointer.substr(fieldsPointer_.size() + 1) + " on " + componentObject_;
  return file_ + ": " + pointer;
}

// The file name is stored with the entry because file_ may have been swapped back from a template
// by the time the entry is resolved.
void LoadContext::Defer(std::string pointer, std::string path, Apply apply) {
  pending_.push_back({file_, std::move(pointer), std::move(path), std::move(apply)});
}

// Must run after the whole tree is built, since FindPath caches the names it finds. The loop walks
// pending_ itself, so an apply function must not call Defer: growing the vector would invalidate
// the iteration.
void LoadContext::ResolveAll() {
  for (auto& p : pending_) {
    std::string error;
    GameObject* go = FindPath(p.path, error);
    // Named with the file it was read from: a template's references resolve in the scene.
    if (!go) throw ContentError(p.file + ": " + (p.pointer.empty() ? "/" : p.pointer) + ": " + error);
    // An empty string means success; other text is the reason for the failure, to which the place
    // is added here.
    const std::string msg = p.apply(*go, *this);
    if (!msg.empty()) throw ContentError(p.file + ": " + (p.pointer.empty() ? "/" : p.pointer) + ": " + msg);
  }
  pending_.clear();
}

// Splits "@/A/B#Door" into path "A/B" and type "Door": the '#' is at 5, so the path is 5 - 2 = 3
// characters from position 2. Without '#' the type is empty. "@/", "@/#Door" and "@/A#" are
// refused, but path and type may have been written even when the result is false.
bool ParseReference(const std::string& text, std::string& path, std::string& type) {
  if (text.size() < 3 || text[0] != '@' || text[1] != '/') return false;
  const auto hash = text.find('#');
  path = text.substr(2, hash == std::string::npos ? std::string::npos : hash - 2);
  type = hash == std::string::npos ? std::string() : text.substr(hash + 1);
  return !path.empty() && (hash == std::string::npos || !type.empty());
}

// Returns the first match in component order. A component matches through its base chain too, so
// asking for Behaviour finds a type derived from it. Components whose Type() is null skip the
// inner loop and are left to the second pass.
Component* FindComponentByType(GameObject& go, const TypeInfo& type) {
  for (const auto& c : go.Components())
    for (const TypeInfo* t = c->Type(); t; t = t->base)
      if (t == &type) return c.get();
  // Components added without the registry: fall back to the type test.
  if (type.isInstance)
    for (const auto& c : go.Components())
      if (type.isInstance(c.get())) return c.get();
  return nullptr;
}

namespace {
// Null means the key is absent; a key whose value is JSON null still gives a pointer. The pointer
// is into obj and holds while obj is unchanged.
const Json* Member(const Json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Stops at the first key not in the list, so a misspelt optional key is reported instead of being
// silently ignored.
void CheckKeys(const Json& obj, const std::vector<std::string>& allowed, const LoadContext& ctx,
               const std::string& ptr) {
  for (const auto& [k, v] : obj.items()) {
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
      ctx.Fail(ptr + "/" + k, "unknown key \"" + k + "\"" + NearestSuffix(k, allowed));
  }
}

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Working character by
// character keeps the '~' it adds from being escaped again.
std::string Escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}
}  // namespace

// Visits the keys present in the JSON, so a field that is not mentioned keeps the value it had.
// The address base goes to each reader unadjusted, unlike in ReadComponentFields.
void ReadFields(void* base, const TypeInfo& type, const Json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_object()) ctx.Fail(ptr, "expected an object of fields, found " + JsonTypeName(j));
  for (const auto& [key, value] : j.items()) {
    const FieldInfo* f = type.FindField(key);
    const std::string fp = ptr + "/" + Escape(key);
    if (!f) ctx.Fail(fp, "unknown field \"" + key + "\" of " + type.name + NearestSuffix(key, type.FieldNames()));
    f->read(base, value, ctx, fp);
  }
}

void ReadComponentFields(Component& c, const TypeInfo& type, const Json& j, LoadContext& ctx,
                         const std::string& ptr) {
  if (!j.is_object()) ctx.Fail(ptr, "expected an object of fields, found " + JsonTypeName(j));
  // Set before the readers run, because ReadEventList asks ListName for a name built from it.
  ctx.SetComponent(type.name, c.Owner().Name(), ptr);
  for (const auto& [key, value] : j.items()) {
    const TypeInfo* owner = nullptr;
    const FieldInfo* f = type.FindField(key, &owner);
    const std::string fp = ptr + "/" + Escape(key);
    if (!f) ctx.Fail(fp, "unknown field \"" + key + "\" of " + type.name + NearestSuffix(key, type.FieldNames()));
    // The field may be declared by a base of the component's type, so the address comes from the
    // declaring type's self and not from type's.
    f->read(owner->self(&c), value, ctx, fp);
  }
}

// Checks each call fully against the registry and appends it with its operation and plain
// argument. The target, and an argument that is a reference, are filled in later by deferred
// functions, because the objects they name may not exist yet.
void ReadEventList(EventList& out, const Json& j, LoadContext& ctx, const std::string& ptr) {
  if (!j.is_array()) ctx.Fail(ptr, "expected an array of calls, found " + JsonTypeName(j));
  out.SetName(ctx.ListName(ptr));
  const Registry& reg = ctx.GetRegistry();
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& c = j[i];
    const std::string cp = ptr + "/" + std::to_string(i);
    if (!c.is_object()) ctx.Fail(cp, "expected a call {\"target\", \"call\", \"arg\"}, found " + JsonTypeName(c));
    CheckKeys(c, {"target", "call", "arg"}, ctx, cp);
    const Json* target = Member(c, "target");
    const Json* call = Member(c, "call");
    const Json* arg = Member(c, "arg");
    std::string path, typeName;
    if (!target || !target->is_string() || !ParseReference(target->get<std::string>(), path, typeName))
      ctx.Fail(cp + "/target", "expected a reference \"@/path\" or \"@/path#Type\"");
    // A bare "@/path" addresses the object itself and is checked against the GameObject
    // operations; "#Type" switches to that component type's operations.
    const TypeInfo* type = &reg.GameObjectType();
    if (!typeName.empty()) {
      type = reg.Find(typeName);
      if (!type || !type->isInstance)
        ctx.Fail(cp + "/target", "unknown component type \"" + typeName + "\"" +
                                     NearestSuffix(typeName, reg.ComponentNames()));
    }
    if (!call || !call->is_string()) ctx.Fail(cp + "/call", "expected the name of an operation");
    const std::string opName = call->get<std::string>();
    const OperationInfo* op = type->FindOperation(opName, arg);
    // The lookup by name alone tells two errors apart: the name exists but no overload takes this
    // argument, or the name is unknown. When just one operation has the name it is returned even
    // if it does not suit, and the switch below reports the mismatch.
    if (!op && type->FindOperation(opName))
      ctx.Fail(cp + "/arg", "no form of " + opName + " takes " + (arg ? JsonTypeName(*arg) : std::string("no argument")));
    if (!op)
      ctx.Fail(cp + "/call", "unknown operation \"" + opName + "\" of " + type->name +
                                 NearestSuffix(opName, type->OperationNames()));
    EventCall ec;
    ec.operation = op;
    const std::string ap = cp + "/arg";
    // A JSON null counts as no argument, as it does in FindOperation.
    const bool hasArg = arg && !arg->is_null();
    switch (op->arg) {
      case ArgKind::None:
        if (hasArg) ctx.Fail(ap, op->name + " takes no argument");
        break;
      case ArgKind::Bool:
        // Fail throws, so arg is non-null and of the right kind on the next line; the other value
        // cases follow the same pattern.
        if (!arg || !arg->is_boolean()) ctx.Fail(ap, op->name + " takes true or false");
        ec.arg = arg->get<bool>();
        break;
      case ArgKind::Int:
        if (!arg || !arg->is_number_integer()) ctx.Fail(ap, op->name + " takes a whole number");
        {
          int v = 0;
          ReadValue(v, *arg, ctx, ap);
          ec.arg = v;
        }
        break;
      case ArgKind::Float:
        if (!arg || !arg->is_number()) ctx.Fail(ap, op->name + " takes a number");
        ec.arg = ReadNumber<float>(*arg, ctx, ap);
        break;
      case ArgKind::String:
        if (!arg || !arg->is_string()) ctx.Fail(ap, op->name + " takes a string");
        ec.arg = arg->get<std::string>();
        break;
      case ArgKind::Object:
      case ArgKind::Node:
      case ArgKind::Component:
        // Stands for a null argument until the deferred step further down replaces it; with no
        // reference given it stays this way.
        ec.arg = ObjectId{};
        break;
    }
    out.AddCall(std::move(ec));
    // Calls are stored by value; find this one again by index when resolving.
    EventList* list = &out;
    // AddCall appends, so the new call is the last one: in a list that already held two calls its
    // index is 2. An index stays right when the vector grows, where a pointer to the call would
    // not.
    const std::size_t index = list->Calls().size() - 1;
    const TypeInfo* targetType = typeName.empty() ? nullptr : type;
    // The function keeps the address of the list, so the EventList must neither move nor be
    // destroyed before ResolveAll has run, and calls already in it must keep their order.
    ctx.Defer(cp + "/target", path, [list, index, targetType](GameObject& go, LoadContext&) -> std::string {
      auto& calls = const_cast<std::vector<EventCall>&>(list->Calls());
      // Without "#Type" the target is the object; with it, the first component of that type on the
      // object, and a missing one is an error.
      if (!targetType) {
        calls[index].target = go.Id();
        return {};
      }
      Component* comp = FindComponentByType(go, *targetType);
      if (!comp) return "\"" + go.Name() + "\" has no " + targetType->name;
      calls[index].target = comp->Id();
      return {};
    });
    if (op->arg == ArgKind::Object || op->arg == ArgKind::Node || op->arg == ArgKind::Component) {
      std::string apath, atype;
      if (!hasArg) continue;  // an empty reference argument passes null
      if (!arg->is_string() || !ParseReference(arg->get<std::string>(), apath, atype))
        ctx.Fail(ap, op->name + " takes a reference \"@/path\" or null");
      const OperationInfo* o = op;
      // The type name is captured by value because it is a local of this loop pass. The operation
      // is captured as a pointer into the registry, so its operations must stay in place until the
      // load is over.
      ctx.Defer(ap, apath, [list, index, o, atype](GameObject& go, LoadContext& loading) -> std::string {
        auto& calls = const_cast<std::vector<EventCall>&>(list->Calls());
        if (o->arg == ArgKind::Object) {
          calls[index].arg = go.Id();
        } else if (o->arg == ArgKind::Node) {
          calls[index].arg = go.Node().Id();
        } else {
          Component* comp = nullptr;
          // A type named in the reference picks the component; otherwise the first one that the
          // operation accepts is taken. Either way accepts has the last word, so "@/Gate#Door"
          // fails for an operation that wants another type.
          if (!atype.empty()) {
            const TypeInfo* t = loading.GetRegistry().Find(atype);
            if (!t) return "unknown component type \"" + atype + "\"" + NearestSuffix(atype, loading.GetRegistry().ComponentNames());
            comp = FindComponentByType(go, *t);
          } else {
            for (const auto& cc : go.Components())
              if (o->accepts(cc.get())) {
                comp = cc.get();
                break;
              }
          }
          if (!comp || !o->accepts(comp)) return "\"" + go.Name() + "\" has no " + o->argTypeName;
          calls[index].arg = comp->Id();
        }
        return {};
      });
    }
  }
}

SceneLoader::SceneLoader(Engine& engine, const Registry& registry, const Settings& settings, std::string file)
    : LoadContext(registry, std::move(file)), engine_(engine), settings_(settings) {}

// Builds the name index of one level on first use and keeps it; a null parent means the scene's
// roots. Objects added or renamed after that are not noticed, so it must not be called while the
// tree is being built.
const SceneLoader::NameIndex& SceneLoader::Level(const Transform* parent) {
  auto [it, added] = levels_.try_emplace(parent);
  if (added) {
    auto note = [&index = it->second](GameObject& go) {
      // A new name starts at 0 and is raised at once, so count is the number of siblings with that
      // name: two objects called "Lamp" give 2, with the first of them in the entry.
      auto [e, fresh] = index.try_emplace(go.Name(), NameEntry{&go, 0});
      ++e->second.count;
    };
    if (parent)
      for (Transform* t : parent->Children()) note(t->Owner());
    else
      for (GameObject* go : scene_->Roots()) note(*go);
  }
  return it->second;
}

// Walks down one name at a time. For "Hall/Lamp" the first pass takes "Hall" and moves start to 5,
// and the second takes "Lamp", finds no further slash and stops. A trailing slash leaves an empty
// last name, which is reported as not found. On failure error is set and the result is null.
GameObject* SceneLoader::FindPath(std::string_view path, std::string& error) {
  // References are resolved once every object exists, so each level's index is complete when built.
  const Transform* parent = nullptr;
  GameObject* found = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const NameIndex& level = Level(parent);
    // At start 5 of "Hall/Lamp" the first 4 characters, "Hall", name the parent; the slash itself
    // is left out.
    const std::string where = start == 0 ? "at the scene root" : "under \"" + std::string(path.substr(0, start - 1)) + "\"";
    const auto it = level.find(name);
    if (it == level.end()) {
      std::vector<std::string> names;
      for (const auto& [n, e] : level) names.emplace_back(n);
      // Sorted so that suggestions at equal distance come out in a fixed order, whatever order the
      // index has.
      std::sort(names.begin(), names.end());
      error = "no object \"" + std::string(name) + "\" " + where + NearestSuffix(name, names);
      return nullptr;
    }
    // An ambiguous name is refused instead of taking the first, even in the middle of a path.
    if (it->second.count > 1) {
      error = std::to_string(it->second.count) + " objects are named \"" + std::string(name) + "\" " + where +
              "; a reference must name one: rename the others";
      return nullptr;
    }
    found = it->second.first;
    if (slash == std::string_view::npos) break;
    parent = &found->Node();
    start = slash + 1;
  }
  return found;
}

// Position i in siblings must be position i in the JSON list at listPointer, since the messages
// are built from it. The map holds the index of the first object with a name until a warning has
// been given, then SIZE_MAX. With "Lamp" at 0, 2 and 5, the object at 2 is reported against 0 and
// the one at 5 is passed over.
void SceneLoader::WarnOfDuplicates(const std::vector<GameObject*>& siblings, const std::string& listPointer) {
  std::unordered_map<std::string_view, std::size_t> seen;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    const auto [it, fresh] = seen.try_emplace(siblings[i]->Name(), i);
    if (fresh || it->second == SIZE_MAX) continue;
    warnings_.push_back(File() + ": " + listPointer + "/" + std::to_string(i) + "/name: \"" + siblings[i]->Name() +
                        "\" is also the name of " + listPointer + "/" + std::to_string(it->second) +
                        "; a reference to either would be refused");
    it->second = SIZE_MAX;  // one warning a name
  }
}

std::unique_ptr<SceneFile> SceneLoader::Build(std::string_view jsonText, std::string_view expectedName, int handle,
                                              std::string& error) {
  auto file = std::make_unique<SceneFile>();
  try {
    Json doc;
    if (!ParseJson(jsonText, doc, error)) throw ContentError(File() + ": " + error);
    if (!doc.is_object()) Fail("", "expected a scene object {\"scene\", \"objects\"}");
    CheckKeys(doc, {"scene", "objects"}, *this, "");
    const Json* name = Member(doc, "scene");
    if (!name || !name->is_string()) Fail("/scene", "expected the scene's name");
    // An empty expectedName turns this check off.
    if (!expectedName.empty() && name->get<std::string>() != expectedName)
      Fail("/scene", "the file names the scene \"" + name->get<std::string>() + "\" but is loaded as \"" +
                         std::string(expectedName) + "\"");
    file->scene = std::make_unique<Scene>(name->get<std::string>(), handle);
    // The builders and Level reach the scene through scene_, so it must be set before the first
    // BuildObject; the SceneFile keeps the ownership.
    scene_ = file->scene.get();
    const Json* objects = Member(doc, "objects");
    if (!objects || !objects->is_array()) Fail("/objects", "expected an array of objects");
    for (std::size_t i = 0; i < objects->size(); ++i)
      BuildObject((*objects)[i], "/objects/" + std::to_string(i), nullptr, 1);
    // Duplicate names are just a warning here; they become an error in FindPath when a reference
    // uses one. BuildChildren does the same for the levels below.
    WarnOfDuplicates(scene_->Roots(), "/objects");
    ResolveAll();
  } catch (const std::exception& e) {
    // A content error, or a value the JSON library refused to convert: either
    // way the file is wrong, and a load during play must not end the game.
    error = dynamic_cast<const ContentError*>(&e) ? e.what() : File() + ": " + e.what();
    if (file->scene) {
      // Nothing ran yet: tear the half-built objects down without moments, last
      // root first so each leaves from the end of the list.
      auto roots = file->scene->Roots();
      for (auto r = roots.rbegin(); r != roots.rend(); ++r) engine_.DestroyImmediate(**r);
    }
    return nullptr;
  }
  return file;
}

namespace {

const std::vector<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active",   "position",
                                              "rotation", "scale", "components", "children", "template",
                                              "overrides"};
// ApplyObjectKey needs a branch for each key listed here, as it passes over an unknown one without
// an error, and kObjectKeys must hold the key too or CheckKeys refuses it. Objects apply their
// keys in this order, not in the order of the JSON.
const std::vector<std::string> kOverridableKeys = {"tag", "layer", "active", "position", "rotation", "scale"};
constexpr std::size_t kMaxTemplateDepth = 8;

// A '/' separates names in a path and '#' starts the type in a reference, so an object with either
// in its name could not be referred to.
void CheckName(const Json* name, const LoadContext& ctx, const std::string& ptr) {
  if (!name || !name->is_string()) ctx.Fail(ptr + "/name", "every object needs a name");
  const std::string n = name->get<std::string>();
  if (n.empty() || n.find('/') != std::string::npos || n.find('#') != std::string::npos)
    ctx.Fail(ptr + "/name", "a name must be non-empty and hold no '/' or '#'");
}

// Climbs to the root and puts each name in front: a "Lamp" under "Hall" gives "Hall/Lamp". A null
// node gives an empty path.
std::string ScenePathOf(const Transform* node) {
  std::string path;
  for (; node; node = node->Parent()) path = path.empty() ? node->Owner().Name() : node->Owner().Name() + "/" + path;
  return path;
}

// Turns a template's own references ("@./A#T", "@.#T", "@.") into scene paths
// below `root`; a reference to the scene ("@/...") has no place in a template.
void Relocate(Json& j, const std::string& root, const LoadContext& ctx, const std::string& ptr) {
  // Strings are examined at any depth, whatever key they stand under, so ordinary text that begins
  // with "@/" is refused as well.
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (text.rfind("@/", 0) == 0)
      ctx.Fail(ptr, "a template names its own objects as \"@./path\"; set references to the scene's objects as overrides");
    if (text == "@." || text.rfind("@./", 0) == 0 || text.rfind("@.#", 0) == 0) {
      // With root "Hall/Lamp", "@./A#T" leaves "/A#T" and becomes "@/Hall/Lamp/A#T", while "@.#T"
      // becomes "@/Hall/Lamp#T". The rest is copied out before j is overwritten, because text
      // refers to the string inside j.
      std::string rest = text.substr(2);
      // A bare "@./" means the root; its slash would otherwise end the path in an empty name.
      if (rest.rfind("/", 0) == 0 && rest.size() == 1) rest.clear();
      j = "@/" + root + rest;
    }
  } else if (j.is_array()) {
    for (std::size_t i = 0; i < j.size(); ++i) Relocate(j[i], root, ctx, ptr + "/" + std::to_string(i));
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) Relocate(it.value(), root, ctx, ptr + "/" + Escape(it.key()));
  }
}

// The object a path of names below `root` names ("" is the root itself).
GameObject* FindBelow(GameObject& root, std::string_view path, std::string& error) {
  // Reads the live children instead of using Level, because it runs while the scene is still being
  // built and a cached index would miss objects added later.
  GameObject* at = &root;
  std::size_t start = 0;
  while (!path.empty() && start <= path.size()) {
    const auto slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    GameObject* found = nullptr;
    std::vector<std::string> names;
    for (Transform* t : at->Node().Children()) {
      names.push_back(t->Owner().Name());
      // The first child with the name is taken, where FindPath would refuse duplicates. The loop
      // goes on to collect the sibling names for the suggestion.
      if (!found && t->Owner().Name() == name) found = &t->Owner();
    }
    if (!found) {
      error = "no object \"" + std::string(name) + "\" under \"" +
              (start == 0 ? root.Name() : root.Name() + "/" + std::string(path.substr(0, start - 1))) + "\"" +
              NearestSuffix(name, names);
      return nullptr;
    }
    at = found;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return at;
}

}  // namespace

std::vector<std::string> TemplateNames(const std::string& contentDir) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error code takes a failure to open the folder, which then gives an empty list, and so no
  // suggestions, instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "templates", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string SceneLoader::TemplatePath(const std::string& name) const {
  return (std::filesystem::path(engine_.Config().contentDir) / "templates" / (name + ".json")).string();
}

// Reads a template once and keeps its object tree by name; later instances get the stored tree.
// The tree is stored unrelocated, so callers must work on a copy.
const Json& SceneLoader::Template(const std::string& name, const std::string& ptr) {
  if (auto it = templates_.find(name); it != templates_.end()) return it->second;
  // A name must be a single file name: not empty, at most 200 characters, without separators or
  // "..". Others are not read from disk and are reported like a missing template.
  const bool safe = !name.empty() && name.size() <= 200 && name.find("..") == std::string::npos &&
                    name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
  const std::string path = safe ? TemplatePath(name) : std::string();
  std::string text, readError;
  if (path.empty() || !ReadContentFile(path, text, readError))
    Fail(ptr, "no template \"" + name + "\" in " + (std::filesystem::path(engine_.Config().contentDir) / "templates").string() +
                  NearestSuffix(name, TemplateNames(engine_.Config().contentDir)));
  Json doc;
  std::string parseError;
  if (!ParseJson(text, doc, parseError)) throw ContentError(path + ": " + parseError);
  // From here the pointers refer to the template's file, so Fail must name that file until the
  // swap back below. The parse error above adds the path itself.
  const std::string outer = SwapFile(path);
  if (!doc.is_object()) Fail("", "expected a template object {\"description\", \"object\"}");
  CheckKeys(doc, {"description", "object"}, *this, "");
  const Json* object = Member(doc, "object");
  if (!object || !object->is_object()) Fail("/object", "expected the template's object tree");
  // BuildInstance takes the name as a string without a check of its own, relying on this one.
  CheckName(Member(*object, "name"), *this, "/object");
  SwapFile(outer);
  return templates_.emplace(name, std::move(*Member(doc, "object"))).first->second;
}

// Creates one object and its subtree: first its own keys, then its components, then its children.
// Objects with a "template" key are handed to BuildInstance, which comes back here with the
// template's tree.
GameObject* SceneLoader::BuildObject(const Json& j, const std::string& ptr, Transform* parent, int depth) {
  if (depth > kMaxObjectDepth)
    Fail(ptr, "objects nest too deep (at most " + std::to_string(kMaxObjectDepth) + " levels of children)");
  if (!j.is_object()) Fail(ptr, "expected an object, found " + JsonTypeName(j));
  CheckKeys(j, kObjectKeys, *this, ptr);
  // Has to come before the name check, since an instance may leave its name out and take the
  // template's.
  if (Member(j, "template")) return BuildInstance(j, ptr, parent, depth);
  if (Member(j, "overrides"))
    Fail(ptr + "/overrides", "overrides apply to a template's instance; this object has no \"template\"");
  CheckName(Member(j, "name"), *this, ptr);

  // Joined to the parent or the scene before anything further can fail, so that Build reaches it
  // from the roots when it tears down a failed load.
  auto* go = new GameObject(Member(j, "name")->get<std::string>());
  // A child takes its scene from its parent; given one first, it would be looked for among the roots.
  if (parent) go->Node().SetParent(parent, false);
  else scene_->AddRoot(go);
  for (const std::string& key : kOverridableKeys)
    if (const Json* v = Member(j, key.c_str())) ApplyObjectKey(*go, key, *v, ptr + "/" + key);
  if (const Json* comps = Member(j, "components")) BuildComponents(*go, *comps, ptr + "/components");
  if (const Json* children = Member(j, "children")) BuildChildren(*go, *children, ptr + "/children", depth);
  return go;
}

// Builds the template's tree first and then lays the instance's own keys, components, children and
// overrides over it. The instance takes the place, the parent and the depth of the object that
// names the template.
GameObject* SceneLoader::BuildInstance(const Json& j, const std::string& ptr, Transform* parent, int depth) {
  const Json& t = *Member(j, "template");
  if (!t.is_string()) Fail(ptr + "/template", "expected the name of a template in content/templates");
  const std::string name = t.get<std::string>();
  // The list holds the templates being expanded at this moment, outermost first, so A holding B
  // holding A is caught at the second A. Two instances side by side are fine, because the name is
  // removed after each.
  if (std::find(instantiating_.begin(), instantiating_.end(), name) != instantiating_.end())
    Fail(ptr + "/template", "template \"" + name + "\" holds itself");
  if (instantiating_.size() >= kMaxTemplateDepth)
    Fail(ptr + "/template", "templates nest too deep (at most " + std::to_string(kMaxTemplateDepth) + " levels)");
  if (Member(j, "name")) CheckName(Member(j, "name"), *this, ptr);
  Json object = Template(name, ptr + "/template");  // a copy: relocated for this instance
  // The instance's name must be in place before root is worked out, as relocated references
  // contain it: under "Hall" and named "Lamp2", the template's "@./Bulb" becomes
  // "@/Hall/Lamp2/Bulb".
  if (const Json* n = Member(j, "name")) object["name"] = *n;
  const std::string root = (parent ? ScenePathOf(parent) + "/" : std::string()) + object["name"].get<std::string>();

  const std::string outer = SwapFile(TemplatePath(name));
  instantiating_.push_back(name);
  // Must precede BuildObject, which reads the references and queues them as scene paths.
  Relocate(object, root, *this, "/object");
  GameObject* go = BuildObject(object, "/object", parent, depth);
  instantiating_.pop_back();
  // The keys that follow have pointers in the outer file, so its name must be back before they are
  // applied.
  SwapFile(outer);

  for (const std::string& key : kOverridableKeys)
    if (const Json* v = Member(j, key.c_str())) ApplyObjectKey(*go, key, *v, ptr + "/" + key);
  if (const Json* comps = Member(j, "components")) BuildComponents(*go, *comps, ptr + "/components");
  if (const Json* children = Member(j, "children")) BuildChildren(*go, *children, ptr + "/children", depth);
  // Last, so that overrides win over the keys above and can also reach components and children
  // that this instance added.
  if (const Json* overrides = Member(j, "overrides")) ApplyOverrides(*go, *overrides, ptr + "/overrides");
  return go;
}

void SceneLoader::ApplyOverrides(GameObject& root, const Json& overrides, const std::string& ptr) {
  if (!overrides.is_object())
    Fail(ptr, "expected an object of \"path#Type/field\" or \"path/key\" and values, found " + JsonTypeName(overrides));
  const Registry& reg = GetRegistry();
  for (const auto& [key, value] : overrides.items()) {
    const std::string op = ptr + "/" + Escape(key);
    // Names hold no '#', so its presence tells a component field from an object key, and the first
    // one ends the path.
    const auto hash = key.find('#');
    std::string error;
    if (hash != std::string::npos) {
      // "path#Type/field"
      const std::string path = key.substr(0, hash);
      const std::string rest = key.substr(hash + 1);
      // "Arm/Bulb#Light/m_Range" gives path "Arm/Bulb", type "Light" and field "m_Range". A
      // missing slash, an empty type and an empty field are refused below.
      const auto slash = rest.find('/');
      if (slash == std::string::npos || slash == 0 || slash + 1 == rest.size())
        Fail(op, "expected \"path#Type/field\"");
      const std::string typeName = rest.substr(0, slash);
      const std::string field = rest.substr(slash + 1);
      GameObject* go = FindBelow(root, path, error);
      if (!go) Fail(op, error);
      const TypeInfo* type = reg.Find(typeName);
      if (!type || !type->isInstance)
        Fail(op, "unknown component type \"" + typeName + "\"" + NearestSuffix(typeName, reg.ComponentNames()));
      Component* c = FindComponentByType(*go, *type);
      if (!c) {
        std::vector<std::string> has;
        for (const auto& other : go->Components())
          if (other->Type()) has.push_back(other->Type()->name);
        Fail(op, "\"" + go->Name() + "\" has no " + typeName + NearestSuffix(typeName, has));
      }
      const TypeInfo* owner = nullptr;
      // The component may be of a type derived from the one named, so its actual type is searched
      // and fields of the derived type can be set too. The named type serves for a component
      // without a registered one.
      const FieldInfo* f = c->Type() ? c->Type()->FindField(field, &owner) : type->FindField(field, &owner);
      if (!f) Fail(op, "unknown field \"" + field + "\" of " + typeName + NearestSuffix(field, type->FieldNames()));
      f->read(owner->self(c), value, *this, op);
    } else {
      // "path/key"
      const auto slash = key.rfind('/');
      const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
      const std::string objectKey = slash == std::string::npos ? key : key.substr(slash + 1);
      if (std::find(kOverridableKeys.begin(), kOverridableKeys.end(), objectKey) == kOverridableKeys.end())
        Fail(op, "unknown key \"" + objectKey + "\" of an object; give \"path#Type/field\" for a component's field" +
                     NearestSuffix(objectKey, kOverridableKeys));
      GameObject* go = FindBelow(root, path, error);
      if (!go) Fail(op, error);
      ApplyObjectKey(*go, objectKey, value, op);
    }
  }
}

// Shared by plain objects, instances and overrides, with ptr telling where the value stands.
// Callers pass keys from kOverridableKeys.
void SceneLoader::ApplyObjectKey(GameObject& go, const std::string& key, const Json& value, const std::string& ptr) {
  Vec3 v;
  if (key == "tag") {
    if (!value.is_string()) Fail(ptr, "expected a tag name");
    const std::string t = value.get<std::string>();
    if (!settings_.HasTag(t)) Fail(ptr, "unknown tag \"" + t + "\"" + NearestSuffix(t, settings_.Tags()));
    go.SetTag(t);
  } else if (key == "layer") {
    if (!value.is_string()) Fail(ptr, "expected a layer name");
    const std::string l = value.get<std::string>();
    // A negative index means the settings have no such layer.
    const int idx = settings_.LayerIndex(l);
    if (idx < 0) Fail(ptr, "unknown layer \"" + l + "\"" + NearestSuffix(l, settings_.LayerNames()));
    go.SetLayer(idx);
  } else if (key == "active") {
    if (!value.is_boolean()) Fail(ptr, "expected true or false");
    // Writes the flag directly instead of calling SetActive, so loading just records the state.
    go.activeSelf_ = value.get<bool>();
  } else if (key == "position") {
    ReadValue(v, value, *this, ptr);
    go.Node().SetLocalPosition(v);
  } else if (key == "rotation") {
    ReadValue(v, value, *this, ptr);
    // The file gives three angles, which Euler turns into the rotation that the node stores.
    go.Node().SetLocalRotation(Euler(v));
  } else if (key == "scale") {
    ReadValue(v, value, *this, ptr);
    go.Node().SetLocalScale(v);
  }
}

void SceneLoader::BuildChildren(GameObject& go, const Json& list, const std::string& ptr, int depth) {
  if (!list.is_array()) Fail(ptr, "expected an array of objects");
  std::vector<GameObject*> built;
  built.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i)
    built.push_back(BuildObject(list[i], ptr + "/" + std::to_string(i), &go.Node(), depth + 1));
  // Children added to a template's instance follow the template's own, which have pointers in another file.
  if (built.size() > 1 && go.Node().ChildCount() == built.size()) WarnOfDuplicates(built, ptr);
}

void SceneLoader::BuildComponents(GameObject& go, const Json& list, const std::string& ptr) {
  if (!list.is_array()) Fail(ptr, "expected an array of components");
  const Registry& reg = GetRegistry();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    const std::string cp = ptr + "/" + std::to_string(i);
    if (!c.is_object()) Fail(cp, "expected a component {\"type\", \"fields\"}");
    CheckKeys(c, {"type", "enabled", "fields"}, *this, cp);
    const Json* type = Member(c, "type");
    if (!type || !type->is_string()) Fail(cp + "/type", "expected a component type name");
    const std::string typeName = type->get<std::string>();
    const TypeInfo* info = reg.Find(typeName);
    // A type without a factory, such as an abstract base, is reported as unknown because it cannot
    // be placed by itself.
    if (!info || !info->create)
      Fail(cp + "/type", "unknown component type \"" + typeName + "\"" + NearestSuffix(typeName, reg.ComponentNames()));
    Component* comp = info->create(go);
    // Lets FindComponentByType and ApplyOverrides see the registered type instead of falling back
    // to the type test.
    comp->type_ = info;
    if (const Json* enabled = Member(c, "enabled")) {
      if (!enabled->is_boolean()) Fail(cp + "/enabled", "expected true or false");
      // The value must be a boolean for every component, but it takes effect on a Behaviour only;
      // others have no such flag here and ignore it.
      if (auto* b = dynamic_cast<Behaviour*>(comp)) b->enabled_ = enabled->get<bool>();
    }
    if (const Json* fields = Member(c, "fields")) ReadComponentFields(*comp, *info, *fields, *this, cp + "/fields");
  }
}

}  // namespace platform
