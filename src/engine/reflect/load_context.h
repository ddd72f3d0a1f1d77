#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class GameObject;
class Object;

/// What a field needs from the scene loader to turn scene data into references.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    /// The object at that path from the scene root, or nullptr.
    virtual GameObject* resolve_object(std::string_view path) = 0;
    /// The asset of that type and name from the asset registry, or nullptr.
    virtual Object* resolve_asset(const std::type_info& type, std::string_view name) = 0;
    /// The registered component type of that name, or nullptr (click bindings check their target).
    virtual const struct TypeInfo* find_type(std::string_view name) = 0;
};

/// A scene value that does not fit its field; the loader adds file, object and component.
class FieldError : public std::runtime_error {
  public:
    explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
