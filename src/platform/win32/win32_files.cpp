// Folders, file searches and whole-file reads and writes.

#include <algorithm>

#include "platform/win32/win32_api.h"  // first: the headers below need it

#include <imagehlp.h>

#include "platform/win32/win32_platform.h"

namespace cadenzor {

namespace {

// Closes a Win32 handle when it goes out of scope.
class HandleGuard {
public:
    explicit HandleGuard(HANDLE handle) : handle_(handle) {}
    ~HandleGuard() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HandleGuard(const HandleGuard&) = delete;
    HandleGuard& operator=(const HandleGuard&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

constexpr DWORD kMaxChunk = 1u << 20;

}  // namespace

std::string Win32Platform::GetTempPath() {
    char buffer[256];
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    // Zero is a failure; a length of the buffer's size or more is the size a
    // path that did not fit would need.
    if (length == 0 || length >= sizeof buffer) return {};
    return std::string(buffer, length);
}

bool Win32Platform::MakeSureDirectoryPathExists(const std::string& path) {
    return ::MakeSureDirectoryPathExists(path.c_str()) != FALSE;
}

std::vector<FoundEntry> Win32Platform::FindFiles(const std::string& pattern) {
    std::vector<FoundEntry> entries;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        FoundEntry entry;
        entry.name = data.cFileName;  // up to its terminating NUL
        entry.directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
        entry.system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
        entries.push_back(std::move(entry));
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return entries;
}

bool Win32Platform::IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Win32Platform::WriteFile(const std::string& path, const std::string& bytes, bool append) {
    HandleGuard file(CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxChunk));
        DWORD written = 0;
        if (!::WriteFile(file.get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

std::optional<std::string> Win32Platform::ReadFile(const std::string& path) {
    HandleGuard file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return std::nullopt;
        if (got == 0) break;
        bytes.append(chunk, got);
    }
    return bytes;
}

std::string Win32Platform::ExecutableFolder() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
    const std::size_t slash = buffer.find_last_of('\\');
    if (slash == std::string::npos) return {};
    // A drive's root keeps its backslash ("C:\"), every other folder loses it.
    const bool root = slash == 2 && buffer[1] == ':';
    return buffer.substr(0, root ? slash + 1 : slash);
}

std::string Win32Platform::FromNativePath(const std::string& nativePath) {
    std::string path = nativePath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string Win32Platform::ToNativePath(const std::string& windowsPath) { return windowsPath; }

bool Win32Platform::PassesFaithfully(const std::string&) { return true; }

std::optional<std::string> Win32Platform::ResolveTypedFolder(const std::string& folderText) { return folderText; }

std::optional<FileId> Win32Platform::ExistingFileId(const std::string& path) {
    // No access is asked for: opening only to read the attributes works on
    // files that others hold open, and the backup flag opens folders too.
    HandleGuard file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (file.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace cadenzor
