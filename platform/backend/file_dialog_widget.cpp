// The toolkit's file dialog (its own widgets, never the desktop's, so that it behaves the same
// everywhere, offscreen included) for the core's open and save dialogs: the backend's side of
// core/backend_file_dialog.h.
#include "platform/backend/modal_placement.h"
#include "platform/backend/system_font.h"
#include "platform/core/backend_file_dialog.h"
#include "platform/core/interface_thread.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>

namespace {

QString TextOf(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// "Description (*.a *.b)": the toolkit takes the patterns from the last parentheses and, with
// HideNameFilterDetails, shows only what comes before them, the program's own description.
QString NameFilterOf(const FileDialogFilter& filter) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) {
        patterns << TextOf(pattern);
    }
    return TextOf(filter.description) + " (" + patterns.join(' ') + ")";
}

// Accepting a file or cancelling only proposes it to the core, which ends the dialog or sends
// the user back: the toolkit's own checks would run boxes of their own event loop, where the
// program's messages are not served. A folder typed or chosen is opened, as the toolkit does.
class ProgramFileDialog : public QFileDialog {
  public:
    ProgramFileDialog(QWidget* owner, FileDialogAnswer& answer)
        : QFileDialog(owner), answer_(&answer) {}

    void accept() override {
        if (answer_ == nullptr || answer_->given) {
            return;
        }
        QStringList files = selectedFiles();
        if (files.isEmpty()) {
            return;
        }
        if (QFileInfo(files.first()).isDir()) {
            QFileDialog::accept();
            return;
        }
        Give(true, files.first());
    }

    // Esc, the Cancel button and the close box.
    void reject() override {
        if (answer_ != nullptr && !answer_->given) {
            Give(false, QString());
        }
    }

    // The file types with their patterns; `shown` what the list shows of each.
    void SetFilters(const QStringList& filters, const QStringList& shown, qsizetype first) {
        setNameFilters(filters);
        selectNameFilter(filters.value(first));
        shownFilters_ = shown;
    }

    // In front and active, with the keyboard in the name field: only then does the toolkit's
    // dialog let a name typed replace the file chosen in its list.
    void BringToFront() {
        raise();
        activateWindow();
        QApplication::setActiveWindow(this);
        if (auto* field = findChild<QLineEdit*>("fileNameEdit")) {
            field->setFocus(Qt::OtherFocusReason);
            // What is typed next replaces the name, as after a name turned down.
            field->selectAll();
        }
    }

    // The owner's window took the dialog with it while open: a cancel.
    ~ProgramFileDialog() override {
        if (answer_ != nullptr && !answer_->given) {
            answer_->accepted = false;
            answer_->given = true;
            WakeInterfaceThread();
        }
    }

    // After the modal loop: nothing more reaches the answer.
    void Detach() { answer_ = nullptr; }

  private:
    void Give(bool accepted, const QString& path) {
        answer_->accepted = accepted;
        answer_->path = path.toUtf8().toStdString();
        // The toolkit names the filter chosen by what it shows of it.
        QString chosen = selectedNameFilter();
        qsizetype index = nameFilters().indexOf(chosen);
        if (index < 0) {
            index = shownFilters_.indexOf(chosen);
        }
        answer_->filterIndex = static_cast<std::size_t>(std::max<qsizetype>(index, 0));
        answer_->given = true;
        WakeInterfaceThread();
    }

    FileDialogAnswer* answer_;
    QStringList shownFilters_;
};

} // namespace

struct FileDialogWidget {
    QPointer<ProgramFileDialog> dialog;
};

FileDialogWidget* ShowFileDialogWidget(HWND owner, const FileDialogRequest& request,
                                       FileDialogAnswer& answer) {
    QWidget* ownerWidget = OwnerWidgetOf(owner);
    auto* dialog = new ProgramFileDialog(ownerWidget, answer);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                       QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowTitle(TextOf(request.title));
    dialog->setFont(SystemFontCopy());
    dialog->setWindowModality(Qt::ApplicationModal);
    if (!request.filters.empty()) {
        QStringList filters;
        QStringList shown;
        for (const FileDialogFilter& filter : request.filters) {
            filters << NameFilterOf(filter);
            shown << TextOf(filter.description).trimmed();
        }
        dialog->SetFilters(filters, shown, static_cast<qsizetype>(request.filterIndex));
    }
    dialog->setDefaultSuffix(TextOf(request.defaultExtension));
    if (!request.initialDirectory.empty()) {
        dialog->setDirectory(TextOf(request.initialDirectory));
    }
    if (!request.initialName.empty()) {
        dialog->selectFile(TextOf(request.initialName));
    }
    CentreOverOwner(dialog, ownerWidget);
    dialog->show();
    dialog->BringToFront();
    return new FileDialogWidget{dialog};
}

void ResumeFileDialogWidget(FileDialogWidget* widget) {
    if (ProgramFileDialog* dialog = widget->dialog) {
        // The box's end gave the owner's window the focus.
        dialog->BringToFront();
    }
}

void CloseFileDialogWidget(FileDialogWidget* widget) {
    if (ProgramFileDialog* dialog = widget->dialog) {
        dialog->Detach();
        dialog->hide();
        dialog->deleteLater();
    }
    delete widget;
}
