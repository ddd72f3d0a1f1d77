#include "menus/store_links.h"

#include <cctype>

namespace menus {

namespace {

/// `text` with every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") written as
/// %XX, so a key or value from scene data stays one value: an "&" in it cannot start another
/// parameter, nor a "#" a fragment.
void append_encoded(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
}

} // namespace

std::string with_query(std::string_view address, std::string_view key, std::string_view value) {
    std::string out(address);
    out += out.find('?') == std::string::npos ? '?' : '&';
    append_encoded(out, key);
    out += '=';
    append_encoded(out, value);
    return out;
}

} // namespace menus
