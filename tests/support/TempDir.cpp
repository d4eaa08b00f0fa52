/*
 * Makes a uniquely named folder under the system temp folder and deletes it, with everything in
 * it, on destruction. The static helpers write and read whole files as raw bytes, and a write
 * creates missing parent folders first.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarnel::test {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tarnel-test-XXXXXX").string();
    // mkdtemp swaps the trailing XXXXXX in the buffer in place, so path_ gets the real name only
    // after it succeeds.
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempDir::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace tarnel::test
