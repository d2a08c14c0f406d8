// What the core asks of the backend for the file dialogs: the toolkit's file dialog, modal for
// the whole program, centred over its owner's window, which proposes a path and leaves it to the
// core to take it or to send the user back. Implemented by the backend; interface thread only.
#pragma once

#include "platform/win32_types.h"

#include <string>
#include <vector>

// One entry of the file type list: its text and the patterns it shows ("*.scn").
struct FileDialogFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// Texts and paths in UTF-8.
struct FileDialogRequest {
    bool save = false;                     // a name to save under, else a file to open
    std::string title;                     // the caption
    std::string initialDirectory;          // empty: the current folder
    std::string initialName;               // put into the name field; may name a folder too
    std::vector<FileDialogFilter> filters; // empty: every file
    std::size_t filterIndex = 0;           // 0-based entry shown first
    std::string defaultExtension;          // without the dot; added to a name typed without one
};

// What the user did last: `given` turns true (and the interface thread wakes) when the user
// accepts a path or cancels.
struct FileDialogAnswer {
    bool given = false;
    bool accepted = false;       // a path, else cancelled (Esc, Cancel, the close box)
    std::string path;            // absolute, default extension added
    std::size_t filterIndex = 0; // 0-based entry chosen
};

struct FileDialogWidget;
// The dialog, shown, with the keyboard in its name field.
FileDialogWidget* ShowFileDialogWidget(HWND owner, const FileDialogRequest& request,
                                       FileDialogAnswer& answer);
// The core turned the proposed path down (after its own box): the dialog is in front again,
// takes input, and `answer` waits for the next proposal.
void ResumeFileDialogWidget(FileDialogWidget* dialog);
// Lets the dialog go, once its modal loop has ended.
void CloseFileDialogWidget(FileDialogWidget* dialog);
