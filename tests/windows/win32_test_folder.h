/*
 * Gives each test an empty folder below the system's temporary folder, named after the process id,
 * made in SetUp and deleted with everything in it in TearDown; tests use platform and folder.
 */
#pragma once

// A fresh folder below Windows' temporary folder for each test, removed with
// everything in it afterwards.

#include <gtest/gtest.h>

#include "platform/win32/win32_api.h"

#include <string>

#include "platform/win32/win32_platform.h"

namespace cadenzor {

class Win32TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string temp = platform.GetTempPath();
        ASSERT_FALSE(temp.empty());
        // The folder ends in a backslash, so tests append names to it directly.
        folder = temp + "cadenzor-test-" + std::to_string(GetCurrentProcessId()) + "\\";
        ASSERT_TRUE(platform.MakeSureDirectoryPathExists(folder));
    }
    void TearDown() override { RemoveTree(folder); }

    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAA data;
        // dir ends in a backslash, so appending * lists its contents.
        HANDLE search = FindFirstFileA((dir + "*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                if (name == "." || name == "..") continue;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(dir + name + "\\");
                } else {
                    // The attributes the tests set are reset to normal before the file is deleted.
                    SetFileAttributesA((dir + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA((dir + name).c_str());
                }
            } while (FindNextFileA(search, &data));
            FindClose(search);
        }
        // The folder is removed last, once its contents are gone.
        RemoveDirectoryA(dir.c_str());
    }

    Win32Platform platform;
    std::string folder;  // ends in a backslash
};

}  // namespace cadenzor
