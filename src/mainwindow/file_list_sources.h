#pragma once

// Where the file list's entries come from: the open-file dialog's filter
// list and what a drop of files and folders adds.

#include <string>
#include <vector>

#include "jobscript/job_record.h"
#include "platform/platform.h"

namespace cadenzor {

// The Add-files filter list: description and patterns pairs, "|" between.
const std::string& AddFilesFilter();
// The patterns a dropped folder is searched with, joined by ";".
const std::string& DropPatterns();

struct DroppedItems {
    std::vector<JobItem> items;
    // Native paths that are not added, because they would not reach the
    // programs as they are (Platform::PassesFaithfully) or a Windows path
    // cannot hold their names.
    std::vector<std::string> leftOut;
    // Native paths of folders below a dropped one that could not be read.
    std::vector<std::string> unreadable;
    // Native paths of files that are neither files nor folders (a named
    // pipe, a socket, a device), which are not added: reading one could
    // wait for ever. The covers beside the added files count too, since Go
    // would copy them.
    std::vector<std::string> special;
};

// The items a drop adds, for the dropped native paths: a file adds itself,
// whatever its type; a folder adds its matching files and those of every
// folder below it (ListFolderTree). When any of them lies below the dropped
// folder, each item keeps its folder below the one that holds the dropped
// folder ("Library\Artist\Album\"), as a copy of the folder would; a
// folder without such files adds its files as plain items.
DroppedItems ItemsForDrop(Platform& platform, const std::vector<std::string>& nativePaths);

// Takes out of files added alone (through the open-file dialog) those that
// are neither files nor folders, and gives their native paths with those of
// such covers beside the rest.
std::vector<std::string> LeaveOutSpecialFiles(Platform& platform, std::vector<JobItem>& items);

// The message that tells which files were left out and why; empty when none.
std::string LeftOutMessage(const std::vector<std::string>& nativePaths);
// The message that names the files left out as DroppedItems::special; empty
// when none.
std::string SpecialFilesMessage(const std::vector<std::string>& nativePaths);
// The message that names the folders a drop could not read.
std::string UnreadableMessage(const std::vector<std::string>& nativePaths);

// What a drop or an Add listed, as one line beside the list's caption:
// "2,000 files listed from 200 folders", and how much was left out.
std::string ListedText(const DroppedItems& dropped);
// The one message that says, after that line, what was left out and why;
// empty when nothing was.
std::string LeftOutReport(const DroppedItems& dropped);

}  // namespace cadenzor
