#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// A fault inside a callback (an empty reference, an index past a list's end, a missing
/// component). The callback guard catches it, logs one line and lets the frame go on.
class EngineError : public std::runtime_error {
  public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace engine
