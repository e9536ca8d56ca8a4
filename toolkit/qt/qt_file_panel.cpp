// Open and save panels as QFileDialog: the desktop's own dialog where Qt's platform theme
// offers one, else Qt's. Without an application object every panel counts as cancelled.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/runtime.h"
#include "toolkit/file_panel.h"
#include "toolkit/qt/qt_native.h"
#include "toolkit/qt/qt_translations.h"
#include "toolkit/qt/qt_window.h"

namespace {

// The default type of documents, for an open panel that was given none.
constexpr const char* documentExtension = "vexo";

void freePaths(void** paths) {
    std::free(paths);
}

/*
 * One block holds the pointer array and the NUL-terminated paths behind it, so one free
 * releases everything. Paths are the file system's bytes, whatever their encoding.
 */
void** newPathBlock(const std::vector<QByteArray>& paths) {
    size_t size = paths.size() * sizeof(void*);
    for (const QByteArray& path : paths)
        size += static_cast<size_t>(path.size()) + 1;
    auto* block = static_cast<char*>(ovMallocOrNull(size ? size : 1));
    if (!block) return nullptr;
    auto** pointers = reinterpret_cast<void**>(block);
    char* text = block + paths.size() * sizeof(void*);
    for (size_t i = 0; i < paths.size(); i++) {
        pointers[i] = text;
        std::memcpy(text, paths[i].constData(), static_cast<size_t>(paths[i].size()));
        text[paths[i].size()] = 0;
        text += paths[i].size() + 1;
    }
    return pointers;
}

QString withExtension(const char* name, const QString& extension) {
    QString file = QString::fromUtf8(name ? name : "");
    if (!extension.isEmpty() && !file.endsWith(QLatin1Char('.') + extension)) {
        if (!file.isEmpty()) file += QLatin1Char('.') + extension;
    }
    return file;
}

/*
 * Qt's own dialog reads a typed text with double quotes as a list of quoted names, so
 * `<folder>/A "quoted" it's.vexo` came back as "quoted.vexo" in the dialog's folder. A save
 * panel takes one name only: such a text is the one path typed, made absolute against the
 * dialog's folder, with the default suffix where it has none; a folder is entered and an
 * existing file replaced only when the user agrees, as Qt's dialog does for other names
 * (with Qt's own texts).
 */
class FilePanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QString typedPath; // the path of a typed text with quotes; empty otherwise

    void accept() override {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString text = edit ? edit->text() : QString();
        if (acceptMode() != AcceptSave || !text.contains(QLatin1Char('"'))) {
            QFileDialog::accept();
            return;
        }
        QString path = pathOfTyped(text);
        QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (info.exists() && !testOption(DontConfirmOverwrite)) {
            QString question = QCoreApplication::translate(
                                   "QFileDialog", "%1 already exists.\nDo you want to replace it?")
                                   .arg(info.fileName());
            if (QMessageBox::warning(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
                return;
        }
        typedPath = path;
        QDialog::accept();
    }

private:
    QString pathOfTyped(const QString& text) const {
        QString path = text;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        if (QFileInfo(path).isRelative()) path = directory().absoluteFilePath(path);
        QFileInfo info(path);
        if (!defaultSuffix().isEmpty() && !info.isDir() && info.suffix().isEmpty())
            path += QLatin1Char('.') + defaultSuffix();
        return QDir::cleanPath(path);
    }
};

} // namespace

/*
 * Open panels take several files and show the program's documents first, then all files.
 * Save panels start with the name and its extension, add the extension to a name typed
 * without one, and ask before replacing a file.
 */
bool ovRunFilePanel(bool open, const char* fileName, const char* extension,
                    OvFilePanelCallback callback, void* data) {
    if (!ovQtHasWidgetApplication()) return false;
    ovQtFollowInterfaceLanguage();
    QString suffix = QString::fromUtf8(extension && extension[0] ? extension
                                       : open                    ? documentExtension
                                                                 : "");
    FilePanel dialog(QApplication::activeWindow());
    if (open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilters({QStringLiteral("*.") + suffix, QStringLiteral("*")});
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!suffix.isEmpty()) {
            dialog.setNameFilter(QStringLiteral("*.") + suffix);
            dialog.setDefaultSuffix(suffix);
        }
        dialog.selectFile(withExtension(fileName, suffix));
    }
    if (OvQtAboveFloatingWindows::exec(&dialog) != QDialog::Accepted) return false;
    const QStringList files =
        dialog.typedPath.isEmpty() ? dialog.selectedFiles() : QStringList{dialog.typedPath};
    if (files.isEmpty()) return false;
    std::vector<QByteArray> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file));
    void** block = newPathBlock(paths);
    if (!block) return false;
    OvFilePanelResult result = {block, paths.size(), sizeof(void*), freePaths};
    bool done = callback && callback(true, &result, data);
    result.freePaths(result.paths);
    return done;
}
