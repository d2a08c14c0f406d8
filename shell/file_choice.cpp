/*
 * Runs the system's modal open or save dialog and hands back the chosen path. Both public
 * functions go through one helper, whose save flag picks the dialog and its checks on the name;
 * the caller's string is written only after a successful choice.
 */
#include "shell/file_choice.h"

#include "platform/common_dialogs.h"

#include <vector>

namespace {

// Long enough for any path the file system takes.
constexpr DWORD PATH_BUFFER_SIZE = 4096;

bool Choose(HWND owner, const char* title, const char* filter, const char* extension, bool save,
            std::string& path) {
    // The dialog takes the buffer's content as the first proposed name, so it starts as zeros:
    // nothing is proposed.
    std::vector<char> chosen(PATH_BUFFER_SIZE, '\0');
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen.data();
    request.nMaxFile = PATH_BUFFER_SIZE;
    request.lpstrTitle = title;
    request.lpstrDefExt = extension;
    request.Flags =
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    BOOL chose = save ? GetSaveFileNameA(&request) : GetOpenFileNameA(&request);
    // Cancelling and a failed dialog both end here, and path keeps its old value.
    if (!chose) {
        return false;
    }
    path = chosen.data();
    return true;
}

} // namespace

bool ChooseFileToOpen(HWND owner, const char* title, const char* filter, std::string& path) {
    return Choose(owner, title, filter, nullptr, false, path);
}

bool ChooseFileToSave(HWND owner, const char* title, const char* filter, const char* extension,
                      std::string& path) {
    return Choose(owner, title, filter, extension, true, path);
}
