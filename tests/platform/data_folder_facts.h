#pragma once

// A platform whose install prefix, per-user folder and right to write the
// executable's folder are the test's to give, for the choice of data folder.

#include <string>

namespace cadenzor::testing {

template <class Base>
class DataFolderFacts : public Base {
public:
    std::string installedFolder;  // none: no copy is installed
    std::string userFolder;
    bool executableFolderWritable = true;
    // Portable before any settings are saved, as on Windows; else only a
    // program folder holding Cadenzor.ini is, as on POSIX.
    bool portableWithoutSettings = false;
    int writeChecks = 0;

    bool PortableWithoutSettings() override { return portableWithoutSettings; }

    std::string InstalledProgramFolder() override { return installedFolder; }
    std::string UserDataFolder() override { return userFolder; }
    bool CanWriteFolder(const std::string& folder) override {
        ++writeChecks;
        return folder == this->ExecutableFolder() ? executableFolderWritable : Base::CanWriteFolder(folder);
    }
};

}  // namespace cadenzor::testing
