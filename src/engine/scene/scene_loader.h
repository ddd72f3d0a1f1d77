#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class Scene;
class GameObject;

/// Builds a scene from its JSON file: objects, transforms, components and their fields, with
/// every reference resolved. Loading is strict: each problem (unknown type, field, method or
/// path, or a value of the wrong type) appends one message naming the file, the object, the
/// component and the field, and the result is nullptr if there was any. Nothing comes to life:
/// the objects are not entered into the world and no callback runs.
std::unique_ptr<Scene> load_scene_file(World& world, const std::filesystem::path& file,
                                       std::vector<std::string>& errors);

/// The same from already parsed JSON; `file` only names the source in messages.
std::unique_ptr<Scene> load_scene_json(World& world, const nlohmann::json& data, const std::string& file,
                                       std::vector<std::string>& errors);

/// Builds a part of a scene kept in a file of its own (`{ "objects": [ ... ] }`) as children of
/// `parent`, after those it has, with the same strictness. Paths in it are paths from the scene
/// root, as if the objects had stood in the scene's own file; they may name objects of the part
/// or of the scene around it. False, with messages and `parent` left as it was, on any problem.
/// Nothing comes to life: entering the objects is the caller's business.
bool load_scene_part_file(GameObject& parent, const std::filesystem::path& file, std::vector<std::string>& errors);

/// The same from already parsed JSON; `file` only names the source in messages.
bool load_scene_part_json(GameObject& parent, const nlohmann::json& data, const std::string& file,
                          std::vector<std::string>& errors);

} // namespace engine
