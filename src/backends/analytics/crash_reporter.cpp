#include "backends/analytics/crash_reporter.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/private_files.h"

namespace analytics {

namespace {

// Everything the handlers need is prepared when reporting is switched on: a signal handler may
// not allocate, lock or format with stdio.
char report_folder[1024];
volatile std::sig_atomic_t reporting = 0;
volatile std::sig_atomic_t crashing = 0;
std::terminate_handler previous_terminate = nullptr;
constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_actions[sizeof fatal_signals / sizeof fatal_signals[0]];
#ifndef __EMSCRIPTEN__
alignas(16) char alternate_stack[64 * 1024];
#endif

void put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        // write may take only part of the text, so the loop goes on from where it stopped. An
        // error or a zero result gives up and leaves the report short.
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Decimal digits of v into buf (at least 24 bytes); async-signal-safe.
const char* decimal(long long v, char* buf) {
    char tmp[24];
    int n = 0;
    const bool negative = v < 0;
    // Negating as unsigned also works for the smallest long long, where -v would overflow.
    unsigned long long u =
        negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Digits come out lowest first, so 305 is stored as 5, 0, 3 and turned round below. The body
    // runs at least once, which gives "0" for zero.
    do {
        tmp[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && n < 22);
    int k = 0;
    if (negative) buf[k++] = '-';
    while (n) buf[k++] = tmp[--n];
    buf[k] = '\0';
    return buf;
}

const char* signal_name(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

// Opens a fresh report file "crash-<epoch>-<pid>[-n].txt"; -1 when none can be made.
int open_report(long long now) {
    char path[sizeof report_folder + 96];
    char num[24];
    for (int attempt = 0; attempt < 10; ++attempt) {
        path[0] = '\0';
        std::strncat(path, report_folder, sizeof path - 1);
        std::strncat(path, "/crash-", sizeof path - std::strlen(path) - 1);
        std::strncat(path, decimal(now, num), sizeof path - std::strlen(path) - 1);
        std::strncat(path, "-", sizeof path - std::strlen(path) - 1);
        std::strncat(path, decimal(::getpid(), num), sizeof path - std::strlen(path) - 1);
        if (attempt) {
            std::strncat(path, "-", sizeof path - std::strlen(path) - 1);
            std::strncat(path, decimal(attempt, num), sizeof path - std::strlen(path) - 1);
        }
        std::strncat(path, ".txt", sizeof path - std::strlen(path) - 1);
        // engine::open_private_file allocates, which a signal handler may not; these flags are its
        // create_new: never through a link, and this user's alone.
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            return fd;
        }
    }
    return -1;
}

#ifdef __EMSCRIPTEN__
// A browser has neither an unwinder for the program nor signals (a trap ends the page's run, it
// is no signal), so only the terminate handler reports, and it may ask the page for the stack.
void write_backtrace(int fd) {
    char stack[4096];
    emscripten_get_callstack(EM_LOG_JS_STACK, stack, sizeof stack);
    put(fd, stack);
    put(2, stack);
}
#else
void write_backtrace(int fd) {
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
}
#endif

// The report itself: only write(2), open(2), close(2), time(2) and the backtrace calls, whose
// one unsafe part (loading the unwinder) was done when reporting was switched on.
void write_report(const char* kind, const char* cause) {
    char num[24];
    const long long now = static_cast<long long>(::time(nullptr));
    const int fd = open_report(now);
    if (fd < 0) return;
    put(fd, "time: ");
    put(fd, decimal(now, num));
    put(fd, " (seconds since 1970, UTC)\n");
    put(fd, kind);
    put(fd, ": ");
    put(fd, cause);
    put(fd, "\nbacktrace:\n");
    write_backtrace(fd);
    ::close(fd);
    // A page's folder reaches the browser's storage only when asked, and the page may not live
    // to ask later.
    engine::data_folder_written();
}

extern "C" void on_fatal_signal(int sig) {
    if (!crashing) {
        crashing = 1;
        // Builds text such as "SIGSEGV (11)" on the stack; each strncat is given the room left
        // minus one for the ending zero.
        char text[48] = {0};
        char num[24];
        std::strncat(text, signal_name(sig), sizeof text - 1);
        std::strncat(text, " (", sizeof text - std::strlen(text) - 1);
        std::strncat(text, decimal(sig, num), sizeof text - std::strlen(text) - 1);
        std::strncat(text, ")", sizeof text - std::strlen(text) - 1);
        write_report("signal", text);
    }
    // Die the way the signal meant: default action, raised again.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

[[noreturn]] void on_terminate() {
    if (!crashing) {
        crashing = 1;
        const char* what = "unknown exception";
        // Lives outside the try block because what points into it until the report is written.
        std::string text;
        if (auto failure = std::current_exception()) {
            try {
                // Rethrowing is how the type and message of the stored exception are reached; both
                // catches end here, so nothing escapes.
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                text = std::string("uncaught exception: ") + e.what();
                what = text.c_str();
            } catch (...) {
                what = "uncaught exception of unknown type";
            }
        } else {
            what = "terminate called without an exception";
        }
        write_report("exception", what);
    }
    // The abort below must not write a second report.
    ::signal(SIGABRT, SIG_DFL);
    // Ends by SIGABRT as an unhandled exception normally does, without going on to the previous
    // terminate handler.
    std::abort();
}

} // namespace

void CrashReporter::set_report_uncaught_exceptions_as_fatal(bool report) {
    if (report == on_) return;
    if (!report) {
        std::set_terminate(previous_terminate);
        for (size_t k = 0; k < sizeof fatal_signals / sizeof fatal_signals[0]; ++k)
            ::sigaction(fatal_signals[k], &previous_actions[k], nullptr);
        reporting = 0;
        on_ = false;
        return;
    }
    const std::string folder = folder_.string();
    std::string error;
    if (folder.empty() || folder.size() >= sizeof report_folder) {
        engine::log_error("Crash reports cannot be written to '" + folder + "'");
        return;
    }
    if (!engine::make_private_folder(folder_, error)) {
        engine::log_error("Crash reports cannot be written: " + error);
        return;
    }
    std::memcpy(report_folder, folder.c_str(), folder.size() + 1);
#ifndef __EMSCRIPTEN__
    // Loads the unwinder now, outside any signal handler.
    void* warm[2];
    ::backtrace(warm, 2);
    // A stack overflow leaves no stack for the handler; it gets its own.
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    ::sigaltstack(&stack, nullptr);
#endif
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (size_t k = 0; k < sizeof fatal_signals / sizeof fatal_signals[0]; ++k)
        ::sigaction(fatal_signals[k], &action, &previous_actions[k]);
    previous_terminate = std::set_terminate(on_terminate);
    reporting = 1;
    on_ = true;
}

} // namespace analytics
