#pragma once
#include <string>

namespace engine {

/// A scene name that scene data hands to code which loads it, found by the content check.
struct SceneMention {
    /// The scene named.
    std::string scene;
    /// What inside the field names it ("Menu.open(\"Garage\") on 'Canvas/Go'"); empty when the
    /// field's own value is the name.
    std::string via;
};

} // namespace engine
