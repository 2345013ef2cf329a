// The small game-play scene of the hub, HUD, mission and camera tests stands
// for the shipped "Game Play": every object its managers reference must exist
// in the shipped scene with the same active switch and at least the component
// types the fixture gives it (on it or below it), so a test passing on the
// fixture cannot hide a piece the shipped scene lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/GamePlayFixture.h"

namespace {

using Json = nlohmann::json;

// A template instance as the tree it stands for: the template's object with
// the instance's name and its components and children added.
void Expand(Json& object) {
  if (object.contains("template")) {
    std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/templates/" + object["template"].get<std::string>() + ".json");
    Json tree = Json::parse(in)["object"];
    if (object.contains("name")) tree["name"] = object["name"];
    if (object.contains("active")) tree["active"] = object["active"];
    for (const char* list : {"components", "children"})
      for (const Json& item : object.value(list, Json::array())) tree[list].push_back(item);
    object = std::move(tree);
  }
  if (object.contains("children"))
    for (Json& child : object["children"]) Expand(child);
}

Json ShippedGamePlay() {
  std::ifstream in(std::string(ZUMBREL_CONTENT_DIR) + "/scenes/Game Play.json");
  Json scene = Json::parse(in);
  for (Json& o : scene["objects"]) Expand(o);
  return scene;
}

// The object at "A/B" among `objects` (and their children); null when absent.
const Json* FindObject(const Json& objects, const std::string& path) {
  const std::size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const Json& o : objects) {
    if (o.value("name", "") != head) continue;
    if (slash == std::string::npos) return &o;
    return o.contains("children") ? FindObject(o["children"], path.substr(slash + 1)) : nullptr;
  }
  return nullptr;
}

const Json* FindComponent(const Json& objects, const std::string& type) {
  for (const Json& o : objects) {
    if (o.contains("components"))
      for (const Json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    if (o.contains("children"))
      if (const Json* c = FindComponent(o["children"], type)) return c;
  }
  return nullptr;
}

void TypesBelow(const Json& object, std::set<std::string>& out) {
  for (const Json& c : object.value("components", Json::array())) out.insert(c.value("type", ""));
  for (const Json& child : object.value("children", Json::array())) TypesBelow(child, out);
}

struct Reference {
  std::string path;       // object path
  std::string component;  // after '#', empty for an object reference
};

bool ParseReference(const Json& value, Reference& out) {
  if (!value.is_string()) return false;
  const std::string s = value.get<std::string>();
  if (s.rfind("@/", 0) != 0) return false;
  const std::size_t hash = s.find('#');
  out.path = s.substr(2, hash == std::string::npos ? std::string::npos : hash - 2);
  out.component = hash == std::string::npos ? "" : s.substr(hash + 1);
  return true;
}

TEST(GamePlayFixture, EveryReferencedObjectMatchesTheShippedScene) {
  const Json fixture = Json::parse(testing_support::GamePlayScene());
  const Json shipped = ShippedGamePlay();
  for (const char* type : {"GameManager", "UIManager", "HudMarkerSystem"}) {
    SCOPED_TRACE(type);
    const Json* ours = FindComponent(fixture["objects"], type);
    const Json* theirs = FindComponent(shipped["objects"], type);
    ASSERT_TRUE(ours && theirs);
    const Json ourFields = ours->value("fields", Json::object());
    const Json theirFields = theirs->value("fields", Json::object());
    for (const auto& [name, value] : theirFields.items()) {
      Reference ref;
      if (ParseReference(value, ref)) {
        EXPECT_TRUE(ourFields.contains(name)) << "the fixture leaves " << name << " unset";
      }
    }
    for (const auto& [name, value] : ourFields.items()) {
      SCOPED_TRACE(name);
      Reference mine, real;
      if (!ParseReference(value, mine)) continue;
      ASSERT_TRUE(theirFields.contains(name) && ParseReference(theirFields[name], real)) << "not set in Game Play";
      EXPECT_EQ(mine.component, real.component);
      const Json* a = FindObject(fixture["objects"], mine.path);
      const Json* b = FindObject(shipped["objects"], real.path);
      ASSERT_TRUE(a) << mine.path;
      ASSERT_TRUE(b) << real.path;
      EXPECT_EQ(a->value("active", true), b->value("active", true)) << mine.path << " / " << real.path;
      std::set<std::string> need, have;
      TypesBelow(*a, need);
      TypesBelow(*b, have);
      for (const std::string& t : need)
        EXPECT_TRUE(have.count(t)) << real.path << " has no " << t << " on it or below it";
    }
  }
}

}  // namespace
