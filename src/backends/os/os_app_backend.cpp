#include "backends/os/os_app_backend.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/core/log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A page opens an address in a new tab, which cannot reach back into the game's page; under Node
// there is no browser, so the address goes to the log.
EM_JS(int, offroad_open_in_new_tab, (const char* url), {
    const address = UTF8ToString(url);
    if (typeof window == "undefined" || !window.open) return 0;
    // With noopener the call answers null whether or not the tab opened.
    window.open(address, "_blank", "noopener,noreferrer");
    return 1;
});
#else
extern char** environ;
#endif

namespace engine {

OsAppBackend::OsAppBackend(std::string opener) : opener_(std::move(opener)) {}

OsAppBackend::~OsAppBackend() { reap_finished(); }

void OsAppBackend::reap_finished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // Gone (reaped now, or not our child any more): forget it.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

#ifdef __EMSCRIPTEN__
bool OsAppBackend::open_url(const std::string& url) {
    if (offroad_open_in_new_tab(url.c_str())) return true;
    log_warning("No browser here to open " + url);
    return false;
}
#else
bool OsAppBackend::open_url(const std::string& url) {
    reap_finished();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must not read the game's terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    // The address is one argument; no shell sees it, so nothing in it is interpreted.
    std::string program = opener_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log_warning("Could not start '" + opener_ + "': " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}
#endif

int OsAppBackend::physical_memory_mb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    const long long mb = static_cast<long long>(pages) * page_size / (1024LL * 1024LL);
    return mb > INT_MAX ? INT_MAX : static_cast<int>(mb);
}

} // namespace engine
