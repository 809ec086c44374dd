#pragma once
// How scene files name assets; apart from the registry, so that an asset type's header needs
// no more than this.

namespace ark {

/// Assets (clips, sprites, ...) are named in scene files; an asset type says how a name is
/// turned into a value by specialising this template with
/// `static bool Assign(T& field, const std::string& name, std::string& error);`
template <class T>
struct AssetTraits;

}  // namespace ark
