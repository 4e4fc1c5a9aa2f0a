// The settings file through the system's own private-profile calls.

#include "platform/win32/win32_api.h"
#include "platform/win32/win32_platform.h"

namespace cadenzor {

std::string Win32Platform::GetPrivateProfileString(const std::string& section, const std::string& key,
                                                   std::size_t bufferSize, const std::string& file) {
    if (bufferSize == 0) return {};
    std::string buffer(bufferSize, '\0');
    const DWORD copied = GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                  static_cast<DWORD>(bufferSize), file.c_str());
    buffer.resize(copied < bufferSize ? copied : bufferSize - 1);
    return buffer;
}

bool Win32Platform::WritePrivateProfileString(const std::string& section, const std::string& key,
                                              const std::string& value, const std::string& file) {
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace cadenzor
