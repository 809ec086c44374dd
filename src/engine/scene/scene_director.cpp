/*
 * Opens scenes in the world and builds template instances into it. Immediate, deferred and
 * background loads all come together in Replace, which opens a scene, or in Refuse, which logs why
 * the open one stays. LoadScene only notes its request in pending_ and background reads queue in
 * reading_; EndFrame acts on both, the pending load first, so a background scene that is ready in
 * the same frame replaces it. Templates are read once and then built from the stored description.
 */
#include "engine/scene/scene_director.h"

#include <algorithm>
#include <filesystem>

#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_file.h"
#include "platform/log.h"
#include "platform/world.h"

namespace ark {
namespace {

// At most nine digits, because 999999999 fits a 32-bit int while ten digits may not, and std::stoi
// would throw. A longer run of digits is looked up as a scene name.
bool IsBuildIndexText(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "#2" for a scene asked for by build index.
std::string IndexLabel(int build_index) {
  return Concat("#", std::to_string(build_index));
}

}  // namespace

SceneDirector::SceneDirector(World& world, std::string content_dir)
    : world_(world), catalog_(std::move(content_dir)) {
  world_.SetSceneManager(this);
}

SceneDirector::~SceneDirector() {
  // Another manager may have been installed since, and that one must stay.
  if (&world_.scenes() == this) world_.SetSceneManager(nullptr);
}

SceneDirector& SceneDirector::Install(World& world, std::string content_dir) {
  return static_cast<SceneDirector&>(
      world.AddSystem(std::make_unique<SceneDirector>(world, std::move(content_dir))));
}

// --- Loading -----------------------------------------------------------------------------------

std::optional<SceneEntry> SceneDirector::Find(std::string_view name) {
  std::string why;
  auto entry = catalog_.ByName(name, why);
  if (!entry) Refuse(std::string(name), why);
  return entry;
}

std::optional<SceneEntry> SceneDirector::Find(int build_index) {
  std::string why;
  auto entry = catalog_.ByIndex(build_index, why);
  if (!entry) Refuse(IndexLabel(build_index), why);
  return entry;
}

void SceneDirector::LoadScene(std::string_view name) {
  // A later request in the same frame replaces an earlier one; a scene that is not found leaves
  // the earlier request standing.
  if (auto entry = Find(name)) pending_ = std::move(entry);
}

void SceneDirector::LoadScene(int build_index) {
  if (auto entry = Find(build_index)) pending_ = std::move(entry);
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(std::string_view name) {
  return StartReading(Find(name));
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadSceneAsync(int build_index) {
  return StartReading(Find(build_index));
}

std::shared_ptr<AsyncOperation> SceneDirector::StartReading(
    const std::optional<SceneEntry>& entry) {
  if (!entry) return SceneLoadOperation::Refused();
  // The queue shares ownership with the caller, so the load goes on even if the caller drops the
  // operation.
  reading_.push_back(std::make_shared<SceneLoadOperation>(*entry, catalog_.templatesDir()));
  return reading_.back();
}

bool SceneDirector::LoadNow(std::string_view name_or_index) {
  if (world_.inFrame()) return RefuseInFrame(std::string(name_or_index));
  const auto entry = IsBuildIndexText(name_or_index) ? Find(std::stoi(std::string(name_or_index)))
                                                     : Find(name_or_index);
  return entry && LoadEntry(*entry);
}

bool SceneDirector::LoadFile(const std::string& path) {
  const std::string name = std::filesystem::path(path).stem().string();
  if (world_.inFrame()) return RefuseInFrame(name);
  return LoadEntry({name, -1, path});
}

bool SceneDirector::LoadEntry(const SceneEntry& entry) {
  try {
    return Replace(entry, ReadSceneFile(entry.path, catalog_.templatesDir()));
  } catch (const SceneFileError& e) {
    return Refuse(entry.name, e.text());
  }
}

bool SceneDirector::Replace(const SceneEntry& entry, const SceneDescription& scene) {
  SceneBuilder builder(scene);
  std::string why;
  // Prepare has to succeed before ClearScene runs: a failure after it would leave the world with
  // no scene.
  if (!builder.Prepare(why)) return Refuse(entry.name, why);
  world_.ClearScene();
  builder.Build(world_);
  active_ = entry;
  last_error_.clear();
  Log::Info(Concat("Scene '", entry.name, "' is open (", std::to_string(scene.objects.size()),
                   " objects from ", entry.path, ")."));
  // Sent last, so that listeners find the new active scene and an empty lastError().
  world_.NotifySceneLoaded();
  return true;
}

bool SceneDirector::Refuse(const std::string& scene, const std::string& why) {
  last_error_ = "Scene '" + scene + "' is not loaded: " + why + "; " +
                (active_.name.empty() ? std::string("no scene is open yet")
                                      : "the open scene '" + active_.name + "' stays") +
                ".";
  Log::Error(last_error_);
  return false;
}

bool SceneDirector::RefuseInFrame(const std::string& scene) {
  return Refuse(scene,
                "an immediate load was asked for inside a frame (LoadScene defers it to "
                "the end of the frame)");
}

void SceneDirector::EndFrame() {
  if (pending_) {
    // The request is taken out before the load starts, so a LoadScene called by an Awake during
    // the load is kept for the next EndFrame instead of being wiped by the reset.
    const SceneEntry entry = std::move(*pending_);
    pending_.reset();
    LoadEntry(entry);
  }
  ActivateReadScenes();
}

// Background loads replace the scene in the order they were asked for; one that is still
// reading, or held back by allowSceneActivation, holds back those behind it.
void SceneDirector::ActivateReadScenes() {
  while (!reading_.empty()) {
    SceneLoadOperation& load = *reading_.front();
    if (!load.Collect(await_reads_)) return;
    // A failed read has no description and is not held back by allowSceneActivation: it is refused
    // at once and makes way for the next.
    if (load.description() && !load.allowSceneActivation) return;
    load.Finish(load.description() ? Replace(load.entry(), *load.description())
                                   : Refuse(load.entry().name, load.readError()));
    reading_.pop_front();
  }
}

// --- Objects -----------------------------------------------------------------------------------

std::string SceneDirector::SceneNameAt(int build_index) const {
  return catalog_.NameAt(build_index);
}

void SceneDirector::DontDestroyOnLoad(GameObject& object) {
  world_.SetSurvivesSceneLoad(object, true);
}

// The pointer stays valid while other templates are added, because an unordered_map does not move
// its elements. Spawn needs that: an Awake run by its Build may instantiate another template. A
// failed read is not stored, so the next call tries the file again.
const SceneDescription* SceneDirector::Template(std::string_view name) {
  const std::string key(name);
  if (const auto it = templates_.find(key); it != templates_.end()) return &it->second;
  try {
    return &templates_.emplace(key, ReadTemplateFile(name, catalog_.templatesDir())).first->second;
  } catch (const SceneFileError& e) {
    RefuseTemplate(key, e.text());
    return nullptr;
  }
}

void SceneDirector::RefuseTemplate(std::string_view name, const std::string& why) {
  last_error_ = "Template '" + std::string(name) + "' is not instantiated: " + why + ".";
  Log::Error(last_error_);
}

GameObject* SceneDirector::Spawn(std::string_view name, Transform* parent,
                                 const std::optional<RootPose>& pose) {
  const SceneDescription* scene = Template(name);
  if (!scene) return nullptr;
  SceneBuilder builder(*scene);
  std::string why;
  if (!builder.Prepare(why)) {
    RefuseTemplate(name, why);
    return nullptr;
  }
  // A template is read as one object, so there is one root to return. Success leaves lastError()
  // as it was.
  return builder.Build(world_, parent, pose).front();
}

GameObject* SceneDirector::Instantiate(std::string_view template_name, Transform* parent) {
  return Spawn(template_name, parent, std::nullopt);
}

GameObject* SceneDirector::Instantiate(std::string_view template_name, Vec3 position, Quat rotation,
                                       Transform* parent) {
  return Spawn(template_name, parent, RootPose{position, rotation});
}

}  // namespace ark
