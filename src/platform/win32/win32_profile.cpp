// The settings file through the system's own private-profile calls.

#include <algorithm>

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"

namespace cadenzor {

namespace {

// The first buffer of a whole-value read, enough for nearly every setting.
constexpr std::size_t kFirstWholeBuffer = 256;
constexpr std::size_t kLargestBuffer = MAXDWORD;

// What the call copies into a buffer of that many characters.
std::string ReadIntoBuffer(const std::string& section, const std::string& key, std::size_t bufferSize,
                           const std::string& file) {
    std::string buffer(bufferSize, '\0');
    const DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), file.c_str());
    buffer.resize(copied < bufferSize ? copied : bufferSize - 1);
    return buffer;
}

}  // namespace

std::string Win32Platform::GetPrivateProfileString(const std::string& section, const std::string& key,
                                                   std::size_t bufferSize, const std::string& file) {
    if (bufferSize == 0) return {};
    if (bufferSize != kWholeProfileValue)
        return ReadIntoBuffer(section, key, std::min(bufferSize, kLargestBuffer), file);
    // The call cannot tell how long a value is: it returns bufferSize - 1
    // when the value filled the buffer, cut or not. Such a value is read
    // again with twice the room until it leaves room to spare.
    for (std::size_t size = kFirstWholeBuffer;; size = std::min(size * 2, kLargestBuffer)) {
        std::string value = ReadIntoBuffer(section, key, size, file);
        if (value.size() + 1 < size || size == kLargestBuffer) return value;
    }
}

bool Win32Platform::WritePrivateProfileString(const std::string& section, const std::string& key,
                                              const std::string& value, const std::string& file) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace cadenzor
