#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "backends/os/os_app_backend.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Waits for the opener to exit; the backend never blocks on it, so the test has to.
void wait_for_children(OsAppBackend& backend) {
    for (int k = 0; k < 500 && backend.pending_children() > 0; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend.reap_finished();
    }
}

} // namespace

TEST(OsAppBackendTest, TheAddressReachesTheOpenerAsOneArgumentWithNoShell) {
    const auto dir = std::filesystem::temp_directory_path() / ("offroad_opener_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // "touch" stands in for the opener: a shell would run the embedded command, a plain spawn
    // creates one file with the whole text as its name.
    OsAppBackend backend("touch");
    const std::string argument = (dir / "page;touch pwned $(touch pwned2)").string();
    ASSERT_TRUE(backend.open_url(argument));
    wait_for_children(backend);
    EXPECT_EQ(backend.pending_children(), 0) << "finished openers are reaped";
    EXPECT_TRUE(std::filesystem::exists(argument));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned2"));
    std::filesystem::remove_all(dir);
}

TEST(OsAppBackendTest, AMissingOpenerFailsWithALogLine) {
    Log::get().set_echo(false);
    Log::get().clear();
    OsAppBackend backend("offroad-no-such-opener");
    EXPECT_FALSE(backend.open_url("https://example.com"));
    EXPECT_TRUE(Log::get().contains("Could not start 'offroad-no-such-opener'"));
    EXPECT_EQ(backend.pending_children(), 0);
    Log::get().set_echo(true);
    EXPECT_GT(backend.system_memory_mb(), 0);
}
