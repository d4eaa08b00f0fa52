#pragma once
#include <string>
#include <string_view>

namespace tarnel {

// The name of an address's site as a folder name: "www.example.com" gives "example", a numeric host stays
// whole ("127.0.0.1:8080" gives "127.0.0.1_8080"); characters a file name cannot hold become '_'.
std::string siteName(std::string_view url);

} // namespace tarnel
