// "Convert" from end to end: generated poly files collected on the page, split on the progress
// dialog's worker, the mono files read back with libsndfile; the job's boxes raised from the worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dialogs/ProgressDlg.h"
#include "platform/ui/TestDriver.h"
#include "res/Resource.h"
#include "tests/polypage/PageFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SndfileReader.h"

namespace fs = std::filesystem;

namespace {

using polypage::WritePoly;
using testsupport::WaveFormat;

// The status lines of every progress dialog as it closes.
class ProgressWatcher : public QObject {
public:
    // A filter on the application sees the events of every object on its thread, so the dialog
    // need not be known, or even exist, when the watcher is made. It needs a running QApplication.
    ProgressWatcher() { qApp->installEventFilter(this); }
    ~ProgressWatcher() override { qApp->removeEventFilter(this); }

    // Copies of the texts, since the dialog itself does not outlive Convert.
    struct Lines {
        std::string line1;
        std::string line2;
    };
    // One entry per hidden progress dialog, in the order of closing.
    std::vector<Lines> closed;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The labels can still be read while the dialog is being hidden. The widget check comes
        // first because the static_cast below relies on it, and the dynamic_cast drops all other
        // windows.
        if (event->type() == QEvent::Hide && object->isWidgetType()) {
            if (auto* dialog = dynamic_cast<CProgressDlg*>(CWnd::FromWidget(static_cast<QWidget*>(object)))) {
                closed.push_back({dialog->m_statusLine1.GetWindowText(), dialog->m_statusLine2.GetWindowText()});
            }
        }
        // False passes the event on; true would swallow it for the receiver.
        return false;
    }
};

std::string StemOf(const std::string& fileName)
{
    // Cuts at the last dot only, so "a.b.wav" gives "a.b". Without a dot, rfind gives npos and the
    // name comes back whole.
    return fileName.substr(0, fileName.rfind('.'));
}

// Answers every box with one answer and notes, while the owner still exists, whether a
// progress dialog owns it.
class AnsweringBoxes {
public:
    // Installing the handler returns the one before it, which the destructor puts back. The lambda
    // holds this object's address, so the object must stay where it is while installed, which is
    // why copying is ruled out.
    explicit AnsweringBoxes(int answer)
        : m_previous(SetMessageBoxHandler([this, answer](const MessageBoxRequest& request) {
              requests.push_back(request);
              ownedByProgressDialog.push_back(dynamic_cast<CProgressDlg*>(request.owner) != nullptr);
              return answer;
          }))
    {
    }
    ~AnsweringBoxes() { SetMessageBoxHandler(std::move(m_previous)); }
    AnsweringBoxes(const AnsweringBoxes&) = delete;
    AnsweringBoxes& operator=(const AnsweringBoxes&) = delete;

    std::vector<MessageBoxRequest> requests;  // owners are gone once the dialog has closed
    std::vector<bool> ownedByProgressDialog;

private:
    // Declared after the two vectors, so they are already built when its initializer installs the
    // handler that fills them.
    MessageBoxHandler m_previous;
};

// The stem names the source file and also the output sub-folder and the start of each mono file's
// name.
struct Source {
    std::string stem;
    WaveFormat format;
    uint32_t frames;
};

// Two generated sources wait in the File List and an empty output folder stands beside them; the
// tests add the sources and convert.
class PolyPageConvertTest : public polypage::PageTest {
protected:
    void SetUp() override
    {
        // Creates the page, which ShowFolder below needs.
        PageTest::SetUp();
        sourceFolder = temp.MakeFolder("recordings");
        outFolder = temp.MakeFolder("out");
        for (const Source& source : sources) {
            // WritePoly takes only the channels and bits from the format and writes PCM at 48000
            // Hz, so a source with another rate or with float samples would not match its entry.
            WritePoly(sourceFolder, source.stem + ".wav", source.format.channels, source.format.bitsPerSample,
                      source.frames);
        }
        // Comes after the files are written, so that the list finds them.
        page.ShowFolder(sourceFolder.c_str());
    }

    int SourceRow(const std::string& name) const
    {
        // The row order is the page's own affair, so tests look a source up by the name in column
        // 1. The result is -1 when it is not listed.
        for (int row = 0; row < page.m_listSource.GetItemCount(); ++row) {
            if (page.m_listSource.GetItemText(row, 1) == name) return row;
        }
        return -1;
    }

    // "All", CH2 of the four-channel file unticked, the output folder typed, "Convert".
    void ConvertAllButChannelTwoOfScene2()
    {
        Click(IDC_BUTTON_ALL);
        // The channel boxes act on the selected Source File row, so the row is clicked before the
        // box.
        ui::test::ClickListRow(page.m_listSource, SourceRow("scene2.wav"));
        ui::test::Click(page.m_checkCh[1]);
        ui::test::TypeText(page.m_editOutFolder, outFolder.c_str());
        Click(IDC_BUTTON_CONVERT);
    }

    std::string MonoPath(const std::string& stem, int channel) const
    {
        // Channels count from 1 here: "scene2" and 3 give scene2/scene2_3.wav under the output
        // folder.
        return outFolder + "/" + stem + "/" + stem + "_" + std::to_string(channel) + ".wav";
    }

    // Every file under the output folder with its bytes.
    std::map<std::string, std::vector<uint8_t>> OutputFiles() const
    {
        // The map is ordered by path, so two snapshots compare with == and the keys come out
        // sorted.
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(outFolder)) {
            if (entry.is_regular_file())
                files[entry.path().string()] = testsupport::ReadFileBytes(entry.path().string());
        }
        return files;
    }

    // The sizes leave the last 2048-byte block open: 1000 frames of 2 bytes are 2000 bytes, 48
    // short of 2048, and 1500 frames of 3 bytes are 4500, 1644 short of 6144.
    const std::vector<Source> sources = {{"scene1", WaveFormat::Pcm(2, 16, 48000), 1000},
                                         {"scene2", WaveFormat::Pcm(4, 24, 48000), 1500}};
    std::string sourceFolder;
    std::string outFolder;
};

TEST_F(PolyPageConvertTest, ConvertWritesEachTickedChannelAsAMonoFileWithTheSourcesSamples)
{
    ui::test::MessageBoxRecorder boxes;
    ProgressWatcher watcher;

    ConvertAllButChannelTwoOfScene2();

    EXPECT_TRUE(boxes.Requests().empty());
    // The mono files keep the channel numbers of the source: without CH2, scene2 yields 1, 3 and
    // 4, not 1 to 3.
    const std::map<std::string, std::vector<int>> expectedChannels = {{"scene1", {1, 2}}, {"scene2", {1, 3, 4}}};
    std::vector<std::string> expectedFiles;
    for (const Source& source : sources) {
        for (int channel : expectedChannels.at(source.stem)) {
            const std::string path = MonoPath(source.stem, channel);
            expectedFiles.push_back(path);
            testsupport::SndfileAudio audio;
            std::string error;
            // Stops the test here on failure, as the checks below read the first channel of audio.
            ASSERT_TRUE(testsupport::ReadWithSndfile(path, &audio, &error)) << path << ": " << error;
            EXPECT_EQ(audio.channels, 1) << path;
            EXPECT_EQ(audio.sampleRate, 48000) << path;
            EXPECT_EQ(audio.bitsPerSample, source.format.bitsPerSample) << path;
            std::vector<uint8_t> expected;
            for (uint32_t frame = 0; frame < source.frames; ++frame) {
                // The pattern counts channels from 0 and the file names from 1, hence the channel
                // - 1.
                const std::vector<uint8_t> sample = testsupport::PatternSample(source.format, frame,
                                                                               static_cast<uint16_t>(channel - 1));
                expected.insert(expected.end(), sample.begin(), sample.end());
            }
            // The data is filled with silence up to a multiple of 2048 bytes.
            std::vector<uint8_t> got = audio.channelBytes[0];
            // Both comparisons below step expected.size() bytes into got, so a shorter file has to
            // end the test first.
            ASSERT_GE(got.size(), expected.size()) << path;
            EXPECT_EQ(got.size() * source.format.ContainerBytes() % 2048, 0u) << path;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin())) << path;
            EXPECT_TRUE(std::all_of(got.begin() + static_cast<std::ptrdiff_t>(expected.size()), got.end(),
                                    [](uint8_t byte) { return byte == 0; }))
                << path;
        }
    }
    std::vector<std::string> written;
    for (const auto& [path, bytes] : OutputFiles()) written.push_back(path);
    // The written paths come sorted out of the map, so the expected ones are sorted too. Comparing
    // whole lists also catches a file that should not be there, such as scene2_2.wav.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    EXPECT_EQ(written, expectedFiles);

    // One Convert shows one dialog for all sources, and the entry must exist before it is read.
    ASSERT_EQ(watcher.closed.size(), 1u);
    // The second status line ends on the source converted last, which is the last row, whichever
    // file the page put there.
    const std::string lastStem = StemOf(page.m_listSource.GetItemText(page.m_listSource.GetItemCount() - 1, 1));
    EXPECT_EQ(watcher.closed[0].line1, "Poly to Mono");
    EXPECT_EQ(watcher.closed[0].line2, lastStem + "\tFinish !");
    // The page stays as it was.
    EXPECT_EQ(page.m_listSource.GetItemCount(), 2);
    // The button is usable again, so another Convert can follow.
    EXPECT_TRUE(page.GetDlgItem(IDC_BUTTON_CONVERT)->IsWindowEnabled());
}

TEST_F(PolyPageConvertTest, AnOutputFolderTypedInAnotherCaseIsWrittenUnderItsRealName)
{
    const std::string real = temp.MakeFolder("Takes");
    ui::test::MessageBoxRecorder boxes;

    Click(IDC_BUTTON_ALL);
    ui::test::TypeText(page.m_editOutFolder, temp.File("takes").c_str());
    Click(IDC_BUTTON_CONVERT);

    EXPECT_TRUE(boxes.Requests().empty());
    EXPECT_TRUE(fs::exists(real + "/scene1/scene1_2.wav"));
    EXPECT_TRUE(fs::exists(real + "/scene2/scene2_4.wav"));
    // On a case-sensitive file system "takes" would be a second folder next to "Takes"; none may
    // have been made.
    EXPECT_FALSE(fs::exists(temp.File("takes")));
    EXPECT_EQ(page.m_editOutFolder.GetWindowText(), temp.File("takes"));  // the edit keeps what was typed
}

// A file wider than 16 channels: every channel is written until a box is clicked; then the
// boxes decide, as for channels 9 to 16.
TEST_F(PolyPageConvertTest, AFileOfMoreThanSixteenChannelsWritesEveryChannelUnlessABoxIsClicked)
{
    const std::string wide = temp.MakeFolder("wide");
    WritePoly(wide, "take20.wav", 20, 16, 300);
    page.ShowFolder(wide.c_str());
    Click(IDC_BUTTON_ALL);
    ui::test::TypeText(page.m_editOutFolder, outFolder.c_str());
    Click(IDC_BUTTON_CONVERT);
    // No box has been clicked so far, so the channels beyond the boxes are written too.
    for (int channel = 1; channel <= 20; ++channel) {
        EXPECT_TRUE(fs::exists(outFolder + "/take20/take20_" + std::to_string(channel) + ".wav")) << channel;
    }

    // Clears the first run's files, so that no overwrite question comes up and the checks below
    // see the second run only.
    fs::remove_all(outFolder + "/take20");
    ui::test::ClickListRow(page.m_listSource, 0);
    // Unticks CH2. From now on the ticks decide: 16 is still written, while 17 to 20 are left out
    // and reported in one box.
    ui::test::Click(page.m_checkCh[1]);
    ui::test::MessageBoxRecorder boxes;
    Click(IDC_BUTTON_CONVERT);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_NE(boxes.Requests()[0].text.find("channels after 16 were not written"), std::string::npos);
    EXPECT_TRUE(fs::exists(outFolder + "/take20/take20_16.wav"));
    EXPECT_FALSE(fs::exists(outFolder + "/take20/take20_2.wav"));
    EXPECT_FALSE(fs::exists(outFolder + "/take20/take20_17.wav"));
}

// The answer to the overwrite question of a second "Convert", and what the job does then.
struct OverwriteCase {
    const char* name;
    int answer;
    std::size_t questions;  // Cancel ends the job at the first row; OK asks once per row
    // Whether the output must be byte for byte what the first run left.
    bool filesKept;
};

void PrintTo(const OverwriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class PolyPageOverwriteTest : public PolyPageConvertTest, public testing::WithParamInterface<OverwriteCase> {};

TEST_P(PolyPageOverwriteTest, SecondConvertAsksFromTheWorkerBeforeReplacingTheMonoFiles)
{
    {
        // Lives for the first run only, so that the boxes of the second go to AnsweringBoxes. The
        // output folder is still empty, so nothing may be asked yet.
        ui::test::MessageBoxRecorder firstRun;
        ConvertAllButChannelTwoOfScene2();
        ASSERT_TRUE(firstRun.Requests().empty());
    }
    const auto before = OutputFiles();
    // Written again, the files would differ: CH2 of scene2 is back in and its source has changed.
    ui::test::ClickListRow(page.m_listSource, SourceRow("scene2.wav"));
    // A second click ticks CH2 again, so the next run has one file more to write.
    ui::test::Click(page.m_checkCh[1]);
    // Same names, fewer frames. A mono file of scene1 now has 1400 bytes of samples instead of
    // 2000, and both are filled up to a multiple of 2048, so sizes alone might not tell the runs
    // apart and the contents are compared.
    WritePoly(sourceFolder, "scene1.wav", 2, 16, 700);
    WritePoly(sourceFolder, "scene2.wav", 4, 24, 700);
    AnsweringBoxes boxes(GetParam().answer);
    ProgressWatcher watcher;

    Click(IDC_BUTTON_CONVERT);

    const std::vector<MessageBoxRequest>& requests = boxes.requests;
    // With two source rows, Cancel gives one question and OK gives two. Requests[0] is read below,
    // so a wrong count ends the test.
    ASSERT_EQ(requests.size(), GetParam().questions);
    const std::string firstStem = StemOf(page.m_listSource.GetItemText(0, 1));
    std::string listed;
    for (const auto& [path, bytes] : before) {
        // The question lists the first row's existing files, one per line in path order. The
        // slashes around the stem match its sub-folder and no other part of a name.
        if (path.find("/" + firstStem + "/") != std::string::npos) listed += path + "\r\n";
    }
    EXPECT_EQ(requests[0].text,
              listed + "\r\n\r\nOver write this file ?\r\n(If you click \"OK\", this file will be deleted.)");
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(requests[0].buttons, MessageBoxButtons::OkCancel);
    // The job asks from its worker thread, and the box still belongs to the progress dialog.
    EXPECT_TRUE(requests[0].raisedOffUiThread);
    EXPECT_TRUE(boxes.ownedByProgressDialog[0]);
    ASSERT_EQ(watcher.closed.size(), 1u);
    if (GetParam().filesKept) {
        EXPECT_EQ(OutputFiles(), before);
        // After Cancel the line still shows the first source, without the finish mark.
        EXPECT_EQ(watcher.closed[0].line2, firstStem);
    } else {
        EXPECT_NE(OutputFiles(), before);
        // The first run left CH2 out, so this file can only come from the second.
        EXPECT_TRUE(fs::exists(MonoPath("scene2", 2)));
        EXPECT_NE(watcher.closed[0].line2.find("\tFinish !"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PolyPageOverwriteTest,
                         testing::Values(OverwriteCase{"Cancel", IDCANCEL, 1, true},
                                         OverwriteCase{"Ok", IDOK, 2, false}),
                         [](const testing::TestParamInfo<OverwriteCase>& param) {
                             // Gives the tests readable endings, Cancel and Ok, instead of index
                             // numbers.
                             return std::string(param.param.name);
                         });

TEST_F(PolyPageConvertTest, ASourceGoneSinceItWasAddedIsReportedFromTheWorkerNamingTheFile)
{
    Click(IDC_BUTTON_ALL);
    // Column 2 holds the full path. The file goes away only after "All", so the row and its record
    // still stand and the loss is first met when the job runs.
    const std::string gone = page.m_listSource.GetItemText(0, 2);
    fs::remove(gone);
    page.m_editOutFolder.SetWindowText(outFolder.c_str());
    ui::test::MessageBoxRecorder boxes;

    Click(IDC_BUTTON_CONVERT);

    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    // One missing source gives one box, not one for each of its channels.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].text.find(gone), std::string::npos) << requests[0].text;
    EXPECT_NE(requests[0].text.find("does not exist"), std::string::npos) << requests[0].text;
    EXPECT_EQ(requests[0].caption, "Trackmason");
    EXPECT_EQ(requests[0].icon, MessageBoxIcon::Exclamation);
    EXPECT_EQ(requests[0].buttons, MessageBoxButtons::Ok);
    EXPECT_TRUE(requests[0].raisedOffUiThread);
}

TEST_F(PolyPageConvertTest, ASourcePathOverTheLimitReachesTheJobWholeAndIsReported)
{
    // The folder name and the file name with its slash come to 200 + 1 + 84 = 285 bytes, over the
    // limit of 259 whatever the temp folder is called. Each name by itself stays below the 255
    // bytes that file systems commonly allow.
    const std::string deep = temp.MakeFolder(std::string(200, 'd'));
    const std::string name = std::string(80, 'n') + ".wav";
    WritePoly(deep, name, 2);
    page.ShowFolder(deep.c_str());
    Click(IDC_BUTTON_ALL);
    // The list has to hold the path uncut, or the job would be given a different file name.
    ASSERT_EQ(page.m_listSource.GetItemText(0, 2), deep + "/" + name);
    page.m_editOutFolder.SetWindowText(outFolder.c_str());
    ui::test::MessageBoxRecorder boxes;

    Click(IDC_BUTTON_CONVERT);

    const std::vector<MessageBoxRequest> requests = boxes.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].text.find("longer than 259 bytes"), std::string::npos) << requests[0].text;
    // The source is refused before anything is written for it.
    EXPECT_TRUE(OutputFiles().empty());
}

// A name that is not valid UTF-8 shows its stray bytes as Latin-1, and the job gets the name's
// own bytes, so the file is split like any other.
class PolyPageNameBytesTest : public polypage::PageTest {};

TEST_F(PolyPageNameBytesTest, ANameThatIsNotUtf8IsSplitUnderItsOwnBytes)
{
    const std::string stem = "take\xE9";  // Latin-1 e-acute: no UTF-8 sequence
    const std::string folder = temp.MakeFolder("latin1");
    const std::string outFolder = temp.MakeFolder("out");
    WritePoly(folder, stem + ".wav", 2, 16, 300);
    page.ShowFolder(folder.c_str());
    ASSERT_EQ(page.m_listFile.GetItemCount(), 1);
    EXPECT_EQ(page.m_listFile.GetItemText(0, 0), "take\xC3\xA9.wav") << "the list shows text, not the bytes";

    ui::test::MessageBoxRecorder boxes;
    Click(IDC_BUTTON_ALL);
    ui::test::TypeText(page.m_editOutFolder, outFolder.c_str());
    Click(IDC_BUTTON_CONVERT);

    EXPECT_TRUE(boxes.Requests().empty());
    for (int channel = 1; channel <= 2; ++channel) {
        // The output folder and files carry the raw byte of the source's name, not the two bytes
        // that the list shows for it.
        const std::string mono = outFolder + "/" + stem + "/" + stem + "_" + std::to_string(channel) + ".wav";
        testsupport::SndfileAudio audio;
        std::string error;
        ASSERT_TRUE(testsupport::ReadWithSndfile(mono, &audio, &error, 300)) << mono << ": " << error;
        // The format repeats what WritePoly wrote, 16 bits at 48000 Hz, so the pattern's first
        // sample of this channel can be compared.
        EXPECT_EQ(audio.channelBytes[0][0],
                  testsupport::PatternSample(WaveFormat::Pcm(2, 16, 48000), 0, static_cast<uint16_t>(channel - 1))[0]);
    }
}

// A folder named on another system lists its files (one of them named there too), and the
// Source File rows stand for the paths under their bytes.
TEST_F(PolyPageNameBytesTest, AFolderWhoseNameIsNotUtf8ListsItsFiles)
{
    const std::string folder = temp.MakeFolder("Tag\xE9");
    WritePoly(folder, "b\xE9.wav", 2);
    WritePoly(folder, "a.wav", 4);
    page.ShowFolder(folder.c_str());
    // a.wav was written second but is listed first, so the rows are in name order. Column 1 shows
    // the channel counts, 4 and 2, which also proves that both files could be opened under their
    // own bytes.
    EXPECT_EQ(polypage::ColumnTexts(page.m_listFile, 0), (std::vector<std::string>{"a.wav", "b\xC3\xA9.wav"}));
    EXPECT_EQ(polypage::ColumnTexts(page.m_listFile, 1), (std::vector<std::string>{"4", "2"}));

    Click(IDC_BUTTON_ALL);
    ASSERT_EQ(page.m_listSource.GetItemCount(), 2);
    // The records keep the bytes of the path, which the job needs to open the file.
    EXPECT_EQ(page.m_pHead->filePath, folder + "/a.wav");
    EXPECT_EQ(page.m_pTail->filePath, folder + "/b\xE9.wav");
    // The list shows the same path as text, with each stray byte E9 turned into C3 A9, in the
    // folder as in the file name.
    EXPECT_EQ(page.m_listSource.GetItemText(1, 2), temp.Path() + "/Tag\xC3\xA9/b\xC3\xA9.wav");
}

}  // namespace
