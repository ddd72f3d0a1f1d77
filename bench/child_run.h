#pragma once
// A child program run to its end, for the benchmarks that measure a whole run of the game or of
// the floor program: what it printed and the most memory it held.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

/// What a child program printed and the most memory it held.
struct ChildRun {
    /// Its standard output.
    std::string output;
    /// Peak resident set, in megabytes.
    double peak_rss_mb = 0.0;
    /// Whether it ran and exited 0.
    bool ok = false;
};

/// Runs a program to its end with SDL on the offscreen and silent drivers.
inline ChildRun run_child(const std::vector<std::string>& args) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ChildRun run;
    const auto out = std::filesystem::temp_directory_path() / ("offroad-bench-child-" + std::to_string(getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    // The child's own high-water mark, read while it runs: the kernel's figure for a child also
    // counts the memory of the process it was started from.
    int status = 0;
    for (;;) {
        std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(proc, line);)
            if (line.rfind("VmHWM:", 0) == 0) run.peak_rss_mb = std::stod(line.substr(6)) / 1024.0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return run;
        usleep(20000);
    }
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    std::filesystem::remove(out);
    return run;
}

} // namespace bench
