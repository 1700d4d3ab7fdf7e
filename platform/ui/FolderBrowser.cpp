// The folder browser on Qt's own (non-native) file dialog in directory mode.
#include "platform/ui/FolderBrowser.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

#include "platform/Path.h"
#include "platform/ui/UiThread.h"

namespace {

// Lets the user choose a folder, in a Qt dialog or through an installed handler that takes its
// place. BrowseForFolder builds a CFolderBrowser, sends BFFM_INITIALIZED and then hands over;
// either way the answer goes through Submit, which alone sets m_chosen, and an empty m_chosen
// means cancelled. The handler is kept in one process-wide slot guarded by its mutex.
struct HandlerSlot {
    std::mutex mutex;
    FolderBrowserHandler handler;
};

HandlerSlot& Slot()
{
    static HandlerSlot slot;
    return slot;
}

// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A lone "/" keeps its slash, since the root would otherwise become an empty path.
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

class BrowserDialog : public QFileDialog {
public:
    BrowserDialog(QWidget* owner, const QString& title, CFolderBrowser* browser)
        : QFileDialog(owner, title), m_browser(browser)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::ShowDirsOnly, true);
        setFileMode(QFileDialog::Directory);
        setDirectory(QDir::homePath());
    }

    void accept() override
    {
        // Relative names are taken in the folder the dialog shows now.
        m_browser->SetSelection(directory().absolutePath().toUtf8().constData());
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QByteArray typed = edit != nullptr ? edit->text().toUtf8() : QByteArray();
        switch (m_browser->Submit(typed.constData())) {
        case CFolderBrowser::Outcome::Chosen:
            // QDialog's accept is called directly, as QFileDialog's would check the typed name by
            // its own rules.
            QDialog::accept();
            break;
        case CFolderBrowser::Outcome::Closed:
            QDialog::reject();
            break;
        case CFolderBrowser::Outcome::StaysOpen:
            break;
        }
    }

private:
    CFolderBrowser* m_browser;
};

}  // namespace

CFolderBrowser::CFolderBrowser(const BROWSEINFO& info) : m_info(info)
{
}

void CFolderBrowser::SetSelection(const char* path)
{
    if (path == nullptr || !IsFolder(path)) return;
    m_selection = WithoutTrailingSlash(path);
    if (auto* dialog = dynamic_cast<QFileDialog*>(GetWidget())) {
        const QString folder = QString::fromUtf8(m_selection.c_str());
        if (dialog->directory().absolutePath() != folder) dialog->setDirectory(folder);
    }
}

CFolderBrowser::Outcome CFolderBrowser::Submit(const char* typed)
{
    const std::string text = typed != nullptr ? typed : "";
    std::string path = text;
    if (path.empty()) {
        path = m_selection;
    } else if (path.front() != '/' && !m_selection.empty()) {
        // With "/home/a" shown, "b/" becomes "/home/a/b/" here and "/home/a/b" after the next
        // step.
        path = m_selection + "/" + path;
    }
    path = WithoutTrailingSlash(path);
    // The length is checked here because BrowseForFolder copies the path into the caller's buffer
    // without a further test.
    if (IsFolder(path) && path.size() <= platform::kMaxPath) {
        m_chosen = path;
        return Outcome::Chosen;
    }
    if ((m_info.flags & BIF_VALIDATE) && m_info.callback != nullptr) {
        // The callback gets the text as typed, not the joined path.
        return m_info.callback(this, BFFM_VALIDATEFAILED, text.c_str(), m_info.data) != 0 ? Outcome::StaysOpen
                                                                                          : Outcome::Closed;
    }
    return Outcome::StaysOpen;
}

int BrowseForFolder(const BROWSEINFO& info, char* path)
{
    return ui::Sync([&] {
        FolderBrowserHandler handler;
        {
            // The handler is copied under the lock and run after its release, so it may itself
            // call SetFolderBrowserHandler without a deadlock.
            std::lock_guard lock(Slot().mutex);
            handler = Slot().handler;
        }
        CFolderBrowser browser(info);
        if (handler) {
            if (info.callback != nullptr) info.callback(&browser, BFFM_INITIALIZED, nullptr, info.data);
            handler(browser);
        } else {
            QWidget* owner = info.owner != nullptr ? info.owner->GetWidget() : nullptr;
            BrowserDialog dialog(owner, QString::fromUtf8(info.title != nullptr ? info.title : ""), &browser);
            // Attached before the callback runs, so that a SetSelection made there also moves the
            // dialog.
            browser.Attach(&dialog);
            if (info.callback != nullptr) info.callback(&browser, BFFM_INITIALIZED, nullptr, info.data);
            dialog.exec();
            browser.Detach();
        }
        const std::string& chosen = browser.GetChosen();
        // The caller's buffer is left untouched on cancel.
        if (chosen.empty()) return 0;
        std::memcpy(path, chosen.c_str(), chosen.size() + 1);
        return 1;
    });
}

FolderBrowserHandler SetFolderBrowserHandler(FolderBrowserHandler handler)
{
    std::lock_guard lock(Slot().mutex);
    // After the swap the parameter holds the previous handler.
    std::swap(Slot().handler, handler);
    return handler;
}
