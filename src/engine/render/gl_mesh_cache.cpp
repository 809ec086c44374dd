/*
 * Uploads each mesh once and keeps its vertex array for later draws, while one shared buffer holds
 * the instances of the current batch. A draw needs three steps in order: upload the instances,
 * bind the mesh's vertex array, then point its instance attributes at the batch's first instance.
 * A current GL context is needed from construction to destruction.
 */
#include "engine/render/gl_mesh_cache.h"

#include <cstddef>

namespace ark {
namespace {

constexpr GLuint kModelLocation = 3;  // four columns: 3..6
constexpr GLuint kColorLocation = 7;

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlMeshCache::GlMeshCache() {
  glGenBuffers(1, &instances_);
}

GlMeshCache::~GlMeshCache() {
  for (auto& [mesh, e] : entries_) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ebo);
  }
  glDeleteBuffers(1, &instances_);
}

// The key is the mesh's address, not its contents: a mesh changed after its first use keeps
// drawing the old upload.
const GlMeshCache::Entry& GlMeshCache::Get(const MeshData& mesh) {
  if (auto it = entries_.find(&mesh); it != entries_.end()) return it->second;
  Entry e;
  e.count = static_cast<GLsizei>(mesh.indices.size());
  glGenVertexArrays(1, &e.vao);
  glGenBuffers(1, &e.vbo);
  glGenBuffers(1, &e.ebo);
  glBindVertexArray(e.vao);
  // The vertex array records the element buffer binding, so it has to be bound before this line.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, color)));
  // Covers the four matrix columns and the colour, locations 3 to 7. Divisor 1 advances them once
  // per instance; their pointers are set later by BindInstances.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kModelLocation + i);
    glVertexAttribDivisor(kModelLocation + i, 1);
  }
  glBindVertexArray(0);
  return entries_.emplace(&mesh, e).first->second;
}

void GlMeshCache::UploadInstances(const std::vector<GlInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const std::size_t bytes = instances.size() * sizeof(GlInstance);
  // An instance takes 80 bytes, so 100 of them need 8000 and reserve 16000; the size then holds
  // until more than 200 arrive.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // A fresh store each time, so the driver need not wait for draws still reading the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Changes the vertex array bound at the time. With `first` 10 the base is 800 bytes, column 2
// starts at 832 and the colour at 864.
void GlMeshCache::BindInstances(std::size_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const std::size_t base = first * sizeof(GlInstance);
  const GLsizei stride = sizeof(GlInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + column * 4 * sizeof(float)));
  glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                        Offset(base + offsetof(GlInstance, color)));
}

}  // namespace ark
