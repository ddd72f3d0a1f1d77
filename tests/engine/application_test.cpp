/*
 * Checks what the application service does with web addresses, memory size and quit requests, with
 * null backends in place of the platform. A call goes through the world to the service and, if it
 * is let through, on to the null backend, which records it for the test to read back. Refusals are
 * read from the shared log, so the fixture empties it before each test and silences its echo.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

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
        Log::get().clear();
    }
    ~ApplicationTest() override { Log::get().set_echo(true); }

    // Declared before the world because members are built in this order, and the world's
    // initializer is handed the address of this one.
    NullBackends nulls;
    World world;
};

} // namespace

TEST_F(ApplicationTest, OpensOnlyWebAddressesWithAHost) {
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
    // The scheme in capitals, the port, the user name and the escaped quotes must reach the
    // backend unaltered and in call order.
    EXPECT_EQ(nulls.app->opened_urls(), std::vector<std::string>(std::begin(accepted), std::end(accepted)))
        << "handed on exactly as given";
    EXPECT_EQ(Log::get().count(LogLevel::warning), 0u);
}

// Each refusal names its own reason; every one once said "only http and https addresses".
TEST_F(ApplicationTest, RefusesEverythingElseAndSaysWhy) {
    const std::string not_web = "only http and https addresses are opened";
    const std::string no_host = "it names no host";
    const std::string blank = "it holds a space or a control character";
    const std::pair<std::string, std::string> refused[] = {
        {"file:///etc/passwd", not_web},
        {"javascript:alert(1)", not_web},
        {"ftp://example.com/file", not_web},
        {"mailto:someone@example.com", not_web},
        {"example.com", not_web},
        {"/relative/path", not_web},
        {"www.example.com/https://", not_web},
        {"", not_web},
        {"https://", no_host},
        {"http:///path", no_host},
        {"https://:443/", no_host},
        {"https://user@/", no_host},
        {"https://exa mple.com", blank},
        {"https://example.com/a b", blank},
        {"https://example.com/\nsecond line", blank},
        {"https://example.com/\ttab", blank},
        {"https://example.com/\"quoted\"", "it holds the character \""},
        {"https://example.com/'quoted'", "it holds the character '"},
        {"https://example.com/`id`", "it holds the character `"},
        {"https://ex$ample.com/", "its host 'ex$ample.com' is not a host name"},
        {"http://[::1/", "its host '[::1' is not a host name"},
    };
    // The log is cleared for each address, so the count of 1 belongs to that address alone.
    for (const auto& [url, reason] : refused) {
        SCOPED_TRACE(url);
        Log::get().clear();
        EXPECT_FALSE(world.application().open_url(url));
        EXPECT_EQ(Log::get().count(LogLevel::warning), 1u);
        // The leading "': " pins the reason to the spot right after the quoted address, so a
        // reason found elsewhere in the log does not pass.
        EXPECT_TRUE(Log::get().contains("': " + reason)) << reason;
        EXPECT_EQ(Application::web_url_problem(url), reason);
    }
    // No refused address got as far as the backend, which would have recorded it.
    EXPECT_TRUE(nulls.app->opened_urls().empty());

    Log::get().clear();
    world.application().open_url("javascript:alert(1)");
    EXPECT_TRUE(
        Log::get().contains("Refused to open 'javascript:alert(1)': only http and https addresses are opened"));
    // A refused address cannot start a fake line of its own in the log.
    world.application().open_url("https://example.com/\nFailure in everything");
    EXPECT_TRUE(Log::get().contains("Refused to open 'https://example.com/\\x0aFailure in everything': " + blank));
}

TEST_F(ApplicationTest, ReportsAnOpenerThatFails) {
    nulls.app->set_open_result(false);
    EXPECT_FALSE(world.application().open_url("https://example.com"));
    // The address was handed over once, so the false result comes from the opener and not from the
    // address check.
    EXPECT_EQ(nulls.app->opened_urls().size(), 1u);
    EXPECT_TRUE(Log::get().contains("Could not open 'https://example.com'"));
}

TEST_F(ApplicationTest, MemoryOverrideWinsOverTheDevice) {
    Application& app = world.application();
    // 4096 is what the null backend reports until a test sets another figure.
    EXPECT_EQ(app.system_memory_mb(), 4096);
    nulls.app->set_system_memory_mb(1024);
    // The new figure shows at once, so the service does not hold on to the first one it read.
    EXPECT_EQ(app.system_memory_mb(), 1024);
    app.set_system_memory_override(512);
    EXPECT_EQ(app.system_memory_mb(), 512);
    app.set_system_memory_override(0);
    EXPECT_EQ(app.system_memory_mb(), 1024) << "0 removes the override";
}

TEST_F(ApplicationTest, QuitEndsTheRunAfterTheFrame) {
    EXPECT_FALSE(world.quit_requested());
    world.application().quit();
    // Quitting only raises a request on the world; the call itself returns normally.
    EXPECT_TRUE(world.quit_requested());
}
