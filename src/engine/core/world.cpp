/*
 * Owns the game objects of a world, runs their components' hooks and answers searches for them.
 * Objects live in numbered slots, and an id pairs the slot with a generation so that stale ids
 * resolve to null. Activation changes pass through RefreshComponent(), which calls the hooks and
 * keeps the per-phase lists that Step() runs through. Destroy() only queues; removal happens near
 * the end of Step(), after rendering. Hooks can change nearly anything here, so loops around them
 * work on handles, copies or fixed counts, and lists get gaps that are closed when the frame ends.
 */
#include "platform/world.h"

#include <algorithm>

#include "engine/core/scheduler.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace ark {

namespace {
// The fixed-step accumulator sums float frame times: a frame of exactly one fixed step may leave
// it this much short, and that step still runs in this frame. [Units: s]
constexpr double kFixedStepSlack = 1e-7;
// A delayed destruction falls due once scaled time is within this much of its due time, so a
// delay that is a whole number of frames ends on that frame. [Units: s]
constexpr double kDestroyDueTolerance = 1e-9;
// OnDestroy hooks may destroy more; removal repeats until nothing is due, at most this many
// passes a frame, so hooks that keep destroying each other cannot stall the frame. The rest
// waits for the next frame. [Units: passes]
constexpr int kDestroyPasses = 8;
}  // namespace

Object* ResolveObject(World* world, ObjectId id) {
  return world->Resolve(id);
}

World::World() : scheduler_(std::make_unique<Scheduler>(time_)) {
  slots_.emplace_back();  // index 0 is never issued
}

World::~World() {
  // Tear down children before parents; hooks still run so components can release what they hold.
  while (!roots_.empty()) DestroyImmediate(*roots_.back());
  systems_.clear();
}

void World::Register(Object& object) {
  std::uint32_t index;
  if (!free_slots_.empty()) {
    index = free_slots_.back();
    free_slots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  // Raising the generation on reuse makes old ids fail: if the slot's last object had generation
  // 3, the new one gets 4, and an id with 3 no longer matches in Resolve().
  ++slot.generation;
  slot.object = &object;
  object.world_ = this;
  object.id_ = {index, slot.generation};
}

void World::Unregister(Object& object) {
  Slot& slot = slots_[object.id_.index];
  // The generation stays as it is; until the slot is reused, the null pointer makes old ids
  // resolve to null.
  slot.object = nullptr;
  free_slots_.push_back(object.id_.index);
}

Object* World::Resolve(ObjectId id) const {
  if (id.index == 0 || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>();
  GameObject& object = *owned;
  Register(object);
  // Ownership goes into the slot after Register(), which picks the slot and may grow slots_ to
  // make it.
  slots_[object.id().index].owned = std::move(owned);
  object.SetName(std::move(name));
  AddToTag(object);
  if (parent) {
    // Linked directly instead of through SetParent(): the new object has no pose to keep and no
    // entry in roots_ to remove.
    object.transform().parent_ = parent;
    parent->children_.push_back(&object.transform());
  } else {
    roots_.push_back(&object);
  }
  return object;
}

void World::OnParentChanged(GameObject& object, Transform* old_parent) {
  ++components_version_;
  const bool is_root = object.transform().parent() == nullptr;
  // roots_ holds exactly the objects without a parent, so it changes only when an object gains its
  // first parent or loses its last. A move between two parents leaves it alone, and an object that
  // becomes a root goes to the end.
  if (old_parent == nullptr && !is_root) std::erase(roots_, &object);
  if (old_parent != nullptr && is_root) roots_.push_back(&object);
  // The new ancestors may be switched on or off differently from the old ones.
  RefreshActivation(object);
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> live;
  live.reserve(roots_.size());
  // An object stays in roots_ while its teardown runs, so hooks that ask for the roots in that
  // time must not be given it.
  for (GameObject* root : roots_)
    if (!root->destroyed_) live.push_back(root);
  return live;
}

// --- Lifecycle -------------------------------------------------------------------------------

void World::HoldLifecycle() {
  ++lifecycle_holds_;
}

void World::ReleaseLifecycle() {
  // Holds nest, and the outermost release does the work. A release without a hold does nothing.
  if (lifecycle_holds_ == 0 || --lifecycle_holds_ > 0) return;
  std::vector<Handle<Component>> held;
  // Swapped out first, because hooks run below may start another hold and add to held_components_.
  held.swap(held_components_);
  // All flags are cleared before the first hook runs. Otherwise an Awake that switches another
  // object on would find its components still held, and RefreshComponent() would skip them.
  for (auto& handle : held)
    if (Component* c = handle.get()) c->held_ = false;
  for (auto& handle : held)
    if (Component* c = handle.get()) RefreshComponent(*c);
}

void World::OnComponentAttached(Component& component) {
  // Registered and listed by class before any hook runs, so that handles to the component resolve
  // and it is already counted during its own Awake.
  Register(component);
  AddToClass(component);
  if (lifecycle_holds_ > 0) {
    component.held_ = true;
    held_components_.emplace_back(component);
    return;
  }
  RefreshComponent(component);
}

void World::RefreshActivation(GameObject& object) {
  ++components_version_;
  // Handles instead of pointers: a hook may destroy a later component, whose handle then gives
  // null. The children below are treated the same way.
  std::vector<Handle<Component>> components;
  for (const auto& c : object.components_) components.emplace_back(c.get());
  for (auto& handle : components)
    if (Component* c = handle.get()) RefreshComponent(*c);
  std::vector<Handle<GameObject>> children;
  for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
  for (auto& child : children)
    if (GameObject* c = child.get()) RefreshActivation(*c);
}

void World::RefreshComponent(Component& c) {
  if (c.held_ || c.destroyed_) return;
  const bool active = c.owner_->activeInHierarchy();
  // Scheduled work stops when the object is inactive. Disabling just the component on an active
  // object does not stop it here.
  if (!active) scheduler_->StopAll(c);
  if (active && !c.awoken_) {
    // Set before the call, so a refresh started from inside Awake cannot run Awake a second time.
    // Awake depends on the object being active, not on enabled_.
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed the component or switched its object off, and then OnEnable must
    // not follow.
    if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
  }
  const bool should_live = active && c.enabled_;
  if (should_live && !c.live_) {
    // live_ changes before the hook is called. If OnEnable disables the component, the nested
    // refresh sees it live and runs OnDisable, so the two stay paired.
    SetLive(c, true);
    c.OnEnable();
  } else if (!should_live && c.live_) {
    SetLive(c, false);
    c.OnDisable();
  }
}

void World::SetLive(Component& c, bool live) {
  c.live_ = live;
  ++components_version_;
  GappedList& class_live = classes_[c.class_->index()].live;
  const std::uint8_t hooks = c.class_->hooks();
  if (live) {
    class_live.Add(c, &Component::class_live_index_);
    // A component that has started once is not listed again, so enabling it a second time does not
    // repeat Start.
    if (!c.started_) unstarted_.Add(c, &Component::unstarted_index_);
    if (hooks & kFixedUpdateHook) fixed_.Add(c, &Component::fixed_index_);
    if (hooks & kUpdateHook) update_.Add(c, &Component::update_index_);
    if (hooks & kLateUpdateHook) late_.Add(c, &Component::late_index_);
  } else {
    // Removal is tried on all lists without looking at the hooks; Remove() ignores a list the
    // component is not on.
    class_live.Remove(c, &Component::class_live_index_);
    unstarted_.Remove(c, &Component::unstarted_index_);
    fixed_.Remove(c, &Component::fixed_index_);
    update_.Remove(c, &Component::update_index_);
    late_.Remove(c, &Component::late_index_);
  }
}

void World::GappedList::Add(Component& c, std::size_t Component::*index) {
  // The component stores its own position, which lets Remove() find it without a search. It must
  // not be on the list already, or the older entry could no longer be removed.
  c.*index = items.size();
  items.push_back(&c);
}

void World::GappedList::Remove(Component& c, std::size_t Component::*index) {
  if (c.*index == Component::kNotListed) return;
  // Leaves a null instead of shifting the rest, so a loop over this list neither skips nor repeats
  // an entry.
  items[c.*index] = nullptr;
  c.*index = Component::kNotListed;
  gaps = true;
}

void World::GappedList::Close(std::size_t Component::*index) {
  if (!gaps) return;
  // Closes the gaps while keeping the order, then renumbers: {a, null, c} becomes {a, c} and the
  // index of c goes from 2 to 1. It must not run while a loop is using positions in the list.
  std::erase(items, nullptr);
  for (std::size_t i = 0; i < items.size(); ++i) items[i]->*index = i;
  gaps = false;
}

void World::CloseGaps() {
  unstarted_.Close(&Component::unstarted_index_);
  fixed_.Close(&Component::fixed_index_);
  update_.Close(&Component::update_index_);
  late_.Close(&Component::late_index_);
  for (ClassLists& lists : classes_) lists.live.Close(&Component::class_live_index_);
}

// --- Components by class ---------------------------------------------------------------------

void World::AddToClass(Component& c) {
  ++components_version_;
  // The serial keeps the order of attachment, which `attached` loses when RemoveFromClass() moves
  // entries.
  c.serial_ = next_serial_++;
  const std::size_t index = c.class_->index();
  if (classes_.size() <= index) classes_.resize(index + 1);
  ClassLists& lists = classes_[index];
  // The first component of a class records the type and enters the class in present_ once. The
  // entry remains when the last instance goes.
  if (!lists.type) {
    lists.type = c.class_;
    present_.push_back(index);
  }
  c.class_index_ = lists.attached.size();
  lists.attached.push_back(&c);
}

void World::RemoveFromClass(Component& c) {
  ++components_version_;
  std::vector<Component*>& attached = classes_[c.class_->index()].attached;
  // Fills the hole with the last entry instead of shifting: taking b out of {a, b, c} leaves {a,
  // c} with c at index 1. If c is itself the last entry, it is written over itself and then
  // popped.
  Component* last = attached.back();
  attached[c.class_index_] = last;
  last->class_index_ = c.class_index_;
  attached.pop_back();
}

// Answers from a cache per key. `scanned` remembers how far present_ was read, so a call looks at
// classes added since the last one and at those still unresolved. The returned list is the cache
// itself and can grow in later calls.
const std::vector<std::size_t>& World::ClassesOf(std::size_t key) const {
  if (key_classes_.size() <= key) key_classes_.resize(key + 1);
  KeyClasses& entry = key_classes_[key];
  // A class is asked once, through any of its instances; one with none here waits for one.
  auto resolved = [&](std::size_t index) {
    const ClassLists& lists = classes_[index];
    const Component* sample = lists.attached.empty() ? nullptr : lists.attached.front();
    // True means the question is settled, not that the class matches. With no instance to ask and
    // no answer known to the type, the class stays in `unresolved` and is tried again on the next
    // call.
    if (!sample && !lists.type->Knows(key)) return false;
    if (lists.type->IsKey(key, sample)) entry.classes.push_back(index);
    return true;
  };
  for (; entry.scanned < present_.size(); ++entry.scanned)
    if (!resolved(present_[entry.scanned])) entry.unresolved.push_back(present_[entry.scanned]);
  if (!entry.unresolved.empty()) std::erase_if(entry.unresolved, resolved);
  return entry.classes;
}

void World::SortByAttachOrder(std::vector<Component*>& components) {
  std::sort(components.begin(), components.end(),
            [](const Component* a, const Component* b) { return a->serial_ < b->serial_; });
}

// --- The frame -------------------------------------------------------------------------------

template <class F>
void World::ForEachSystem(F&& call) {
  // By index: a system may be added while the others take their turn (a collider going live
  // in a scene load adds physics); it joins from its own next turn.
  for (std::size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
}

void World::Step(float unscaled_dt) {
  in_frame_ = true;
  time_.unscaled_delta_ = unscaled_dt;
  // Scaled time drives the delays given to Destroy() as well: a frame of 0.02 s at scale 0.5
  // advances them by 0.01 s, and at scale 0 they stand still.
  time_.delta_time_ = unscaled_dt * time_.time_scale_;
  time_.unscaled_time_ += unscaled_dt;
  time_.time_ += time_.delta_time_;
  ++time_.frame_count_;

  // The order is part of the contract with components: fixed steps, Start and Update, the
  // scheduler, LateUpdate, then rendering. An object destroyed during these phases is still drawn,
  // since removal comes after Render().
  RunFixedSteps();
  UpdateComponents();
  scheduler_->Run();
  LateUpdateComponents();
  ForEachSystem([&](WorldSystem& system) { system.Render(); });
  RemoveDestroyed();
  input_.EndFrame();
  ForEachSystem([&](WorldSystem& system) { system.EndFrame(); });
  // Safe to renumber here because the component loops of the frame have finished.
  CloseGaps();
  in_frame_ = false;
}

void World::RunFixedSteps() {
  const float fixed = time_.fixed_delta_time_;
  // The cap bounds the steps in one frame. With a fixed step of 0.02 and a maximum of 0.1, a frame
  // of 0.5 s adds 0.1 and runs five steps, not 25. What is left over carries on: a frame of 0.05 s
  // runs two steps and keeps 0.01.
  time_.fixed_accumulator_ += std::min(time_.delta_time_, time_.maximum_delta_time_);
  const float frame_delta = time_.delta_time_;
  time_.delta_time_ = fixed;  // inside fixed steps the frame time is the fixed step
  while (time_.fixed_accumulator_ >= fixed - kFixedStepSlack) {
    time_.fixed_accumulator_ -= fixed;
    time_.fixed_time_ += fixed;
    FixedUpdateComponents();
    ForEachSystem([&](WorldSystem& system) { system.FixedStep(fixed); });
    ForEachSystem([&](WorldSystem& system) { system.AfterFixedStep(); });
  }
  // Restored so that Update and later phases see the frame's own duration again.
  time_.delta_time_ = frame_delta;
}

void World::FixedUpdateComponents() {
  // The count is taken once, so components added by a hook are not reached in this pass. The
  // started_ test holds FixedUpdate back until Start has run, which UpdateComponents() does later
  // in the frame.
  const std::size_t count = fixed_.items.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = fixed_.items[i]; c && c->started_) c->FixedUpdate();
}

void World::UpdateComponents() {
  // Indices, not iterators: components that go live during the loop are appended and wait
  // for the next frame; components that stop being live leave a gap that is skipped.
  const std::size_t unstarted = unstarted_.items.size();
  for (std::size_t i = 0; i < unstarted; ++i) {
    Component* c = unstarted_.items[i];
    if (!c) continue;
    // Taken off the list and marked before Start runs, so a Start that disables and enables its
    // own component does not queue it again.
    unstarted_.Remove(*c, &Component::unstarted_index_);
    c->started_ = true;
    c->Start();
  }
  // Counted after the Start calls, so a component started above gets its first Update in the same
  // frame. One that went live during those calls may be counted too, but started_ is still false
  // and it is skipped.
  const std::size_t count = update_.items.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = update_.items[i]; c && c->started_) c->Update();
}

void World::LateUpdateComponents() {
  // A component that went live during this frame's Update is already listed here; started_ keeps
  // it out until its Start has run.
  const std::size_t count = late_.items.size();
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = late_.items[i]; c && c->started_) c->LateUpdate();
}

// --- Destruction -----------------------------------------------------------------------------

void World::Destroy(Object& target, float delay) {
  // A due time of 0 has already passed, so a target with no delay, or a negative one, goes at the
  // next removal. The id is stored instead of a pointer, so a target that disappears earlier does
  // no harm.
  const double due = delay > 0 ? time_.time_ + delay : 0;
  pending_destroy_.push_back({target.id(), due});
}

bool World::IsDestroyPending(const Object& target) const {
  return std::any_of(pending_destroy_.begin(), pending_destroy_.end(),
                     [&](const PendingDestroy& p) { return p.id == target.id(); });
}

void World::RemoveDestroyed() {
  // Destroying runs OnDestroy hooks, which may ask for more destruction: loop until settled.
  for (int pass = 0; pass < kDestroyPasses; ++pass) {
    // The due entries are taken out before any hook runs, since hooks add to pending_destroy_. If
    // A's OnDestroy destroys B, B is picked up by the second pass. A target queued twice resolves
    // to null the second time.
    std::vector<ObjectId> due;
    std::erase_if(pending_destroy_, [&](const PendingDestroy& p) {
      const bool is_due = p.due_time <= time_.time_ + kDestroyDueTolerance;
      if (is_due) due.push_back(p.id);
      return is_due;
    });
    if (due.empty()) return;
    for (ObjectId id : due)
      if (Object* target = Resolve(id)) DestroyNow(*target);
  }
}

void World::DestroyNow(Object& target) {
  // Game objects are the ones their slot owns.
  if (GameObject* object = slots_[target.id().index].owned.get(); object == &target) {
    DestroyImmediate(*object);
    return;
  }
  auto& component = static_cast<Component&>(target);
  GameObject& owner = component.gameObject();
  // Hooks run while the component is still in its owner's list; it is dropped from there
  // afterwards.
  TeardownComponent(component);
  std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

void World::DestroyImmediate(GameObject& object) {
  // Ends the recursion when a hook asks to destroy an object that is already being torn down.
  if (object.destroyed_) return;
  Transform* parent = object.transform().parent();
  TeardownObject(object);
  if (parent) {
    std::erase(parent->children_, &object.transform());
  } else {
    std::erase(roots_, &object);
  }
  object.transform().parent_ = nullptr;
  RemoveFromTag(object);
  // Moved into a local so that the object outlives Unregister(), which still reads its id. It is
  // freed when this function returns, with its slot already empty.
  std::unique_ptr<GameObject> owned = std::move(slots_[object.id().index].owned);
  Unregister(object);
}

void World::TeardownObject(GameObject& object) {
  // Marked first, so that roots() and the depth-first walk leave the object out while its hooks
  // run. Its own components are torn down before those of its children.
  object.destroyed_ = true;
  for (auto& component : object.components_) TeardownComponent(*component);
  // Children go first in reverse order; each is unlinked and freed with its slot.
  while (!object.transform().children_.empty()) {
    GameObject& child = object.transform().children_.back()->gameObject();
    // DestroyImmediate() erases the child from children_, which is what brings this loop to an
    // end.
    DestroyImmediate(child);
  }
}

// The order matters: OnDisable comes first if the component was live, then it leaves the class
// lists and its scheduled work is cancelled, then OnDestroy runs. OnDestroy is left out if Awake
// never ran. Unregister() comes last, so handles still resolve inside the hooks.
void World::TeardownComponent(Component& c) {
  if (c.destroyed_) return;
  if (c.live_) {
    SetLive(c, false);
    c.OnDisable();
  }
  c.destroyed_ = true;
  RemoveFromClass(c);
  scheduler_->StopAll(c);
  scheduler_->CancelInvoke(c);
  if (c.awoken_) c.OnDestroy();
  Unregister(c);
}

// --- Finding ---------------------------------------------------------------------------------

template <class F>
void World::VisitDepthFirst(bool include_inactive, F&& visit) const {
  // In file order: roots as created, each object before its children. `visit` returns false
  // to stop. A switched-off object hides its subtree unless inactive ones are asked for.
  std::vector<Transform*> stack;
  // Pushed in reverse because the stack hands out the last entry first.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&(*it)->transform());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& object = t->gameObject();
    // Testing the object's own switch is enough, as its ancestors were tested on the way down.
    // Skipping it also leaves out its subtree, whose children are pushed further below.
    if (object.destroyed_ || (!include_inactive && !object.activeSelf())) continue;
    if (!visit(object)) return;
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
  }
}

GameObject* World::FindIn(std::string_view name_or_path, bool include_inactive) const {
  const auto slash = name_or_path.find('/');
  // A path starts at a root: "A/B/C" looks for a root named A and then for "B/C" below it. If the
  // match under one root is inactive, the next root of that name is tried. A plain name matches at
  // any depth, the first in walk order.
  if (slash != std::string_view::npos) {
    const std::string_view root_name = name_or_path.substr(0, slash);
    for (GameObject* root : roots())
      if (root->name() == root_name && (include_inactive || root->activeInHierarchy()))
        if (Transform* t = root->transform().Find(name_or_path.substr(slash + 1)))
          if (include_inactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
  }
  GameObject* found = nullptr;
  VisitDepthFirst(include_inactive, [&](GameObject& object) {
    if (object.name() == name_or_path) found = &object;
    return found == nullptr;
  });
  return found;
}

GameObject* World::Find(std::string_view name_or_path) const {
  return FindIn(name_or_path, false);
}

GameObject* World::FindIncludingInactive(std::string_view name_or_path) const {
  return FindIn(name_or_path, true);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

namespace {

// Where an object comes in a depth-first walk: its root's place, then each sibling index down.
std::vector<std::size_t> WalkPlace(const GameObject& object,
                                   const std::vector<GameObject*>& roots) {
  std::vector<std::size_t> place;
  const Transform* t = &object.transform();
  // The place is collected from the object upwards and then reversed. The third child of the
  // second root gets {1, 2}, which sorts after its parent's {1} and before the next root's {2}.
  for (; t->parent(); t = t->parent())
    place.push_back(static_cast<std::size_t>(t->GetSiblingIndex()));
  place.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), &t->gameObject()) -
                                           roots.begin()));
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  const auto bucket = tagged_.find(tag);
  if (bucket == tagged_.end()) return found;
  for (GameObject* object : bucket->second)
    if (object->activeInHierarchy()) found.push_back(object);
  // The bucket's own order means nothing, since RemoveFromTag() moves entries. Fewer than two
  // results need no sorting.
  if (found.size() < 2) return found;
  // In scene order, as a walk would meet them.
  std::vector<std::pair<std::vector<std::size_t>, GameObject*>> placed;
  for (GameObject* object : found) placed.emplace_back(WalkPlace(*object, roots_), object);
  // Places are unique, so the pointers in the pairs do not decide the order.
  std::sort(placed.begin(), placed.end());
  for (std::size_t i = 0; i < placed.size(); ++i) found[i] = placed[i].second;
  return found;
}

void World::Retag(GameObject& object, std::string tag) {
  // Has to come before the tag changes, because the old tag is what finds the bucket.
  RemoveFromTag(object);
  object.tag_ = std::move(tag);
  AddToTag(object);
}

void World::AddToTag(GameObject& object) {
  ++components_version_;
  std::vector<GameObject*>& bucket = tagged_[object.tag_];
  object.tag_index_ = bucket.size();
  bucket.push_back(&object);
}

void World::RemoveFromTag(GameObject& object) {
  ++components_version_;
  // The object must be in its tag's bucket. The last entry fills the hole, as in
  // RemoveFromClass().
  std::vector<GameObject*>& bucket = tagged_.find(object.tag_)->second;
  GameObject* last = bucket.back();
  bucket[object.tag_index_] = last;
  last->tag_index_ = object.tag_index_;
  bucket.pop_back();
}

// --- Services and scenes ---------------------------------------------------------------------

namespace {

// Stands in until the host installs the scene manager, so a bare world (in tests) says what is
// missing instead of crashing.
class MissingSceneManager : public SceneManager {
 public:
  void LoadScene(std::string_view name) override { Missing("load scene " + std::string(name)); }
  void LoadScene(int index) override { Missing("load scene " + std::to_string(index)); }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) override {
    LoadScene(name);
    return nullptr;
  }
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index) override {
    LoadScene(index);
    return nullptr;
  }
  int activeSceneBuildIndex() const override { return -1; }
  std::string activeSceneName() const override { return {}; }
  std::string SceneNameAt(int) const override { return {}; }
  // Works without a scene manager, since the flag is kept on the object itself.
  void DontDestroyOnLoad(GameObject& object) override {
    object.world().SetSurvivesSceneLoad(object, true);
  }
  GameObject* Instantiate(std::string_view name, Transform*) override {
    Missing("instantiate template " + std::string(name));
    return nullptr;
  }
  GameObject* Instantiate(std::string_view name, Vec3, Quat, Transform*) override {
    Missing("instantiate template " + std::string(name));
    return nullptr;
  }

 private:
  static void Missing(const std::string& what) {
    Log::Error("No scene manager is installed in this world; cannot " + what + ".");
  }
};

}  // namespace

SceneManager& World::scenes() {
  static MissingSceneManager missing;
  return scenes_ ? *scenes_ : missing;
}

WorldSystem& World::AddSystem(std::unique_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
  // The reference stays valid when systems_ grows, because the vector holds pointers to the
  // systems.
  return *systems_.back();
}

void World::SetSurvivesSceneLoad(GameObject& object, bool survives) {
  // The flag is kept on the root, where ClearScene() looks, so marking a child keeps its whole
  // tree.
  object.transform().root().gameObject().survives_scene_load_ = survives;
}

void World::NotifySceneLoaded() {
  ForEachSystem([&](WorldSystem& system) { system.SceneLoaded(); });
}

void World::ClearScene() {
  // Collected first because DestroyImmediate() edits roots_. Destruction then runs from the last
  // root back to the first.
  std::vector<GameObject*> doomed;
  for (GameObject* root : roots_)
    if (!root->survives_scene_load_) doomed.push_back(root);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) DestroyImmediate(**it);
  // Drops requests whose target has just gone; delayed ones for surviving objects stay queued.
  std::erase_if(pending_destroy_, [&](const PendingDestroy& p) { return !Resolve(p.id); });
}

}  // namespace ark
