// The stand-ins of cmake/web-libcxx/ against what the desktop's standard library gives: built for the
// browser's toolchain and run under Node by tests/web/node-scripts, and built on the desktop as the
// test web.libcxx_gaps_as_on_the_desktop, which shows that the expected texts are the desktop's own,
// so scripts and messages read the same in both builds.
#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace {

// Counts failed checks over the whole run; main turns any nonzero count into exit code 1.
int failures = 0;

// A failure is printed and counted but doesn't stop the run, so one run lists every mismatch.
void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL %s\n", what.c_str());
}

// to_chars writes no terminating zero, so the string is built from the range up to the returned
// end.
template <class T> std::string written(T v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "error";
}

// The type of v picks the from_chars overload, so a float is parsed as a float. The returned
// pointer points into the caller's text, which lets main measure the length used.
template <class T> std::from_chars_result parse(std::string_view text, T& v) {
    return std::from_chars(text.data(), text.data() + text.size(), v);
}

// One parsing case; value and used are compared only when ok is true.
struct Read {
    const char* text;
    bool ok;
    double value;
    size_t used;
};

// The handle has no owner that frees it: whoever calls count_to must destroy it.
struct Counter {
    struct promise_type {
        Counter get_return_object() { return Counter{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspending at the end keeps the coroutine's frame alive, so done() can still be asked
        // and destroy() is still due.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The frame keeps a reference to n, so n must outlive the last resume.
Counter count_to(int& n) {
    ++n;
    co_await std::suspend_always{};
    ++n;
}

} // namespace

int main() {
    // The shorter of plain and exponent form wins, and a tie goes to plain: 100000 takes six
    // characters against five for 1e+05, while 0.001 ties with 1e-03 and stays plain.
    const struct {
        float v;
        const char* text;
    } floats[] = {{0.25f, "0.25"},          {180.f, "180"},       {1e38f, "1e+38"},
                  {100000.f, "1e+05"},      {123456.f, "123456"}, {0.0001f, "1e-04"},
                  {0.001f, "0.001"},        {-3.5f, "-3.5"},      {0.1f, "0.1"},
                  {1.f / 3, "0.33333334"},  {0.f, "0"},           {-0.f, "-0"},
                  {16777216.f, "16777216"}, {1e-5f, "1e-05"},     {3.4028235e38f, "3.4028235e+38"}};
    for (const auto& c : floats) check(written(c.v) == c.text, "to_chars(float) " + written(c.v) + " != " + c.text);
    check(written(0.1) == "0.1", "to_chars(double 0.1)");
    check(written(1.0 / 3) == "0.3333333333333333", "to_chars(double 1/3) " + written(1.0 / 3));
    // 1234.5 needs six characters, so three can't hold it.
    char small[3];
    check(std::to_chars(small, small + sizeof small, 1234.5f).ec == std::errc::value_too_large,
          "too small a buffer");

    // Parsing stops at the first character that doesn't fit: "1e" has no exponent digits, so only
    // the 1 is used. 1e999 is well formed but out of range, so it fails.
    const Read reads[] = {{"1.5", true, 1.5, 3}, {"-2e3", true, -2000, 4}, {"12x", true, 12, 2}, {"1e", true, 1, 1},
                          {".5", true, 0.5, 2},  {"+1", false, 0, 0},      {" 1", false, 0, 0},  {".", false, 0, 0},
                          {"abc", false, 0, 0},  {"1e999", false, 0, 5},   {"0x10", true, 0, 1}};
    for (const auto& r : reads) {
        // No case expects -7, so finding it afterwards shows that a failed parse wrote nothing.
        double v = -7;
        const auto [ptr, ec] = parse(r.text, v);
        const bool ok = ec == std::errc();
        check(ok == r.ok, std::string("from_chars ok ") + r.text);
        check(!ok || v == r.value, std::string("from_chars value ") + r.text);
        check(!ok || size_t(ptr - r.text) == r.used, std::string("from_chars length ") + r.text);
        check(ok || v == -7, std::string("from_chars leaves the value on failure ") + r.text);
    }
    float f = 0;
    check(parse("0.3", f).ec == std::errc() && f == 0.3f, "from_chars(float) rounds once");
    double inf = 0;
    check(parse("inf", inf).ec == std::errc() && inf > 1e308, "from_chars reads inf");

    check(std::bit_cast<uint32_t>(1.0f) == 0x3f800000u, "bit_cast");

    int n = 0;
    Counter c = count_to(n);
    check(n == 0, "a coroutine waits at its start");
    c.handle.resume();
    check(n == 1, "it runs to its first wait");
    c.handle.resume();
    check(n == 2 && c.handle.done(), "and on to its end");
    c.handle.destroy();

    std::printf("%s: %d failures\n", failures ? "FAIL" : "ok", failures);
    return failures ? 1 : 0;
}
