/*
 * Finds, creates and reads the one component that carries a run's SDKs. Nothing here caches the
 * host: each accessor searches the world's components again, then checks that the SDK it wants is
 * set. A run with no host and a host with an empty SDK handle both throw EngineError, with
 * different messages.
 */
#include "platform/sdk_host.h"

#include "engine/core/error.h"
#include "engine/core/guard.h"
#include "engine/core/world.h"

namespace platform {

void SdkHost::update() { drain(); }

void SdkHost::drain() {
    // One guard per callback: a broken answer for one ad must not swallow the others.
    queue->drain(
        [this](const std::function<void()>& callback) { engine::guarded(this, "sdk callback", callback); });
}

// Passes over a host whose object is being destroyed, so install_sdk_host() makes a new one
// instead of returning one on its way out.
SdkHost* find_sdk_host(const engine::World& world) {
    for (engine::Component* c : world.components())
        if (auto* host = dynamic_cast<SdkHost*>(c); host && !host->game_object().is_destroying()) return host;
    return nullptr;
}

SdkHost& install_sdk_host(engine::World& world) {
    if (SdkHost* host = find_sdk_host(world)) return *host;
    engine::GameObject& object = world.create_object("Sdks");
    // Without this the host, with its SDK handles and queue, would go with the scene at the next
    // load.
    world.dont_destroy_on_load(object);
    return object.add_component<SdkHost>();
}

namespace {
SdkHost& require_host(const engine::World& world) {
    SdkHost* host = find_sdk_host(world);
    if (!host) throw engine::EngineError("this run has no SDKs installed");
    return *host;
}
template <class T> T& require(const std::shared_ptr<T>& p, const char* what) {
    if (!p) throw engine::EngineError(std::string("this run has no ") + what);
    return *p;
}
} // namespace

AdSdk& ad_sdk(const engine::World& world) { return require(require_host(world).ads, "advertising SDK"); }
ConsentService& consent_service(const engine::World& world) {
    return require(require_host(world).consent, "consent service");
}
Analytics& analytics(const engine::World& world) { return require(require_host(world).analytics, "analytics SDK"); }
std::shared_ptr<ConsentService> shared_consent_service(const engine::World& world) {
    // The copied handle shares ownership, so the service outlives the host if need be; require()
    // serves only as the check.
    auto p = require_host(world).consent;
    require(p, "consent service");
    return p;
}
std::shared_ptr<Analytics> shared_analytics(const engine::World& world) {
    auto p = require_host(world).analytics;
    require(p, "analytics SDK");
    return p;
}

} // namespace platform
