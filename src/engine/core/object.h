#pragma once
#include <memory>

namespace engine {

/// The cell every handle to an object shares; it is cleared when the object goes, so handles
/// read as empty instead of dangling.
struct Slot {
    class Object* ptr = nullptr;
};

/// Base of everything a handle can point at: game objects, components and assets.
class Object {
  public:
    Object() : slot_(std::make_shared<Slot>(Slot{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { slot_->ptr = nullptr; }

    /// The shared cell handles hold on to.
    const std::shared_ptr<Slot>& slot() const { return slot_; }

  private:
    std::shared_ptr<Slot> slot_;
};

} // namespace engine
