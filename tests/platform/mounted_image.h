#pragma once

// A small file system image, made and mounted for one test and unmounted
// again at its end: the file systems of USB sticks and SD cards (exFAT
// through exfat-fuse or the kernel, FAT through the kernel's vfat), which
// find names without regard to case. Needs root, the tools and the kernel's
// support; SkipReason() says which was missing.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/temp_folder.h"

namespace cadenzor::testing {

enum class ImageKind { ExfatFuse, KernelExfat, Vfat };

inline const char* ImageKindName(ImageKind kind) {
    switch (kind) {
        case ImageKind::ExfatFuse: return "exFAT through exfat-fuse";
        case ImageKind::KernelExfat: return "exFAT through the kernel";
        case ImageKind::Vfat: return "FAT through the kernel's vfat";
    }
    return "";
}

class MountedImage {
public:
    explicit MountedImage(ImageKind kind) {
        if (::geteuid() != 0) {
            skipReason_ = "mounting an image needs root";
            return;
        }
        const std::string image = dir_.Posix("image");
        const std::string mkfs = kind == ImageKind::Vfat ? "mkfs.vfat" : "mkfs.exfat";
        dir_.MakeFolder("stick");
        if (!Run("truncate -s 16M '" + image + "' && " + mkfs + " '" + image + "'")) {
            skipReason_ = mkfs + " (exfatprogs or dosfstools) could not make an image";
            return;
        }
        if (kind == ImageKind::ExfatFuse) {
            // exfat-fuse wants a block device: the image on a loop device.
            loop_ = Output("losetup -f --show '" + image + "'");
            if (loop_.empty()) {
                skipReason_ = "no loop device could be had";
                return;
            }
            mounted_ = Run("mount.exfat-fuse '" + loop_ + "' '" + Posix() + "'");
        } else {
            mounted_ = Run(std::string("mount -t ") + (kind == ImageKind::Vfat ? "vfat" : "exfat") + " -o loop '" +
                           image + "' '" + Posix() + "'");
        }
        if (!mounted_) skipReason_ = std::string(ImageKindName(kind)) + " could not be mounted here";
    }
    ~MountedImage() {
        if (mounted_) Run("umount '" + Posix() + "'");
        if (!loop_.empty()) Run("losetup -d '" + loop_ + "'");
    }
    MountedImage(const MountedImage&) = delete;
    MountedImage& operator=(const MountedImage&) = delete;

    const std::string& SkipReason() const { return skipReason_; }

    // Paths on the mounted file system.
    std::string Posix(const std::string& name = {}) const { return dir_.Posix(name.empty() ? "stick" : "stick/" + name); }
    std::string Windows(const std::string& name = {}) const { return posix::ToWindowsPath(Posix(name)); }
    void Write(const std::string& name, const std::string& bytes) const { dir_.Write("stick/" + name, bytes); }
    std::string Read(const std::string& name) const { return dir_.Read("stick/" + name); }
    void MakeFolder(const std::string& name) const { dir_.MakeFolder("stick/" + name); }

private:
    static bool Run(const std::string& command) {
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    static std::string Output(const std::string& command) {
        std::string out;
        if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
            if (::pclose(pipe) != 0) out.clear();
        }
        while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
        return out;
    }

    TempFolder dir_;
    std::string loop_;
    bool mounted_ = false;
    std::string skipReason_;
};

}  // namespace cadenzor::testing
