/*
 * Exercises the Application that a World hands out, over null backends that note each opened
 * address and let a test choose the opener's result and the device's memory. Calls go through
 * world.application() and are judged by their return value, by what reached nulls.app and by the
 * log. The log is shared by the whole program, so the fixture clears it for each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "backends/null/null_app_backend.h"
#include "backends/null/null_services.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    ApplicationTest() : world(make_null_services(&nulls)) {
        Log::get().set_echo(false);
        // Cleared after the world is built, so the warning counts below start from nothing.
        Log::get().clear();
    }
    ~ApplicationTest() override { Log::get().set_echo(true); }

    // Must stand before `world`, whose initialiser passes its address to make_null_services.
    NullBackends nulls;
    World world;
};

} // namespace

TEST_F(ApplicationTest, OpensOnlyWebAddressesWithAHost) {
    // Covers an upper-case scheme, a port, a user name and a bracketed IPv6 host. Quotes are
    // accepted when percent-encoded, while the raw ones are refused in the next test.
    const char* accepted[] = {
        "http://example.com",
        "https://store.example.com/apps/details?id=com.offroad.missions",
        "HTTPS://Example.com/Path",
        "https://example.com:8080/a?b=c#d",
        "https://user@example.com/",
        "http://[::1]:8080/",
        "https://example.com/%22encoded%20quote%22",
    };
    for (const char* url : accepted) EXPECT_TRUE(world.application().open_url(url)) << url;
    EXPECT_EQ(nulls.app->opened_urls(), std::vector<std::string>(std::begin(accepted), std::end(accepted)))
        << "handed on exactly as given";
    EXPECT_EQ(Log::get().count(LogLevel::warning), 0u);
}

TEST_F(ApplicationTest, RefusesEverythingElseAndSaysSo) {
    const std::string refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/file",
        "mailto:someone@example.com",
        "https://",
        "http:///path",
        "https://:443/",
        "https://user@/",
        "https://exa mple.com",
        "https://example.com/a b",
        "https://example.com/\"quoted\"",
        "https://example.com/'quoted'",
        "https://example.com/`id`",
        "https://example.com/\nsecond line",
        "https://example.com/\ttab",
        "https://ex$ample.com/",
        "http://[::1/",
        "example.com",
        "/relative/path",
        "www.example.com/https://",
        "",
    };
    for (const std::string& url : refused) {
        // Cleared for each address, so the count below means exactly one warning for this one.
        Log::get().clear();
        EXPECT_FALSE(world.application().open_url(url)) << url;
        EXPECT_EQ(Log::get().count(LogLevel::warning), 1u) << url;
        EXPECT_TRUE(Log::get().contains("': only http and https addresses are opened")) << url;
    }
    EXPECT_TRUE(nulls.app->opened_urls().empty());

    Log::get().clear();
    world.application().open_url("javascript:alert(1)");
    EXPECT_TRUE(
        Log::get().contains("Refused to open 'javascript:alert(1)': only http and https addresses are opened"));
    // A refused address cannot start a fake line of its own in the log.
    world.application().open_url("https://example.com/\nFailure in everything");
    EXPECT_TRUE(Log::get().contains("Refused to open 'https://example.com/\\x0aFailure in everything'"));
}

TEST_F(ApplicationTest, ReportsAnOpenerThatFails) {
    nulls.app->set_open_result(false);
    EXPECT_FALSE(world.application().open_url("https://example.com"));
    // The address did reach the opener, so the false result comes from there and not from the
    // address check.
    EXPECT_EQ(nulls.app->opened_urls().size(), 1u);
    EXPECT_TRUE(Log::get().contains("Could not open 'https://example.com'"));
}

TEST_F(ApplicationTest, MemoryOverrideWinsOverTheDevice) {
    Application& app = world.application();
    // The null backend's own starting value, before the test sets another.
    EXPECT_EQ(app.system_memory_mb(), 4096);
    nulls.app->set_system_memory_mb(1024);
    EXPECT_EQ(app.system_memory_mb(), 1024);
    app.set_system_memory_override(512);
    EXPECT_EQ(app.system_memory_mb(), 512);
    app.set_system_memory_override(0);
    EXPECT_EQ(app.system_memory_mb(), 1024) << "0 removes the override";
}

TEST_F(ApplicationTest, QuitEndsTheRunAfterTheFrame) {
    EXPECT_FALSE(world.quit_requested());
    // quit() only raises the flag here; no frame is run.
    world.application().quit();
    EXPECT_TRUE(world.quit_requested());
}
