#pragma once

// The platform's modal dialogs behind seams: the open-file dialog, the folder
// browser and the message box. Tests pre-answer them (DialogSeams::Queue...)
// so nothing modal ever blocks a headless run; every message shown is kept.

#include <QString>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/message_icon.h"

class QMessageBox;
class QWidget;

namespace cadenzor {

struct OpenDialogResult {
    int Count = 0;
    // The chosen names without folder, in the dialog's order (Files[0] is the
    // first; the count is not capped).
    std::vector<std::string> Files;
    // In Windows form; ends in "\" for one file, and for several only when it
    // is a drive's root. Empty when cancelled.
    std::string Folder;
    bool Cancelled = true;
    // Chosen files left out of Files because their paths would not reach the
    // programs as they are (Platform::PassesFaithfully), for telling the user.
    std::vector<std::string> LeftOut;
};

// The multi-select open-file dialog titled "Open", centred on the screen.
// filter: description|patterns|description|patterns..., "|" or NUL between the
// fields; empty means "All Files (*.*)" with "*.*". The first pair is
// preselected. startFolder: the native folder it opens in, when it exists
// (OpeningFolder, platform/qt/open_file_dialog.h).
OpenDialogResult ShowOpenDialog(QWidget* owner, const std::string& filter, const std::string& startFolder = {});

// The folder browser; the chosen folder in Windows form with one trailing
// backslash, or the empty text when cancelled. A folder whose path would not
// reach the programs as it is (Platform::PassesFaithfully) is refused with a
// message, as if cancelled. It opens in startFolder as the open-file dialog.
std::string BrowseForFolder(QWidget* owner, const std::string& title, const std::string& startFolder = {});

// A message box captioned "Cadenzor" with one OK button.
void ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon);

// The box ShowMessage shows, not yet shown; wide enough for its caption.
std::unique_ptr<QMessageBox> MessageBoxFor(QWidget* owner, const std::string& text, MessageIcon icon);
// What a window's width must leave for its caption in a window manager's
// frame: the caption in the application font, plus the frame's icon, its
// three buttons and their margins.
inline constexpr int kTitleBarControls = 140;
int TitleRoom(const QString& title);

// The pieces of a filter text: description, patterns, description, ...
std::vector<std::string> SplitDialogFilter(const std::string& filter);

// The result for a list of chosen native paths (all in one folder), as the
// platform's dialog reports it.
OpenDialogResult OpenResultFor(const std::vector<std::string>& nativePaths);

// Answers for tests. While a queue holds an answer, the seam takes it instead
// of showing a dialog; with an empty queue and answersOnly set, a seam cancels.
struct ShownMessage {
    std::string text;
    MessageIcon icon;
};

namespace DialogSeams {
// Native paths the next open-file dialog returns; an empty list cancels.
void QueueOpenAnswer(std::vector<std::string> nativePaths);
// The native folder the next browser returns; the empty text cancels.
void QueueFolderAnswer(std::string nativeFolder);
// Whether a seam without an answer cancels instead of showing a dialog.
void SetAnswersOnly(bool answersOnly);
// Every message shown (or answered) since the last Reset.
const std::vector<ShownMessage>& Messages();
// What the last open-file dialog was asked: its filter pieces.
const std::vector<std::string>& LastOpenFilter();
// The native folder the last open-file dialog or folder browser opened in
// (or, answered, would have opened in).
const std::string& LastOpeningFolder();
void Reset();
}  // namespace DialogSeams

}  // namespace cadenzor
