#pragma once
#include <exception>
#include <string_view>

#include "engine/core/error.h"

namespace engine {

class Component;

/// Logs one error line naming the object, component, callback and cause; the same failure again
/// every frame is counted into one summary line instead (Log::write_repeating).
void report_failure(const Component* component, std::string_view callback, std::string_view cause);

/// Runs one callback inside the guard: a failure is logged once, the rest of that callback is
/// skipped and the caller carries on. Returns false when the callback failed.
template <class F> bool guarded(const Component* component, std::string_view callback, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        report_failure(component, callback, e.what());
    } catch (...) {
        report_failure(component, callback, "unknown failure");
    }
    return false;
}

} // namespace engine
