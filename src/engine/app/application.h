#pragma once
#include <string>
#include <string_view>

#include "engine/app/app_backend.h"

namespace engine {

class World;

/// The application as the game sees it: links out, quitting, its identifier and the device.
class Application {
  public:
    Application(World& world, AppBackend& backend);

    /// Opens an http or https address with the system's opener; anything else is refused and logged.
    /// Returns true when the address was handed on.
    bool open_url(std::string_view url);
    /// Ends the run after the current frame (the store is flushed on the way out).
    void quit();
    /// The application identifier, a setting ("com.offroad.missions" unless set).
    const std::string& identifier() const { return identifier_; }
    void set_identifier(std::string identifier) { identifier_ = std::move(identifier); }
    /// The device's memory size in MB (an override wins, for tests on small devices).
    int system_memory_mb() const;
    void set_system_memory_override(int mb) { memory_override_mb_ = mb; }

    /// True when `url` is an http or https address with a host and no characters that could
    /// change what the opener does.
    static bool is_safe_web_url(std::string_view url);
    /// Why `url` is not such an address ("only http and https addresses are opened", "it names no
    /// host"), or empty when it is one.
    static std::string web_url_problem(std::string_view url);

  private:
    World& world_;
    AppBackend& backend_;
    std::string identifier_ = "com.offroad.missions";
    int memory_override_mb_ = 0;
};

} // namespace engine
