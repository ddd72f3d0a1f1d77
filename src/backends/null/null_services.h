#pragma once
#include "engine/runtime/services.h"

namespace engine {

class NullRenderer;
class NullPhysics;
class NullAudioOut;
class NullAppBackend;
class MemoryPrefsBackend;

/// The concrete null backends inside a Services, for tests that look at what the game did.
/// The pointers stay valid as long as the World that took the services.
struct NullBackends {
    /// Counts frames.
    NullRenderer* renderer = nullptr;
    /// Counts steps and body or collider notifications.
    NullPhysics* physics = nullptr;
    /// Records sounds and the listener volume.
    NullAudioOut* audio = nullptr;
    /// Records opened addresses; settable memory size.
    NullAppBackend* app = nullptr;
    /// The in-memory store.
    MemoryPrefsBackend* prefs = nullptr;
};

/// Services with no device behind them (headless runs, tests); `out`, when given, receives the
/// concrete backends.
Services make_null_services(NullBackends* out = nullptr);

} // namespace engine
