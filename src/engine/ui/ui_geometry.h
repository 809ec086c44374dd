#pragma once
// Turns a laid-out interface into triangles for the GL pass: images (plain, rounded, sprites,
// camera textures, with horizontal, vertical and radial fill) and text, in drawing order and
// in batches that share a texture and a clip rectangle.

#include <string>
#include <vector>

#include "engine/ui/ui_font.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_sprites.h"

namespace ark {

enum class UiMode { Sprite = 0, Text = 1, OutlinedText = 2, Rounded = 3, Texture = 4 };

struct UiVertex {
  Vec2 position;  // screen pixels
  Vec2 uv;
  Color color;
  Vec2 local;    // from the rectangle's centre, for rounded corners
  Vec2 half;     // half the rectangle's size
  float radius;  // corner radius [Units: px]
  float mode;    // UiMode
};

struct UiBatch {
  int first = 0;
  int count = 0;
  std::string texture;  // camera texture for UiMode::Texture; empty otherwise
  Rect clip;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
};

struct UiFonts {
  const Font* regular = nullptr;
  const Font* bold = nullptr;
};

void BuildUiMesh(const UiFrame& frame, const UiFonts& fonts, const SpriteAtlas& sprites,
                 UiMesh& mesh);

}  // namespace ark
