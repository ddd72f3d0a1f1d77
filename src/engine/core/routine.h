#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

/// A timed routine: a coroutine a component starts and the scheduler resumes when its wait is
/// over. Write it as `Routine DelayP() { co_await wait_seconds(1); ... }`.
class Routine {
  public:
    /// What the routine waits for before its next step.
    enum class Wait { none, seconds, frame };

    struct promise_type {
        Wait wait = Wait::none;
        double seconds = 0.0;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The scheduler takes the first step itself, inside the callback guard.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    /// True when the routine holds a coroutine that has not finished.
    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs the next step; rethrows whatever escaped the step.
    void resume() {
        handle_.promise().wait = Wait::none;
        handle_.resume();
        if (auto failure = std::exchange(handle_.promise().failure, nullptr)) std::rethrow_exception(failure);
    }
    /// What the step that just ran asked to wait for.
    Wait wait() const { return handle_.promise().wait; }
    double wait_seconds() const { return handle_.promise().seconds; }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that suspends a routine for a number of seconds of game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

/// Awaitable that suspends a routine until the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::frame; }
    void await_resume() const noexcept {}
};

/// `co_await wait_seconds(1)`: wait one second of game time (frozen while the time scale is 0).
inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds}; }
/// `co_await next_frame()`: wait until the next frame's routine step.
inline WaitFrame next_frame() { return WaitFrame{}; }

} // namespace engine
