/*
 * Feeds faulty scenes to a SceneDirector and checks that a refused load leaves the world as it was
 * and explains itself in lastError(). A row of kBadFiles becomes one run of the parameterised
 * test: its text is written to a Bad.json, loaded over the open scene 'Yard', and the single
 * logged error is searched for the row's fragments. The other tests cover names too long for the
 * file system and, with content folders generated by ScaledContent, the object limit and the stop
 * request. The stop request is not tied to a director, so whoever sets it must clear it again.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/scene_director.h"
#include "engine/scene/scene_file.h"
#include "platform/log.h"
#include "platform/world.h"
#include "scene_load_fixture.h"

namespace ark {
namespace {

// The label becomes both the test's name and its folder's name through Slug(), so two labels must
// still differ once their punctuation is replaced. A row whose fault lies inside a template has to
// set `file`, because the error then names the template's file and not Bad.json.
struct BadFile {
  const char* label;
  std::string text;
  std::vector<std::string> expected;  // fragments of the one error line
  const char* file = "/Bad.json";     // the file the error names
};

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
  std::string text = R"({"objects": [)";
  // An object adds two levels, its own braces and its children array. Depth 2 gives {"objects":
  // [{"name": "N", "children": [{"name": "N", "children": []}]}]}, and depth 20000 gives more than
  // 40000 levels against the limit of 256.
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// One object of `count` members whose last repeats the first.
std::string ManyKeys(int count) {
  std::string text =
      R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {)";
  // The trailing comma is right even after the last key, because the repeated k0 always follows:
  // count 2 gives "k0": 0, "k1": 0, "k0": 1. With 150000 keys, comparing each one with those
  // before it would take about 11 billion steps, so such a check would show up here as a very slow
  // test.
  for (int i = 0; i < count; ++i) text += "\"k" + std::to_string(i) + "\": 0, ";
  return text + R"("k0": 1}}]}]})";
}

const BadFile kBadFiles[] = {
    {"deep nesting of objects", NestedChildren(20000), {"nested deeper than 256 levels"}},
    {"deep array",
     R"({"objects": [{"name": "A", "position": )" + std::string(100000, '[') + "]}]}",
     {"nested deeper than 256 levels"}},
    {"many keys with one written twice", ManyKeys(150000), {"\"k0\" is written twice"}},
    {"template name too long for a file",
     R"({"objects": [{"template": ")" + std::string(300, 'T') + R"("}]})",
     {"does not exist"}},
    {"syntax",
     "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}",
     {"Bad.json: line 3, column 18: syntax error while parsing object key - unexpected ','"}},
    {"unknown component type",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
     {"object 'A/B'", "field 'components[0]'", "unknown component type 'Nope'"}},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"speeed": 1}}]}]})",
     {"object 'A'", "field 'SceneProbe.speeed'", "unknown field"}},
    {"unknown object key",
     R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
     {"object 'A'", "field 'positon'", "unknown key"}},
    {"wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": "many"}}]}]})",
     {"field 'SceneProbe.count'", "expected a whole number, got a string"}},
    {"fraction for a whole number",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"count": 1.5}}]}]})",
     {"field 'SceneProbe.count'", "expected a whole number"}},
    {"wrong kind in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"levels": [1, "x"]}}]}]})",
     {"field 'SceneProbe.levels[1]'", "expected a whole number"}},
    {"record of the wrong kind in a list",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"timetable": [{}, "North"]}}]}]})",
     {"object 'A'", "field 'SceneProbe.timetable[1]'",
      "expected a record {\"member\": value, ...}, got a string"}},
    {"unknown member of a record",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"timetable": [{"name": "N"}, {"minuts": 3}]}}]}]})",
     {"field 'SceneProbe.timetable[1]'",
      "the record has no member \"minuts\" (name, minutes, platforms)"}},
    {"member of a record of the wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"timetable": [{}, {}, {"platforms": [1, "two"]}]}}]}]})",
     {"field 'SceneProbe.timetable[2].platforms[1]'", "expected a whole number, got a string"}},
    {"member of a single record of the wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"first": {"minutes": "soon"}}}]}]})",
     {"field 'SceneProbe.first.minutes'", "expected a whole number, got a string"}},
    {"a list for a single record",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"first": []}}]}]})",
     {"field 'SceneProbe.first'", "expected a record"}},
    {"unknown enum name",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"mode": "Swim"}}]}]})",
     {"field 'SceneProbe.mode'", "\"Swim\" is not one of Idle, Drive, Fly"}},
    {"enum number out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"mode": 3}}]}]})",
     {"field 'SceneProbe.mode'", "outside 0..2"}},
    {"bad colour",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"tint": "#12345"}}]}]})",
     {"field 'SceneProbe.tint'", "#rrggbb"}},
    {"dangling id",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"buddy": "#nobody"}}]}]})",
     {"object 'A'", "field 'SceneProbe.buddy'", "'#nobody' names no object"}},
    {"dangling path",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"stops": ["A", "A/Nope"]}}]}]})",
     {"field 'SceneProbe.stops[1]'", "'A/Nope' names no object"}},
    {"component reference to an object without it",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"counter": "A"}}]}]})",
     {"object 'A'", "field 'SceneProbe.counter'", "'A' has no SceneCounter component"}},
    {"binding to a missing operation",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneCounter"}, {"type": "SceneProbe",
        "fields": {"action": {"target": "A", "op": "Fly"}}}]}]})",
     {"field 'SceneProbe.action'", "no component with operation 'Fly'"}},
    {"binding with a wrong argument",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneCounter"}, {"type": "SceneProbe",
        "fields": {"action": {"target": "A", "op": "SetLevelValue", "arg": "five"}}}]}]})",
     {"field 'SceneProbe.action'", "takes a whole number, but the binding gives a string"}},
    {"binding argument naming no object",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneCounter"}, {"type": "SceneProbe",
        "fields": {"action": {"target": "A", "op": "Point", "arg": "Nowhere"}}}]}]})",
     {"field 'SceneProbe.action'", "'Nowhere' names no object"}},
    {"unknown asset",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "fields": {"clip": "missing-horn"}}]}]})",
     {"object 'A'", "field 'SceneProbe.clip'", "no clip is named 'missing-horn'"}},
    {"missing template",
     R"({"objects": [{"name": "A", "children": [{"template": "NoSuch"}]}]})",
     {"object 'A/NoSuch'", "field 'template'", "the template 'NoSuch' does not exist"}},
    {"template cycle",
     R"({"objects": [{"template": "CycleA", "name": "Loop"}]})",
     {"object 'Loop/B/CycleA'", "field 'template'", "template cycle CycleA -> CycleB -> CycleA"},
     "templates/CycleB.json"},
    {"fault inside a template",
     R"({"objects": [{"template": "Leaky", "name": "Drip"}]})",
     {"object 'Drip'", "field 'SceneProbe.buddy'", "'#outside' names no object"},
     "templates/Leaky.json"},
    {"scene id unseen in a template",
     R"({"objects": [{"name": "Out", "id": "outside"}, {"template": "Leaky"}]})",
     {"'#outside' names no object"},
     "templates/Leaky.json"},
    {"override of a missing object",
     R"({"objects": [{"template": "Truck", "overrides": {"Hood": {"SceneCounter": {"value": 1}}}}]})",
     {"object 'Truck'", "field 'overrides.Hood'", "template 'Truck' has no object there"}},
    {"override of a missing component",
     R"({"objects": [{"template": "Truck", "overrides": {"Door": {"SceneProbe": {"count": 1}}}}]})",
     {"object 'Truck/Door'", "field 'SceneProbe'", "no component SceneProbe"}},
    {"override with a wrong kind",
     R"({"objects": [{"template": "Truck", "overrides": {"Door": {"SceneCounter": {"value": true}}}}]})",
     {"object 'Truck/Door'", "field 'SceneCounter.value'", "expected a whole number"}},
    {"non-finite position",
     R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
     {"object 'A'", "field 'position'", "the number 1e+300 is too large"}},
    {"non-finite rotation",
     R"({"objects": [{"name": "A", "rotation": [0, -1e300, 0]}]})",
     {"object 'A'", "field 'rotation'", "too large"}},
    {"number beyond any range",
     R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     {"Bad.json: line 1, column 45: number overflow parsing '1e999'"}},
    {"key written twice",
     R"({"objects": [{"name": "A", "name": "B"}]})",
     {"Bad.json: the key \"name\" is written twice in one object"}},
    {"zero scale",
     R"({"objects": [{"name": "A", "scale": [1, 0, 1]}]})",
     {"object 'A'", "field 'scale'", "above zero"}},
    {"negative scale",
     R"({"objects": [{"name": "A", "scale": [-1, 1, 1]}]})",
     {"object 'A'", "field 'scale'", "above zero"}},
    {"unknown layer",
     R"({"objects": [{"name": "A", "layer": "Lava"}]})",
     {"object 'A'", "field 'layer'", "no layer is named 'Lava'"}},
    {"duplicate id",
     R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
     {"object 'B'", "field 'id'", "declared twice"}},
    {"not a scene", R"(["A"])", {"a scene file is {\"objects\": [...]}"}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.label;
}

std::string Slug(const BadFile& bad) {
  std::string slug = bad.label;
  // gtest accepts only letters, digits and underscores in a parameter's name, so "wrong kind in a
  // list" becomes "wrong_kind_in_a_list". The cast matters because isalnum is undefined for a
  // negative char.
  for (char& c : slug)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return slug;
}

// SceneLoadTest already brings in ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class SceneRefusalTest : public SceneLoadTest, public ::testing::WithParamInterface<BadFile> {};

// Takes a snapshot of the open scene, loads the bad file, then checks the error first and the
// untouched scene second.
TEST_P(SceneRefusalTest, BadFileIsRefusedWholeWithOneErrorAndTheOpenSceneStays) {
  const BadFile& bad = GetParam();
  // A folder per case, so that cases may run side by side.
  const auto folder = std::filesystem::path(::testing::TempDir()) / ("scene_refusal_" + Slug(bad));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Bad.json").string();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile reads it.
  std::ofstream(path) << bad.text;
  const std::size_t roots = world.roots().size();
  // The pointer is kept, not just the name, so that the comparison after the load also catches a
  // scene that was torn down and rebuilt with an equal object.
  GameObject* controls = world.Find("Controls");

  LogCapture log;
  EXPECT_FALSE(director.LoadFile(path));
  std::vector<std::string> errors;
  // Only lines of level Error are counted, so a load may log at other levels without failing the
  // case.
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  // This has to be an ASSERT, since front() on an empty vector is undefined and the checks below
  // all use it.
  ASSERT_EQ(errors.size(), 1u) << bad.label;
  EXPECT_EQ(errors.front(), director.lastError());
  EXPECT_NE(errors.front().find("Scene 'Bad' is not loaded"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("the open scene 'Yard' stays"), std::string::npos)
      << errors.front();
  // The default "/Bad.json" matches the end of the full path together with the colon after it, so
  // the error must name the file itself and not merely mention the scene 'Bad'.
  EXPECT_NE(errors.front().find(std::string(bad.file) + ": "), std::string::npos) << errors.front();
  for (const std::string& fragment : bad.expected)
    EXPECT_NE(errors.front().find(fragment), std::string::npos)
        << bad.label << ": '" << fragment << "' not in: " << errors.front();

  EXPECT_EQ(world.roots().size(), roots);
  EXPECT_EQ(world.Find("Controls"), controls);
  EXPECT_EQ(director.activeSceneName(), "Yard");
  // A failed ASSERT above returns before this line and leaves the folder behind. The next run
  // copes with that, because create_directories accepts an existing folder and the stream
  // truncates the old file.
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneRefusalTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return Slug(info.param); });

// Linux file systems commonly allow 255 bytes in a file name, so looking up 300 fails with "name
// too long" and not with "not found". The throwing calls of std::filesystem turn that into an
// exception, while the director has to answer with an ordinary refusal through each of its three
// ways to load.
TEST_F(SceneLoadTest, ANameTooLongForAFileIsNoSuchScene) {
  const std::string name(300, 's');
  LogCapture log;
  EXPECT_FALSE(director.LoadNow(name));
  EXPECT_NE(director.lastError().find("there is no scene of that name"), std::string::npos)
      << director.lastError();
  const auto operation = director.LoadSceneAsync(name);
  // The operation must be finished and failed as soon as it is returned, without a frame having
  // passed.
  EXPECT_TRUE(operation->isDone() && operation->failed());
  EXPECT_FALSE(director.LoadFile("/tmp/" + std::string(300, 'f') + ".json"));
  EXPECT_EQ(director.activeSceneName(), "Yard");
}

// A content folder of its own, with `levels` templates T0..T{levels-1} where each holds
// `fan_out` instances of the next: fan_out^levels objects from a few hundred bytes.
class ScaledContent {
 public:
  // Writes a build order with the one scene Big, which holds T0, and then the chain of templates.
  // Fully expanded, the scene has 1 + fan_out + fan_out^2 + ... objects with one term per level,
  // so 4 levels of 10 give 1 + 10 + 100 + 1000 = 1111.
  ScaledContent(int levels, int fan_out) {
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    std::ofstream(root_ / "build.json") << R"({"scenes": ["Big"]})";
    std::ofstream(root_ / "scenes" / "Big.json") << R"({"objects": [{"template": "T0"}]})";
    for (int level = 0; level < levels; ++level) {
      std::string children;
      // The test on level + 1 leaves the last template without children. Otherwise it would name a
      // template that is never written, and the load would fail for that reason instead of the one
      // under test.
      for (int i = 0; level + 1 < levels && i < fan_out; ++i)
        children +=
            std::string(i ? ", " : "") + R"({"template": "T)" + std::to_string(level + 1) + "\"}";
      std::ofstream(root_ / "templates" / ("T" + std::to_string(level) + ".json"))
          << R"({"name": "N", "children": [)" << children << "]}";
    }
  }
  ~ScaledContent() { std::filesystem::remove_all(root_); }
  std::string dir() const { return root_.string(); }

 private:
  // The process id keeps test programs running side by side apart. Two objects within one process
  // would share the folder, and the first to be destroyed would delete it for both, so only one
  // may exist at a time.
  std::filesystem::path root_ = std::filesystem::path(::testing::TempDir()) /
                                ("scaled_content_" + std::to_string(::getpid()));
};

TEST(SceneLimits, TemplatesThatMultiplyBeyondTheObjectLimitAreRefused) {
  // Seven levels expand to 1111111 objects, well above the limit of 200000. The content is
  // declared before the world so that its folder outlives the world and the director working on
  // it.
  ScaledContent content(7, 10);  // a million objects
  World world;
  SceneDirector& director = SceneDirector::Install(world, content.dir());
  LogCapture log;
  EXPECT_FALSE(director.LoadNow("Big"));
  EXPECT_NE(director.lastError().find("more than 200000 objects"), std::string::npos)
      << director.lastError();
  // No root may remain, so objects counted before the limit was reached must not end up in the
  // world.
  EXPECT_TRUE(world.roots().empty());
}

TEST(SceneLimits, AStopRequestEndsALongRead) {
  ScaledContent content(4, 10);  // 1111 objects
  World world;
  SceneDirector& director = SceneDirector::Install(world, content.dir());
  // The request answers true whenever it is asked, so the load ends at the first check.
  SetSceneReadStopRequest([] { return true; });
  LogCapture log;
  const bool loaded = director.LoadNow("Big");
  // Cleared before anything is checked, because the request would otherwise also stop the second
  // load below and loads in later tests.
  SetSceneReadStopRequest(nullptr);
  EXPECT_FALSE(loaded);
  EXPECT_NE(director.lastError().find("the load was stopped"), std::string::npos)
      << director.lastError();
  // The same content now loads, which shows that the refusal came from the stop request alone and
  // left nothing behind that blocks a new attempt.
  EXPECT_TRUE(director.LoadNow("Big")) << director.lastError();
}

}  // namespace
}  // namespace ark
