#pragma once

// A platform that counts every look it is asked to take at a file or
// folder, one at a time or many at once, by path.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace cadenzor::testing {

template <typename Base>
class LookCounting : public Base {
public:
    std::map<std::string, int> looks;

    std::optional<FileId> ExistingFileId(const std::string& path) override {
        ++looks[path];
        return Base::ExistingFileId(path);
    }
    bool IsFolder(const std::string& path) override {
        ++looks[path];
        return Base::IsFolder(path);
    }
    std::optional<FileFacts> FactsOf(const std::string& path) override {
        ++looks[path];
        return Base::FactsOf(path);
    }
    std::vector<std::optional<FileFacts>> FactsOfEach(const std::vector<std::string>& paths) override {
        for (const std::string& path : paths) ++looks[path];
        return Base::FactsOfEach(paths);
    }
};

}  // namespace cadenzor::testing
