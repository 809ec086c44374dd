// Low-poly models built from primitives. Animals and vehicles face +Z with their feet or wheels
// on y = 0; tinted parts take the renderer's colour, shaded ones a darker share of it.

#include <functional>
#include <map>
#include <string>

#include "engine/render/render_mesh.h"

namespace ark {
namespace {

// Alpha 1 keeps the material tint, so a shaded part comes out at 78% of the tinted colour; the
// constants below go through Fixed and ignore the material.
constexpr Color kShade{0.78f, 0.78f, 0.78f, 1};
constexpr Color kEye = Fixed(0.05f, 0.05f, 0.06f);
constexpr Color kDark = Fixed(0.16f, 0.16f, 0.18f);
constexpr Color kTyre = Fixed(0.12f, 0.12f, 0.13f);
constexpr Color kGlass = Fixed(0.55f, 0.78f, 0.92f);
constexpr Color kLamp = Fixed(1.0f, 0.95f, 0.7f);
constexpr Color kChrome = Fixed(0.72f, 0.74f, 0.78f);

// Round with a hub up close, a block from afar.
void Wheel(MeshBuilder& b, Vec3 at, float diameter, float thickness) {
  // Both versions go into the same builder, and the LOD set here decides which of them each
  // following part joins.
  b.SetLod(Lod::NearOnly);
  // Cylinder runs along Y, so the 90 degree roll around Z lays it along X as an axle. Scaling
  // happens before the turn, which is why the thickness sits in the Y slot.
  b.Cylinder(Place(at, {diameter, thickness, diameter}, {0, 0, 90}), kTyre, 8);
  // The hub is 5% longer than the tyre so that its end caps stand clear of the tyre's: at
  // thickness 0.4 it is 0.42 long and shows 0.01 on each side.
  b.Cylinder(Place(at, {diameter * 0.5f, thickness * 1.05f, diameter * 0.5f}, {0, 0, 90}), kChrome,
             6);
  b.SetLod(Lod::FarOnly);
  // A box needs no turn, so here the thickness goes straight into X.
  b.Box(Place(at, {thickness, diameter * 0.85f, diameter * 0.85f}), kTyre);
  // The LOD stays set in the builder between calls. Without this reset, parts that the caller adds
  // next would be missing from the near version.
  b.SetLod(Lod::Both);
}

void Lamps(MeshBuilder& b, float x, float y, float z) {
  b.SetLod(Lod::NearOnly);
  for (float s : {-1.0f, 1.0f}) b.Box(Place({s * x, y, z}, {0.3f, 0.18f, 0.06f}), kLamp);
  b.SetLod(Lod::Both);
}

// A sphere with fewer facets from afar.
void Ball(MeshBuilder& b, const Mat4& place, Color color, int segments, int rings) {
  // A full sphere takes 2 * segments * (rings - 1) triangles, so a 12 by 7 ball costs 144 up close
  // and the fixed 6 by 4 one 36 from afar.
  b.SetLod(Lod::NearOnly);
  b.Sphere(place, color, segments, rings);
  b.SetLod(Lod::FarOnly);
  b.Sphere(place, color, 6, 4);
  b.SetLod(Lod::Both);
}

struct Quadruped {
  Vec3 body;        // size
  float legLength;  // from the ground to the body's underside
  float legWidth;
  Vec3 head;   // size
  float neck;  // how far the head rises above the body's top
};

// The sideways inset is half a leg, which puts the leg's outer face flush with the body's side.
// Lengthwise it is 0.7 of a leg, so the legs stand slightly in from the ends: for the dog z is
// 0.45 - 0.091 = 0.359, and the leg ends 0.026 short of the body.
void Legs(MeshBuilder& b, const Quadruped& q, Color color) {
  const float x = q.body.x * 0.5f - q.legWidth * 0.5f, z = q.body.z * 0.5f - q.legWidth * 0.7f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.Box(Place({sx * x, q.legLength * 0.5f, sz * z}, {q.legWidth, q.legLength, q.legWidth}),
            color);
}

// Body, legs, head with eyes and ears; returns the head's centre.
Vec3 Animal(MeshBuilder& b, const Quadruped& q, Color legs) {
  const float body_y = q.legLength + q.body.y * 0.5f;
  b.Box(Place({0, body_y, 0}, q.body), kTinted);
  Legs(b, q, legs);
  // The head's centre, not its underside, sits `neck` above the body's top, and the head reaches
  // back into the body so that no gap shows. For the dog the body's top is 0.8, the head's centre
  // 0.9 and its underside 0.72.
  const Vec3 head{0, body_y + q.body.y * 0.5f + q.neck, q.body.z * 0.5f + q.head.z * 0.3f};
  b.Box(Place(head, q.head), kTinted);
  b.SetLod(Lod::NearOnly);
  for (float s : {-1.0f, 1.0f}) {
    // Eyes are centred on the head's front face, so half of each cube stands out of it.
    b.Box(Place(head + Vec3{s * q.head.x * 0.28f, q.head.y * 0.15f, q.head.z * 0.5f},
                Vec3(q.head.x * 0.12f)),
          kEye);
    b.Box(Place(head + Vec3{s * q.head.x * 0.45f, q.head.y * 0.55f, -q.head.z * 0.1f},
                {q.head.x * 0.25f, q.head.y * 0.3f, q.head.z * 0.15f}),
          kShade);
  }
  b.SetLod(Lod::Both);
  return head;
}

void Dog(MeshBuilder& b) {
  const Quadruped q{{0.42f, 0.42f, 0.9f}, 0.38f, 0.13f, {0.38f, 0.36f, 0.38f}, 0.1f};
  // Snout and nose are offsets from the returned head centre and follow changes to q; the last box
  // has fixed coordinates and does not.
  const Vec3 head = Animal(b, q, kShade);
  b.Box(Place(head + Vec3{0, -0.08f, 0.25f}, {0.2f, 0.16f, 0.22f}), kShade);
  b.Box(Place(head + Vec3{0, -0.02f, 0.37f}, {0.08f, 0.07f, 0.05f}), kEye);
  b.Box(Place({0, 0.95f, -0.52f}, {0.08f, 0.08f, 0.36f}, {-40, 0, 0}), kTinted);
}

void Cow(MeshBuilder& b) {
  const Quadruped q{{0.9f, 0.85f, 1.8f}, 0.7f, 0.22f, {0.5f, 0.5f, 0.62f}, 0.05f};
  const Vec3 head = Animal(b, q, kTinted);
  for (float s : {-1.0f, 1.0f}) {
    b.Box(Place(head + Vec3{s * 0.25f, 0.32f, 0}, {0.1f, 0.2f, 0.1f}, {0, 0, s * 25}),
          Fixed(0.95f, 0.9f, 0.78f));
    // The body's side is at 0.45 and a patch spans 0.445 to 0.465, enough to show without lying in
    // the same plane. Using s for z as well moves one patch forward and the other back.
    b.Box(Place({s * 0.455f, 1.2f, s * 0.3f}, {0.02f, 0.4f, 0.5f}), kEye);  // patches
  }
  b.Box(Place(head + Vec3{0, -0.12f, 0.33f}, {0.36f, 0.22f, 0.1f}), Fixed(0.95f, 0.7f, 0.7f));
  b.Box(Place({0, 0.68f, -0.3f}, {0.3f, 0.14f, 0.3f}), Fixed(0.95f, 0.7f, 0.72f));
}

void Sheep(MeshBuilder& b) {
  // Only Legs and the head box read this; the wool balls replace the body box, so Animal is not
  // used and the body size merely spaces the legs.
  const Quadruped q{{0.6f, 0.5f, 0.9f}, 0.4f, 0.12f, {0.3f, 0.3f, 0.34f}, 0.0f};
  Legs(b, q, kDark);
  for (float z : {-0.2f, 0.2f}) Ball(b, Place({0, 0.68f, z}, Vec3(0.68f)), kTinted, 8, 4);
  Ball(b, Place({0, 0.86f, 0}, {0.55f, 0.45f, 0.7f}), kTinted, 8, 4);
  const Vec3 head{0, 0.85f, 0.58f};
  b.Box(Place(head, q.head), kDark);
  for (float s : {-1.0f, 1.0f}) {
    b.Box(Place(head + Vec3{s * 0.09f, 0.05f, 0.17f}, Vec3(0.05f)), Fixed(0.95f, 0.95f, 0.9f));
    b.Box(Place(head + Vec3{s * 0.2f, 0.05f, -0.05f}, {0.15f, 0.06f, 0.1f}), kDark);
  }
}

void Camel(MeshBuilder& b) {
  const Quadruped q{{0.75f, 0.75f, 1.6f}, 1.2f, 0.17f, {0.32f, 0.32f, 0.55f}, 0.0f};
  Legs(b, q, kShade);
  // The height is written out, about leg length 1.2 plus half the body's 0.75. A change to q's leg
  // length must be repeated here and in the parts above.
  b.Box(Place({0, 1.58f, 0}, q.body), kTinted);
  Ball(b, Place({0, 2.0f, -0.1f}, {0.6f, 0.6f, 0.7f}), kTinted, 8, 5);
  b.Box(Place({0, 2.05f, 0.95f}, {0.24f, 0.9f, 0.24f}, {35, 0, 0}), kTinted);
  const Vec3 head{0, 2.5f, 1.3f};
  b.Box(Place(head, q.head), kTinted);
  for (float s : {-1.0f, 1.0f})
    b.Box(Place(head + Vec3{s * 0.12f, 0.08f, 0.12f}, Vec3(0.05f)), kEye);
}

void Truck(MeshBuilder& b) {
  b.Box(Place({0, 0.75f, -0.2f}, {2.2f, 0.35f, 6.8f}), kDark);
  b.Box(Place({0, 1.95f, 2.35f}, {2.4f, 2.05f, 2.1f}), kTinted);
  // The cab's front is at z 3.40 and the pane spans 3.39 to 3.43, so it is sunk in slightly and
  // still stands out. The other panes on vehicles follow the same pattern.
  b.Box(Place({0, 2.35f, 3.41f}, {2.1f, 0.8f, 0.04f}), kGlass);
  for (float s : {-1.0f, 1.0f})
    b.Box(Place({s * 1.21f, 2.35f, 2.55f}, {0.04f, 0.7f, 1.2f}), kGlass);
  Lamps(b, 0.85f, 1.3f, 3.41f);
  // Loading bay: floor, walls and a front wall; open at the back for the ramp.
  b.Box(Place({0, 1.0f, -1.05f}, {2.4f, 0.16f, 4.5f}), kShade);
  for (float s : {-1.0f, 1.0f})
    b.Box(Place({s * 1.15f, 1.7f, -1.05f}, {0.1f, 1.25f, 4.5f}), kShade);
  b.Box(Place({0, 1.7f, 1.15f}, {2.4f, 1.25f, 0.1f}), kShade);
  // Wheel centres lie half a diameter above the ground, here 0.5 for 1.0, so the tyres touch y =
  // 0. Change both numbers together.
  for (float z : {2.35f, -1.4f, -2.5f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, {s * 1.05f, 0.5f, z}, 1.0f, 0.4f);
}

void Car(MeshBuilder& b) {
  b.Box(Place({0, 0.72f, 0}, {1.8f, 0.65f, 4.2f}), kTinted);
  b.Box(Place({0, 1.33f, -0.25f}, {1.6f, 0.6f, 2.1f}), kTinted);
  b.Box(Place({0, 1.33f, 0.81f}, {1.5f, 0.5f, 0.04f}), kGlass);
  b.Box(Place({0, 1.33f, -1.31f}, {1.5f, 0.5f, 0.04f}), kGlass);
  for (float s : {-1.0f, 1.0f})
    b.Box(Place({s * 0.81f, 1.33f, -0.25f}, {0.04f, 0.45f, 1.8f}), kGlass);
  Lamps(b, 0.6f, 0.8f, 2.11f);
  for (float z : {1.35f, -1.35f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, {s * 0.85f, 0.36f, z}, 0.72f, 0.3f);
}

void Bus(MeshBuilder& b) {
  b.Box(Place({0, 1.75f, 0}, {2.5f, 2.6f, 10.0f}), kTinted);
  // One box makes the windows of both sides: it is 0.02 wider than the body on each side, while
  // its shorter length keeps its ends hidden inside.
  b.Box(Place({0, 2.3f, -0.3f}, {2.54f, 0.85f, 8.6f}), kGlass);
  b.Box(Place({0, 2.0f, 5.01f}, {2.2f, 1.4f, 0.04f}), kGlass);
  b.Box(Place({0, 0.62f, 0}, {2.52f, 0.25f, 10.02f}), kShade);
  Lamps(b, 0.9f, 0.9f, 5.01f);
  for (float z : {3.4f, -3.0f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, {s * 1.1f, 0.5f, z}, 1.0f, 0.4f);
}

void Motorbike(MeshBuilder& b) {
  b.Box(Place({0, 0.72f, 0}, {0.28f, 0.38f, 1.1f}), kTinted);
  b.Box(Place({0, 0.98f, -0.2f}, {0.3f, 0.1f, 0.6f}), kDark);
  b.Box(Place({0, 1.08f, 0.45f}, {0.7f, 0.05f, 0.05f}), kChrome);
  b.Box(Place({0, 0.9f, 0.55f}, {0.06f, 0.5f, 0.06f}, {-20, 0, 0}), kChrome);
  Lamps(b, 0.0f, 0.95f, 0.62f);
  for (float z : {0.62f, -0.62f}) Wheel(b, {0, 0.33f, z}, 0.66f, 0.14f);
}

void Helicopter(MeshBuilder& b) {
  Ball(b, Place({0, 1.6f, 0.2f}, {2.1f, 1.9f, 3.3f}), kTinted, 12, 7);
  // The glass is a second ball pushed forward inside the hull. Its nose lies at z 1.95 against the
  // hull's 1.85 and breaks through, while its top at 2.45 stays under the hull's 2.55.
  Ball(b, Place({0, 1.75f, 0.75f}, {1.8f, 1.4f, 2.4f}), kGlass, 12, 7);
  b.Box(Place({0, 1.9f, -2.9f}, {0.35f, 0.4f, 3.6f}), kTinted);
  b.Box(Place({0, 2.45f, -4.55f}, {0.08f, 1.0f, 0.6f}, {-20, 0, 0}), kTinted);
  b.Box(Place({0.15f, 2.0f, -4.6f}, {0.04f, 1.1f, 0.14f}), kDark);
  b.Cylinder(Place({0, 2.75f, 0.1f}, {0.22f, 0.5f, 0.22f}), kDark, 8);
  // Each box spans the full 8 m rotor through the mast, so two of them crossed make four blades.
  for (float yaw : {0.0f, 90.0f})
    b.Box(Place({0, 3.0f, 0.1f}, {0.3f, 0.04f, 8.0f}, {0, yaw, 0}), kDark);
  for (float s : {-1.0f, 1.0f}) {
    b.Box(Place({s * 0.9f, 0.05f, 0.2f}, {0.1f, 0.1f, 3.0f}), kDark);
    for (float z : {-0.5f, 0.9f})
      b.Box(Place({s * 0.8f, 0.4f, z}, {0.07f, 0.65f, 0.07f}, {0, 0, s * 15}), kDark);
  }
}

void Cage(MeshBuilder& b) {
  const float size = 2.0f, height = 1.6f, bar = 0.06f;
  b.Box(Place({0, 0.06f, 0}, {size, 0.12f, size}), kShade);
  b.Box(Place({0, height, 0}, {size, 0.08f, size}), kShade);
  for (int i = 0; i <= 4; ++i) {
    // Five bar positions from one edge to the other: -1, -0.5, 0, 0.5 and 1 for size 2.
    const float t = -size * 0.5f + size * static_cast<float>(i) / 4.0f;
    b.SetLod(i == 0 || i == 4 ? Lod::Both : Lod::NearOnly);  // from afar, the corner posts
    for (float s : {-1.0f, 1.0f}) {
      b.Box(Place({t, height * 0.5f, s * size * 0.5f}, {bar, height, bar}), kTinted);
      b.Box(Place({s * size * 0.5f, height * 0.5f, t}, {bar, height, bar}), kTinted);
    }
  }
  b.SetLod(Lod::Both);
  b.Box(Place({0, height + 0.3f, 0}, {0.08f, 0.6f, 0.08f}), kDark);
  b.Box(Place({0, height + 0.6f, 0}, {0.5f, 0.08f, 0.08f}), kDark);
}

void Tree(MeshBuilder& b) {
  b.Cylinder(Place({0, 0.8f, 0}, {0.35f, 1.6f, 0.35f}), Fixed(0.45f, 0.3f, 0.18f), 7);
  // The parts overlap so that no gap shows: the trunk ends at 1.6 inside this cone, which starts
  // at 1.3, and the upper cone starts at 2.6, below this one's tip at 3.3.
  b.Cone(Place({0, 2.3f, 0}, {2.0f, 2.0f, 2.0f}), kTinted, 8);
  b.Cone(Place({0, 3.4f, 0}, {1.5f, 1.6f, 1.5f}), kShade, 8);
}

void House(MeshBuilder& b) {
  b.Box(Place({0, 1.75f, 0}, {6.0f, 3.5f, 6.0f}), kTinted);
  // The prism's base is at 4.5 - 1.0 = 3.5, exactly the top of the walls, and its extra 0.6 of
  // width gives a 0.3 overhang on every side.
  b.Prism(Place({0, 4.5f, 0}, {6.6f, 2.0f, 6.6f}), Fixed(0.78f, 0.32f, 0.26f));
  b.Box(Place({0, 1.0f, 3.01f}, {1.1f, 2.0f, 0.04f}), Fixed(0.5f, 0.33f, 0.2f));
  for (float x : {-1.9f, 1.9f}) b.Box(Place({x, 2.1f, 3.01f}, {1.0f, 0.9f, 0.04f}), kGlass);
}

// A guidance arrow pointing down at y = 0, its shaft rising 2.4 m above the tip.
void Marker(MeshBuilder& b) {
  // Cone puts its tip at the top, so half a turn brings it down to y = 0. The shaft then starts at
  // y 1.0, where the cone's base ends.
  b.Cone(Place({0, 0.5f, 0}, {1.2f, 1.0f, 1.2f}, {180, 0, 0}), kTinted, 12);
  b.Cylinder(Place({0, 1.7f, 0}, {0.45f, 1.4f, 0.45f}), kTinted, 10);
}

}  // namespace

bool BuildModel(std::string_view name, MeshBuilder& builder) {
  // Built on the first call and kept. std::less<> lets find take the string_view without making a
  // string. BuildNamedMesh tries its own primitives first, so an entry here named like one of them
  // would not be reached through it.
  static const std::map<std::string, std::function<void(MeshBuilder&)>, std::less<>> models = {
      {"dog", Dog},
      {"cow", Cow},
      {"sheep", Sheep},
      {"camel", Camel},
      {"truck", Truck},
      {"car", Car},
      {"bus", Bus},
      {"motorbike", Motorbike},
      {"helicopter", Helicopter},
      {"cage", Cage},
      {"tree", Tree},
      {"house", House},
      {"marker", Marker}};
  const auto it = models.find(name);
  // The builder is still untouched here, and FindMesh turns the false into nullptr.
  if (it == models.end()) return false;
  it->second(builder);
  return true;
}

}  // namespace ark
