#include "platform/posix/name_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>

namespace cadenzor::posix {

namespace {

// statfs's f_type for every FUSE file system: their inode numbers are the
// FUSE daemon's, and exfat-fuse hands out one per spelling of a name.
constexpr long kFuseSuperMagic = 0x65735546;

// The test name ends in "aé" (é composed); each lookup changes one thing.
constexpr char kEnding[] = "-a\xC3\xA9";
constexpr char kAsciiCaseVariant[] = "-A\xC3\xA9";
constexpr char kOtherCaseVariant[] = "-a\xC3\x89";    // É
constexpr char kNormalFormVariant[] = "-ae\xCC\x81";  // e and a combining acute

bool Found(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::optional<NameRules> ProbeNameRules(const std::string& folder) {
    const std::string base = folder + (folder.ends_with('/') ? "" : "/") + ".cadenzor-names-XXXXXX";
    std::string path = base + kEnding;
    const int fd = ::mkstemps(path.data(), static_cast<int>(sizeof kEnding - 1));
    if (fd < 0) return std::nullopt;
    ::close(fd);
    const std::string stem = path.substr(0, base.size());
    NameRules rules;
    rules.foldsAsciiCase = Found(stem + kAsciiCaseVariant);
    rules.foldsOtherCase = Found(stem + kOtherCaseVariant);
    rules.joinsNormalForms = Found(stem + kNormalFormVariant);
    struct statfs fileSystem {};
    rules.trustsFileIndex =
        !(::statfs(folder.c_str(), &fileSystem) == 0 && static_cast<long>(fileSystem.f_type) == kFuseSuperMagic);
    ::unlink(path.c_str());
    return rules;
}

}  // namespace cadenzor::posix
