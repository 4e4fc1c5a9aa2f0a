/*
 * Puts the open-file dialog, folder browser and message box behind one process-wide SeamState.
 * Each call first records what it was asked (filter pieces, opening folder, message text), then
 * takes a queued answer if there is one, cancels when answersOnly is set, and otherwise shows a
 * real Qt dialog. Queued and real answers go through the same OpenResultFor conversion and the
 * same PassesFaithfully check, so tests cover that path too. Reset gives the next test a fresh
 * state.
 */
#include "platform/qt/dialog_seams.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>
#include <cmath>
#include <optional>

#include "platform/platform.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/open_file_dialog.h"

namespace cadenzor {
namespace {

struct SeamState {
    // Queues are first in, first out: each seam call takes the front answer.
    std::deque<std::vector<std::string>> openAnswers;
    std::deque<std::string> folderAnswers;
    bool answersOnly = false;
    std::vector<ShownMessage> messages;
    std::vector<std::string> lastOpenFilter;
    std::string lastOpeningFolder;
};

SeamState& State() {
    // Made on first use and shared by every seam call, so answers a test queues stay until they
    // are taken or Reset runs.
    static SeamState state;
    return state;
}

// Places a dialog in the middle of its screen, halves going to the even pixel.
void CentreOnScreen(QWidget& dialog) {
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The dialog is laid out first so that frameGeometry gives the size it will actually have.
    dialog.adjustSize();
    const QRect area = screen->geometry();
    const QSize size = dialog.frameGeometry().size();
    // Example: a 1920-pixel screen and a 601-pixel dialog give 960 - 300.5 = 659.5, which rounds
    // to 660.
    const int left = static_cast<int>(std::nearbyint(area.width() / 2.0 - size.width() / 2.0));
    const int top = static_cast<int>(std::nearbyint(area.height() / 2.0 - size.height() / 2.0));
    dialog.move(area.x() + left, area.y() + top);
}

std::string WindowsFolder(const std::string& nativeFolder) {
    return CurrentPlatform().FromNativePath(nativeFolder);
}

bool IsDriveRoot(const std::string& folder) {
    // Only a three-character "X:\" counts; the letter itself is not checked.
    return folder.size() == 3 && folder[1] == ':' && folder[2] == '\\';
}

std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder;
}

}  // namespace

std::vector<std::string> SplitDialogFilter(const std::string& filter) {
    // Example: "Audio|*.wav|All|*.*" gives four pieces; an empty field in the middle is kept so
    // descriptions and patterns stay paired.
    if (filter.empty()) return {"All Files (*.*)", "*.*"};
    std::vector<std::string> pieces(1);
    for (char c : filter) {
        if (c == '|' || c == '\0')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    // The record's list ends in NULs; they do not open another entry.
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

OpenDialogResult OpenResultFor(const std::vector<std::string>& nativePaths) {
    OpenDialogResult result;
    // An empty list yields the default result, which is marked cancelled.
    if (nativePaths.empty()) return result;
    // The folder comes from the first path alone, since all chosen paths share one folder.
    const QFileInfo first(FromAnsi(nativePaths.front()));
    std::string folder = WindowsFolder(ToAnsi(first.absolutePath()));
    for (const std::string& path : nativePaths) {
        // A left-out path adds neither to Files nor to Count, so a choice where every path is left
        // out comes back not cancelled, with Count 0.
        if (!CurrentPlatform().PassesFaithfully(path)) {
            result.LeftOut.push_back(path);
            continue;
        }
        result.Files.push_back(ToAnsi(QFileInfo(FromAnsi(path)).fileName()));
    }
    if (nativePaths.size() == 1) {
        folder = WithBackslash(folder);
    } else if (!IsDriveRoot(folder)) {
        while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    }
    result.Folder = folder;
    result.Count = static_cast<int>(result.Files.size());
    result.Cancelled = false;
    return result;
}

OpenDialogResult ShowOpenDialog(QWidget* owner, const std::string& filter, const std::string& startFolder) {
    SeamState& state = State();
    // Recorded before any answer is taken, so tests can check what was asked even when the answer
    // was queued.
    state.lastOpenFilter = SplitDialogFilter(filter);
    state.lastOpeningFolder = OpeningFolder(startFolder);
    // A queued answer wins over answersOnly; a queued empty list reaches OpenResultFor and comes
    // back cancelled.
    if (!state.openAnswers.empty()) {
        std::vector<std::string> answer = std::move(state.openAnswers.front());
        state.openAnswers.pop_front();
        return OpenResultFor(answer);
    }
    if (state.answersOnly) return {};

    const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(owner, state.lastOpenFilter, startFolder);
    CentreOnScreen(*dialog);
    // A rejected dialog returns the default result, which is marked cancelled.
    if (dialog->exec() != QDialog::Accepted) return {};
    std::vector<std::string> chosen;
    for (const QString& path : dialog->selectedFiles()) chosen.push_back(ToAnsi(path));
    return OpenResultFor(chosen);
}

std::string BrowseForFolder(QWidget* owner, const std::string& title, const std::string& startFolder) {
    SeamState& state = State();
    state.lastOpeningFolder = OpeningFolder(startFolder);
    std::optional<std::string> native;
    if (!state.folderAnswers.empty()) {
        native = std::move(state.folderAnswers.front());
        state.folderAnswers.pop_front();
    } else if (!state.answersOnly) {
        const std::unique_ptr<QFileDialog> dialog = MakeFolderDialog(owner, FromAnsi(title), startFolder);
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            native = ToAnsi(dialog->selectedFiles().front());
    }
    // Covers both no answer and an empty answer, which count as cancelled.
    if (!native || native->empty()) return {};
    // Such a folder would reach the programs as another folder.
    if (!CurrentPlatform().PassesFaithfully(*native)) {
        ShowMessage(owner,
                    "The folder \"" + *native +
                        "\" cannot be used, because its name holds a backslash or characters that are not "
                        "UTF-8, which cannot be passed to the programs as they are.",
                    MessageIcon::Information);
        return {};
    }
    // A folder that already ends in a backslash, such as a drive root, gets no second one.
    return WithBackslash(WindowsFolder(*native));
}

int TitleRoom(const QString& title) {
    // Example: a caption 60 pixels wide in the application font needs 200 pixels of window width.
    return QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarControls;
}

std::unique_ptr<QMessageBox> MessageBoxFor(QWidget* owner, const std::string& text, MessageIcon icon) {
    auto box = std::make_unique<QMessageBox>(
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("Cadenzor"),
        FromAnsi(text), QMessageBox::Ok, owner);
    // The window manager draws the caption in the frame beside its own
    // buttons and elides what does not fit: a box as narrow as a short
    // message showed "C…or". A row as wide as the caption needs keeps it whole.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(TitleRoom(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    return box;
}

void ShowMessage(QWidget* owner, const std::string& text, MessageIcon icon) {
    SeamState& state = State();
    // Recorded even when no box is shown, so tests see every message; the box is destroyed once
    // exec returns.
    state.messages.push_back({text, icon});
    if (state.answersOnly) return;
    MessageBoxFor(owner, text, icon)->exec();
}

namespace DialogSeams {
void QueueOpenAnswer(std::vector<std::string> nativePaths) {
    State().openAnswers.push_back(std::move(nativePaths));
}
void QueueFolderAnswer(std::string nativeFolder) { State().folderAnswers.push_back(std::move(nativeFolder)); }
void SetAnswersOnly(bool answersOnly) { State().answersOnly = answersOnly; }
const std::vector<ShownMessage>& Messages() { return State().messages; }
const std::vector<std::string>& LastOpenFilter() { return State().lastOpenFilter; }
const std::string& LastOpeningFolder() { return State().lastOpeningFolder; }
// Replaces the whole state: queues, recorded messages and answersOnly all go back to their
// defaults.
void Reset() { State() = SeamState(); }
}  // namespace DialogSeams

}  // namespace cadenzor
