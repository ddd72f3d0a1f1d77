#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/error.h"
#include "engine/core/object.h"

namespace engine {

/// Names a type for error messages ("GameObject", "Slider").
std::string pretty_type_name(const std::type_info& type);

/// A checked handle to an object the engine owns. It never dangles: once the object is
/// destroyed every handle reads as empty, and reaching through an empty one throws EngineError.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : slot_(object ? object->slot() : nullptr) {}
    Ref(T& object) : slot_(object.slot()) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr when empty or destroyed.
    T* get() const { return slot_ && slot_->ptr ? static_cast<T*>(slot_->ptr) : nullptr; }
    /// The object; throws EngineError when empty.
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    /// Makes the handle empty.
    void reset() { slot_.reset(); }

  private:
    T& checked() const {
        T* p = get();
        if (!p) throw EngineError("empty reference (" + pretty_type_name(typeid(T)) + ")");
        return *p;
    }
    std::shared_ptr<Slot> slot_;
};

} // namespace engine
