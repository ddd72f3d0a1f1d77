#include "engine/app/application.h"

#include <cctype>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(text[k])) != prefix[k]) return false;
    return true;
}

// Characters that could split the address into several arguments or words for a shell-minded
// opener, or smuggle in a second command line.
bool is_unsafe_char(unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>';
}

bool is_host_char(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

/// Why the authority of an address names no host it may be handed to, or empty when it does.
std::string host_problem(std::string_view authority) {
    // Drop user info and port: "user@host:8080" names the host "host".
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    const std::string bad = "its host '" + std::string(authority) + "' is not a host name";
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return bad;
        for (char c : authority.substr(1, close - 1))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return bad;
        authority.remove_prefix(close + 1);
        return authority.empty() || authority.front() == ':' ? "" : bad;
    }
    if (auto colon = authority.find(':'); colon != std::string_view::npos) authority = authority.substr(0, colon);
    if (authority.empty()) return "it names no host";
    for (char c : authority)
        if (!is_host_char(static_cast<unsigned char>(c))) return bad;
    return {};
}

// The log shows the address as given, with control characters spelled out so a refused address
// cannot forge log lines.
std::string printable(std::string_view url) {
    std::string out;
    for (char ch : url) {
        // Where char is signed, bytes above 0x7f would be negative without this cast and would be
        // escaped as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

Application::Application(World& world, AppBackend& backend) : world_(world), backend_(backend) {}

std::string Application::web_url_problem(std::string_view url) {
    std::string_view rest;
    if (starts_with_nocase(url, "http://"))
        rest = url.substr(7);
    else if (starts_with_nocase(url, "https://"))
        rest = url.substr(8);
    else
        return "only http and https addresses are opened";
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return "it holds a space or a control character";
        if (is_unsafe_char(c)) return std::string("it holds the character ") + ch;
    }
    return host_problem(rest.substr(0, rest.find_first_of("/?#")));
}

bool Application::is_safe_web_url(std::string_view url) { return web_url_problem(url).empty(); }

bool Application::open_url(std::string_view url) {
    if (std::string problem = web_url_problem(url); !problem.empty()) {
        log_warning("Refused to open '" + printable(url) + "': " + printable(problem));
        return false;
    }
    const std::string address(url);
    if (!backend_.open_url(address)) {
        log_warning("Could not open '" + address + "'");
        return false;
    }
    log_info("Opened '" + address + "'");
    return true;
}

void Application::quit() { world_.request_quit(); }

// An override of zero or less counts as unset.
int Application::system_memory_mb() const {
    return memory_override_mb_ > 0 ? memory_override_mb_ : backend_.system_memory_mb();
}

} // namespace engine
