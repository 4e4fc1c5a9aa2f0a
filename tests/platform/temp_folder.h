#pragma once

// A fresh folder under the POSIX temporary folder, removed with everything
// in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix/windows_paths.h"

namespace cadenzor::testing {

class TempFolder {
public:
    TempFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "cadenzor-test-XXXXXX").string();
        path_ = ::mkdtemp(templ.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The POSIX path of a name inside the folder (the folder itself for "").
    std::string Posix(const std::string& name = {}) const { return name.empty() ? path_ : path_ + "/" + name; }
    // The same in Windows form, as the rest of the system holds it.
    std::string Windows(const std::string& name = {}) const { return posix::ToWindowsPath(Posix(name)); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Posix(name), std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Posix(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void MakeFolder(const std::string& name) const { std::filesystem::create_directories(Posix(name)); }

private:
    std::string path_;
};

}  // namespace cadenzor::testing
