// Message boxes, the folder browser, the Desktop folder, shell icons and the embedded resources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Shell.h"
#include "platform/ui/SpecialFolders.h"
#include "platform/ui/TestDriver.h"
#include "res/Bitmap.h"
#include "res/Resource.h"

namespace fs = std::filesystem;

namespace {

// Every folder made here is removed when the test program ends.
struct ScratchFolders {
    // May hold the same path more than once, as each test of a fixture asks for its folder again.
    // Removing a path that is already gone is no error.
    std::vector<fs::path> made;
    ~ScratchFolders()
    {
        for (const fs::path& folder : made) {
            // The overload with an error code does not throw on a file system error; an exception
            // leaving this destructor would end the program.
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
};

// Gives an empty folder whose name includes the process id, so test programs running side by side
// do not share one: "browse" in process 4711 becomes tm_ui_browse_4711. A second call with the
// same name in one process empties and reuses the folder, so earlier contents are lost.
fs::path FreshFolder(const std::string& name)
{
    // Built on the first call and destroyed at program exit, which is when the folders are
    // deleted.
    static ScratchFolders folders;
    const fs::path folder = fs::path(testing::TempDir()) / ("tm_ui_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    folders.made.push_back(folder);
    return folder;
}

struct BoxCase {
    const char* name;
    // The call is stored rather than made, because it must happen after the test has set up its
    // recorder.
    std::function<int()> raise;
    const char* caption;
    MessageBoxIcon icon;
    MessageBoxButtons buttons;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxTest : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, BoxCarriesCaptionIconAndButtonsAndReturnsTheAnswer)
{
    const BoxCase& c = GetParam();
    ui::test::MessageBoxRecorder boxes;
    // IDCANCEL is queued even for boxes that only have OK, which shows that the answer is handed
    // back as it is and not derived from the buttons.
    boxes.QueueAnswer(IDCANCEL);

    EXPECT_EQ(c.raise(), IDCANCEL);

    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    // An assertion, not an expectation, because the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].text, "Invalid output folder path.");
    EXPECT_EQ(requests[0].caption, c.caption);
    EXPECT_EQ(requests[0].icon, c.icon);
    EXPECT_EQ(requests[0].buttons, c.buttons);
    EXPECT_FALSE(requests[0].raisedOffUiThread);
}

constexpr const char* kText = "Invalid output folder path.";

// The rows fix the defaults: AfxMessageBox without icon bits shows an exclamation mark, an icon
// given by the caller replaces it, and the other two calls add no icon. MB_ICONINFORMATION alone
// names no buttons and so gives a plain OK box.
INSTANTIATE_TEST_SUITE_P(
    Calls, MessageBoxTest,
    testing::Values(BoxCase{"WarningBox", [] { return AfxMessageBox(kText); }, "Trackmason",
                            MessageBoxIcon::Exclamation, MessageBoxButtons::Ok},
                    BoxCase{"WarningQuestion", [] { return AfxMessageBox(kText, MB_OKCANCEL); }, "Trackmason",
                            MessageBoxIcon::Exclamation, MessageBoxButtons::OkCancel},
                    BoxCase{"WarningWithOwnIcon", [] { return AfxMessageBox(kText, MB_ICONINFORMATION); }, "Trackmason",
                            MessageBoxIcon::Information, MessageBoxButtons::Ok},
                    BoxCase{"PlainBoxWithoutIcon", [] { return ShowMessageBox(nullptr, kText, "Trackmason", MB_OK); },
                            "Trackmason", MessageBoxIcon::None, MessageBoxButtons::Ok},
                    BoxCase{"WindowBoxTakesTheApplicationsName",
                            [] {
                                // No window is created for this object, and the null caption is
                                // what makes the application's name appear.
                                CWnd window;
                                return window.MessageBox(kText, nullptr, MB_OK);
                            },
                            "Trackmason", MessageBoxIcon::None, MessageBoxButtons::Ok}),
    [](const testing::TestParamInfo<BoxCase>& param) { return std::string(param.param.name); });

TEST(MessageBoxTest, RealBoxShowsTheRequestAndAnswersWithTheButtonPressed)
{
    // Takes out the installed handler so that a real box opens, and keeps it to be put back once
    // the box has been answered.
    MessageBoxHandler unexpected = SetMessageBoxHandler(nullptr);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Posted before the box is raised, because AfxMessageBox blocks; the box's own event loop then
    // runs this task.
    ui::test::Post([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        // Comes after the copies, since the click ends the box.
        box->button(QMessageBox::Cancel)->click();
    });

    const int answer = AfxMessageBox("take_1.wav exists already.\r\nOverwrite?", MB_OKCANCEL);
    SetMessageBoxHandler(std::move(unexpected));

    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(title, QStringLiteral("Trackmason"));
    EXPECT_EQ(text, QStringLiteral("take_1.wav exists already.\r\nOverwrite?"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

// The pages' browse callback: open on the folder in data, refuse typed names that are no folder.
int BrowseCallback(CFolderBrowser* browser, UINT event, const char*, void* data)
{
    // The data pointer is the start folder's text, handed through from BROWSEINFO. Setting the
    // selection here decides which folder the browser opens on.
    if (event == BFFM_INITIALIZED) browser->SetSelection(static_cast<const char*>(data));
    if (event == BFFM_VALIDATEFAILED) {
        ShowMessageBox(browser, "Invalidate folder.", "Trackmason", MB_OK);
        // A result of 1 keeps the browser open after a refused name; the other events return 0.
        return 1;
    }
    return 0;
}

class FolderBrowserTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = FreshFolder("browse");
        fs::create_directories(root / "out" / "takes");
        // A name that exists but is a file, so that the check must test for a folder and not just
        // for existence.
        std::ofstream(root / "out" / "file.wav") << "x";
        info.title = "Select Output Folder";
        info.flags = BIF_EDITBOX | BIF_VALIDATE;
        info.callback = &BrowseCallback;
        startFolder = (root / "out").string();
        // Points into the fixture's own string, which must therefore stay unchanged for as long as
        // info is used.
        info.data = startFolder.data();
    }

    fs::path root;
    std::string startFolder;
    BROWSEINFO info;
    // The marker text lets the cancel test see whether the buffer was written to.
    char chosen[260] = "untouched";
};

TEST_F(FolderBrowserTest, TypedNameThatIsNoFolderKeepsTheBrowserOpenWithAMessage)
{
    ui::test::MessageBoxRecorder boxes;
    std::string initial;
    std::vector<CFolderBrowser::Outcome> outcomes;
    // The script stands in for the real browser window. It starts after the callback has set the
    // selection, so the first read already gives the start folder.
    ui::test::ScopedFolderBrowser script([&](CFolderBrowser& browser) {
        initial = browser.GetSelection();
        outcomes.push_back(browser.Submit("file.wav"));
        outcomes.push_back(browser.Submit("no-such-folder"));
        // Resolved against out, the folder being shown, this gives out/takes, which exists and
        // ends the browsing.
        outcomes.push_back(browser.Submit("takes"));  // relative to the folder shown
    });

    ASSERT_EQ(BrowseForFolder(info, chosen), 1);

    EXPECT_EQ(initial, startFolder);
    EXPECT_EQ(outcomes, (std::vector<CFolderBrowser::Outcome>{CFolderBrowser::Outcome::StaysOpen,
                                                              CFolderBrowser::Outcome::StaysOpen,
                                                              CFolderBrowser::Outcome::Chosen}));
    EXPECT_EQ(std::string(chosen), (root / "out" / "takes").string());
    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    // One message for each of the two refused names and none for the accepted one.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "Invalidate folder.");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::None);
    EXPECT_EQ(requests[0].caption, "Trackmason");
}

TEST_F(FolderBrowserTest, CancelLeavesTheCallersBufferAlone)
{
    // A script that submits nothing counts as Cancel.
    ui::test::ScopedFolderBrowser script([](CFolderBrowser&) {});
    EXPECT_EQ(BrowseForFolder(info, chosen), 0);
    EXPECT_STREQ(chosen, "untouched");
}

TEST_F(FolderBrowserTest, RealBrowserOpensOnTheCallbackFolderAndValidatesWhatIsTyped)
{
    // Answers the callback's message box; a real one would open inside the posted task below and
    // wait for a user.
    ui::test::MessageBoxRecorder boxes;
    QString shownFolder;
    bool openAfterBadName = false;
    ui::test::Post([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        shownFolder = dialog->directory().absolutePath();
        // This is the object name Qt gives the line edit of its own file dialog, so the test needs
        // that dialog and not a native one.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(QStringLiteral("no-such-folder"));
        // QFileDialog makes accept protected while QDialog has it public, hence the cast. The call
        // is virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // what the Choose button does
        // Read before the second accept, which closes the dialog.
        openAfterBadName = dialog->isVisible();
        edit->setText(QStringLiteral("takes"));
        static_cast<QDialog*>(dialog)->accept();  // what the Choose button does
    });

    ASSERT_EQ(BrowseForFolder(info, chosen), 1);

    EXPECT_EQ(shownFolder.toStdString(), startFolder);
    EXPECT_TRUE(openAfterBadName);
    EXPECT_EQ(std::string(chosen), (root / "out" / "takes").string());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text, "Invalidate folder.");
}

// One way of naming the Desktop, and the folder it must give.
struct DesktopCase {
    const char* name;
    // Without a value the variable stays unset, which is not the same as set but empty.
    std::optional<std::string> environment;  // XDG_DESKTOP_DIR, relative to the test's home
    std::optional<std::string> userDirsLine;  // a line of user-dirs.dirs
    std::string expected;  // relative to the test's home; "" is home itself
    bool desktopFolder = true;  // the home holds a folder Desktop
};

void PrintTo(const DesktopCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopFolderTest : public testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override
    {
        // The case's name is part of the folder name, so no case sees files left by another.
        home = FreshFolder(std::string("home_") + GetParam().name);
        if (GetParam().desktopFolder) fs::create_directories(home / "Desktop");
        // A second folder that exists but is not called Desktop, so a result from the environment
        // cannot be confused with the default.
        fs::create_directories(home / "Schreibtisch");
        fs::create_directories(home / "config");
        Save("HOME", home.string());
        Save("XDG_CONFIG_HOME", (home / "config").string());
        // Clears a value from the session running the tests, which would otherwise win over the
        // file and the fallbacks.
        Save("XDG_DESKTOP_DIR", std::nullopt);
    }

    void TearDown() override
    {
        // Puts every saved variable back, and unsets those that did not exist before. Each name is
        // saved once per test, so the order does not matter.
        for (auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    void Save(const std::string& name, const std::optional<std::string>& value)
    {
        const char* old = std::getenv(name.c_str());
        // Copies the old value before the variable is changed, because the pointer from getenv may
        // not survive setenv.
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    fs::path home;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_P(DesktopFolderTest, DesktopComesFromTheEnvironmentTheUserDirsFileOrHome)
{
    const DesktopCase& c = GetParam();
    // Set without Save, because SetUp has already recorded the old value and TearDown restores it.
    if (c.environment) ::setenv("XDG_DESKTOP_DIR", c.environment->c_str(), 1);
    // The file goes into the folder XDG_CONFIG_HOME names. Its leading comment line has to be
    // skipped by the reader, and cases without a line have no file at all.
    if (c.userDirsLine)
        std::ofstream(home / "config" / "user-dirs.dirs") << "# written by a test\n" << *c.userDirsLine << "\n";

    char path[260];
    ASSERT_EQ(GetDesktopFolder(path), 1);

    // Home is compared directly in the empty case, since appending an empty path would add a
    // trailing slash.
    EXPECT_EQ(std::string(path), c.expected.empty() ? home.string() : (home / c.expected).string());
}

// The rows show the order: the environment first, then the file, then an existing Desktop folder,
// then home. With "$HOME/Gone" the result is home even though Desktop exists, so a named but
// missing folder does not lead to the Desktop default.
INSTANTIATE_TEST_SUITE_P(
    Sources, DesktopFolderTest,
    testing::Values(DesktopCase{"Environment", "$HOME/Schreibtisch", std::nullopt, "Schreibtisch"},
                    DesktopCase{"EnvironmentBeforeFile", "$HOME/Schreibtisch", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"",
                                "Schreibtisch"},
                    DesktopCase{"UserDirsFile", std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"", "Desktop"},
                    DesktopCase{"MissingFolderFallsBackToHome", std::nullopt, "XDG_DESKTOP_DIR=\"$HOME/Gone\"", ""},
                    DesktopCase{"NothingSaysTakesTheDesktopFolder", std::nullopt, std::nullopt, "Desktop"},
                    DesktopCase{"NothingSaysAndNoDesktopFolderFallsBackToHome", std::nullopt, std::nullopt, "", false},
                    DesktopCase{"LineWithoutDesktopTakesTheDesktopFolder", std::nullopt,
                                "XDG_MUSIC_DIR=\"$HOME/Schreibtisch\"", "Desktop"}),
    [](const testing::TestParamInfo<DesktopCase>& param) { return std::string(param.param.name); });

TEST(ShellIconsTest, PathsGetTheDriveFolderOrFileIconAndMissingPathsNone)
{
    const fs::path folder = FreshFolder("icons");
    std::ofstream(folder / "take.wav") << "x";
    struct Case {
        std::string path;
        int result, normal, open;
    };
    // Only a folder has a different icon when open. The last row has a 300-character name, longer
    // than the 255 bytes common Linux file systems allow, so looking it up fails in another way
    // than for a missing file, yet must give the same result.
    const Case cases[] = {
        {"/", 1, kIconDrive, kIconDrive},
        {folder.string(), 1, kIconFolder, kIconFolderOpen},
        {(folder / "take.wav").string(), 1, kIconFile, kIconFile},
        {(folder / "missing").string(), 0, -1, -1},
        {"/" + std::string(300, 'x'), 0, -1, -1},
    };
    for (const Case& c : cases) {
        // Reset for each case, so indices from the row before cannot make a failing lookup pass.
        int normal = -1, open = -1;
        EXPECT_EQ(GetFileIconIndices(c.path.c_str(), &normal, &open), c.result) << c.path;
        EXPECT_EQ(normal, c.normal) << c.path;
        EXPECT_EQ(open, c.open) << c.path;
    }
    for (int index : {kIconFile, kIconFolder, kIconFolderOpen, kIconDrive, kIconComputer}) {
        // The pointer is checked first because the next line dereferences it.
        ASSERT_NE(ImageListIcon(GetSystemImageList(), index), nullptr);
        EXPECT_FALSE(ImageListIcon(GetSystemImageList(), index)->pixmap(16, 16).isNull()) << index;
    }
}

TEST(ResourcesTest, ApplicationIconIsEmbeddedInEverySize)
{
    const QIcon* icon = IconImage(LoadIconResource(IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    for (int size : {16, 32, 48, 256}) {
        // Checks that an image of exactly this size is present; the pixmap check alone could be
        // met by scaling down a larger one.
        EXPECT_TRUE(icon->availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(icon->pixmap(size, size).size(), QSize(size, size)) << size;
    }
    EXPECT_EQ(LoadIconResource(999), nullptr);
}

TEST(ResourcesTest, LampBitmapsShareTheBevelledFrameAroundTheirFaces)
{
    struct Lamp {
        int id;
        uint8_t face[3];
    };
    for (const Lamp lamp : {Lamp{IDB_LAMP_ON, {51, 255, 51}}, Lamp{IDB_LAMP_OFF, {22, 122, 1}}}) {
        const ui::BitmapData* bitmap = res::FindBitmap(lamp.id);
        ASSERT_NE(bitmap, nullptr);
        // Size and depth are asserted before any pixel is read, because the offsets below are
        // built on 16 pixels per row and 3 bytes per pixel.
        ASSERT_EQ(bitmap->width, 16);
        ASSERT_EQ(bitmap->height, 16);
        ASSERT_EQ(bitmap->bitsPerPixel, 24);
        auto pixel = [&](int x, int y) {
            // Rows follow each other without padding, top row first: pixel (15, 15) starts at byte
            // (15 * 16 + 15) * 3 = 765, the last of 768 bytes.
            const uint8_t* p = bitmap->pixels + (y * 16 + x) * 3;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        const std::array<int, 3> face = {lamp.face[0], lamp.face[1], lamp.face[2]};
        // The face covers 2 to 13 in both directions, 12 by 12 pixels, which leaves a frame two
        // pixels wide on every side.
        for (int y = 2; y < 14; ++y) {
            for (int x = 2; x < 14; ++x) ASSERT_EQ(pixel(x, y), face) << lamp.id << " at " << x << "," << y;
        }
        EXPECT_EQ(pixel(0, 0), (std::array<int, 3>{0, 0, 0}));  // outer top and left: black
        EXPECT_EQ(pixel(0, 14), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(pixel(15, 15), (std::array<int, 3>{128, 128, 128}));  // outer right and bottom: grey
        // The top right corner belongs to the grey right edge, not to the black top edge.
        EXPECT_EQ(pixel(15, 0), (std::array<int, 3>{128, 128, 128}));
        // Compares only the first colour byte, as the test fixes which side is lighter but not the
        // exact shades.
        EXPECT_GT(pixel(1, 1)[0], pixel(14, 14)[0]);  // inner line: light at top left, dark at bottom right
    }
}

}  // namespace
