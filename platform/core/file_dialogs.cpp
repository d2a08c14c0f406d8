// The open and save dialogs: the request checked and read, the toolkit's dialog run modally, the
// path proposed checked against the flags (with a box and back to the dialog when it fails), and
// the answer written back. Implements platform/common_dialogs.h.
#include "platform/common_dialogs.h"

#include "platform/core/backend_file_dialog.h"
#include "platform/core/focus_capture.h"
#include "platform/core/interface_thread.h"
#include "platform/core/modal_loop.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {

thread_local DWORD lastError = 0;

constexpr const char* openTitle = "Open";
constexpr const char* saveTitle = "Save As";

std::vector<std::string> SplitPatterns(std::string_view patterns) {
    std::vector<std::string> split;
    while (!patterns.empty()) {
        std::size_t end = patterns.find(';');
        std::string_view one = patterns.substr(0, end);
        std::size_t first = one.find_first_not_of(' ');
        if (first != std::string_view::npos) {
            one = one.substr(first, one.find_last_not_of(' ') - first + 1);
            split.emplace_back(one);
        }
        patterns = end == std::string_view::npos ? std::string_view() : patterns.substr(end + 1);
    }
    if (split.empty()) {
        split.emplace_back("*");
    }
    return split;
}

// The pairs of the double-zero list, up to the first empty description or pattern list.
std::vector<FileDialogFilter> ParseFilters(LPCSTR list) {
    std::vector<FileDialogFilter> filters;
    while (list != nullptr && *list != '\0') {
        std::string_view description = list;
        LPCSTR patterns = list + description.size() + 1;
        if (*patterns == '\0') {
            break;
        }
        std::string_view patternText = patterns;
        filters.push_back({std::string(description), SplitPatterns(patternText)});
        list = patterns + patternText.size() + 1;
    }
    return filters;
}

FileDialogRequest ReadRequest(const OPENFILENAMEA& ofn, bool save) {
    FileDialogRequest request;
    request.save = save;
    request.title = ofn.lpstrTitle != nullptr ? ofn.lpstrTitle : save ? saveTitle : openTitle;
    request.initialDirectory = ofn.lpstrInitialDir != nullptr ? ofn.lpstrInitialDir : "";
    request.initialName.assign(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    request.filters = ParseFilters(ofn.lpstrFilter);
    if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= request.filters.size()) {
        request.filterIndex = ofn.nFilterIndex - 1;
    }
    request.defaultExtension = ofn.lpstrDefExt != nullptr ? ofn.lpstrDefExt : "";
    return request;
}

// Whether the dialog may end with the path; otherwise the user has been told why (or has
// answered No to the overwrite question) and goes back to the dialog.
bool PathAcceptable(const std::string& path, const OPENFILENAMEA& ofn, bool save,
                    const std::string& title) {
    std::filesystem::path chosen(path);
    std::string name = chosen.filename().string();
    std::error_code error;
    bool fileExists = std::filesystem::exists(chosen, error);
    bool mustExist = (ofn.Flags & OFN_FILEMUSTEXIST) != 0;
    if ((mustExist || (ofn.Flags & OFN_PATHMUSTEXIST)) &&
        !std::filesystem::is_directory(chosen.parent_path(), error)) {
        std::string text = path + "\nThe folder does not exist.\nCheck the path and try again.";
        MessageBoxA(ofn.hwndOwner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (mustExist && !fileExists) {
        std::string text = name + "\nFile not found.\nCheck the file name and try again.";
        MessageBoxA(ofn.hwndOwner, text.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (save && (ofn.Flags & OFN_OVERWRITEPROMPT) && fileExists) {
        // No is the default: Enter alone does not replace a file.
        std::string text = name + " already exists.\nDo you want to replace it?";
        return MessageBoxA(ofn.hwndOwner, text.c_str(), title.c_str(),
                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
    }
    return true;
}

// The path and what is read off it into the record; FALSE with FNERR_BUFFERTOOSMALL, and the
// size needed in the first two bytes, when it does not fit.
BOOL WriteAnswer(OPENFILENAMEA& ofn, const FileDialogAnswer& answer, std::size_t filterCount) {
    const std::string& path = answer.path;
    std::size_t needed = path.size() + 1;
    if (needed > ofn.nMaxFile) {
        if (ofn.nMaxFile >= 2) {
            auto size = static_cast<WORD>(needed > 0xFFFF ? 0xFFFF : needed);
            std::memcpy(ofn.lpstrFile, &size, sizeof size);
        }
        lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), needed);
    std::size_t nameStart = path.rfind('/') + 1; // 0 without a folder
    std::size_t dot = path.rfind('.');
    ofn.nFileOffset = static_cast<WORD>(nameStart);
    ofn.nFileExtension =
        static_cast<WORD>(dot != std::string::npos && dot >= nameStart ? dot + 1 : path.size());
    if (ofn.lpstrFileTitle != nullptr && ofn.nMaxFileTitle > 0) {
        std::size_t length = std::min<std::size_t>(path.size() - nameStart, ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, path.c_str() + nameStart, length);
        ofn.lpstrFileTitle[length] = '\0';
    }
    if (filterCount > 0) {
        ofn.nFilterIndex = static_cast<DWORD>(answer.filterIndex + 1);
    }
    return TRUE;
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save) {
    lastError = 0;
    if (ofn == nullptr) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    if (ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!PlatformStarted() || !IsInterfaceThread() || ofn->lpstrFile == nullptr ||
        ofn->nMaxFile == 0) {
        lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    FileDialogRequest request = ReadRequest(*ofn, save);
    HWND focusBefore = GetFocus();
    FileDialogAnswer answer;
    FileDialogWidget* dialog = ShowFileDialogWidget(ofn->hwndOwner, request, answer);
    bool chosen = false;
    for (;;) {
        RunModalLoop([&answer] { return answer.given; });
        // Cancelled, or left by a quit request.
        if (!answer.given || !answer.accepted) {
            break;
        }
        if (PathAcceptable(answer.path, *ofn, save, request.title)) {
            chosen = true;
            break;
        }
        answer.given = false;
        ResumeFileDialogWidget(dialog);
    }
    CloseFileDialogWidget(dialog);
    ReturnFocusAfterModal(focusBefore, ofn->hwndOwner);
    return chosen ? WriteAnswer(*ofn, answer, request.filters.size()) : FALSE;
}

} // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
    return RunFileDialog(request, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* request) {
    return RunFileDialog(request, true);
}

DWORD CommDlgExtendedError() {
    return lastError;
}
