#pragma once
// A fast 64-bit hash of byte streams: the key of a cached mesh and the checksum of its file.
// Not cryptographic; it detects changed inputs and damaged files.

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace ark {

class NavHasher {
 public:
  void Add(const void* data, std::size_t size);
  template <class T>
  void AddValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Add(&value, sizeof(T));
  }
  template <class T>
  void AddSpan(std::span<const T> values) {
    static_assert(std::is_trivially_copyable_v<T>);
    AddValue(values.size());
    Add(values.data(), values.size_bytes());
  }
  std::uint64_t value() const;

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
  std::uint64_t length_ = 0;
};

}  // namespace ark
