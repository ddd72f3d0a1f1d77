#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

/// The shared assets scene data names: materials, meshes, clips, sprites and fonts. They live
/// for the whole run, so a change to one (a material's colour) reaches every user.
class AssetRegistry {
  public:
    /// Reads content/assets.json and the files its "include" names; appends one message per
    /// problem and returns false if any.
    bool load(const std::filesystem::path& file, std::vector<std::string>& errors);
    /// Adds an asset under its name (replacing one of the same type and name).
    template <class T> T& add(std::string name) {
        auto asset = std::make_unique<T>();
        asset->name = name;
        T& ref = *asset;
        assets_[{std::type_index(typeid(T)), std::move(name)}] = std::move(asset);
        return ref;
    }
    /// The asset of that exact type and name, or nullptr.
    Asset* find(const std::type_info& type, std::string_view name) const;
    template <class T> T* find(std::string_view name) const { return static_cast<T*>(find(typeid(T), name)); }
    /// The content folder the registry was loaded from (sounds and fonts are found beside it).
    const std::filesystem::path& content_dir() const { return content_dir_; }
    void set_content_dir(std::filesystem::path dir) { content_dir_ = std::move(dir); }

  private:
    /// Loads each included file (named in `name`'s "include"), relative to this file's folder.
    void load_includes(const std::vector<std::string>& files, const std::string& name,
                       std::vector<std::string>& errors);

    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>, std::less<>> assets_;
    std::filesystem::path content_dir_;
    /// Files being read, one inside the other, so that an include cycle stops with an error.
    int include_depth_ = 0;
};

} // namespace engine
