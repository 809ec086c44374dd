#pragma once
// Meshes on the GPU: one vertex array per generated mesh, uploaded on first use, and the
// per-frame instance buffer their instanced draws read model matrices and colours from.

#include <unordered_map>
#include <vector>

#include "engine/render/gl_api.h"
#include "engine/render/render_mesh.h"

namespace ark {

struct GlInstance {
  float model[16];
  float color[4];
};

class GlMeshCache {
 public:
  struct Entry {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei count = 0;  // indices
  };

  GlMeshCache();
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const Entry& Get(const MeshData& mesh);
  /// Replaces the instance buffer's contents.
  void UploadInstances(const std::vector<GlInstance>& instances);
  /// Points the bound vertex array's instance attributes at `first` in the instance buffer.
  void BindInstances(std::size_t first) const;

 private:
  std::unordered_map<const MeshData*, Entry> entries_;
  GLuint instances_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace ark
