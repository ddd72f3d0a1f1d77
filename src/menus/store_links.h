#pragma once
#include <string>
#include <string_view>

namespace menus {

/// `address` with the query `key`=`value` appended, after "?" or, when the address already has a
/// query, after "&": with_query("https://a.example/app?id=x", "referrer", "menu") ends "&referrer=menu".
/// Key and value are percent-encoded ("a&b" goes as "a%26b"); the address is taken as written.
std::string with_query(std::string_view address, std::string_view key, std::string_view value);

} // namespace menus
