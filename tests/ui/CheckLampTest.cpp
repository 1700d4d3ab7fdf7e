// The channel lamp paints the lit bitmap for any nonzero state and the unlit one for 0,
// at the control's top left corner, once per repaint however often the state changed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "monotopoly/CheckLamp.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TestDriver.h"
#include "res/Bitmap.h"
#include "res/Resource.h"

namespace {

// The Mono to Poly page's template, with its first lamp bound as the page binds it.
class LampPage : public CDialog {
public:
    LampPage() : CDialog(IDD_MONOTOPOLY_DIALOG) {}

    // Counts the DrawItem calls and passes each on to the real lamp, so the picture stays the one
    // under test.
    class CountingLamp : public CCheckLamp {
    public:
        void DrawItem(LPDRAWITEMSTRUCT drawItem) override
        {
            ++paints;
            CCheckLamp::DrawItem(drawItem);
        }
        int paints = 0;
    };

    CountingLamp m_lamp;

protected:
    // Ties m_lamp to the template's control; the tests use the lamp only after Create has
    // succeeded.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_LAMP_CH1, m_lamp); }
};

// True when the top left 16 x 16 pixels of image are exactly the bitmap's.
testing::AssertionResult ShowsBitmap(const QImage& image, int bitmapId)
{
    const ui::BitmapData* bitmap = res::FindBitmap(bitmapId);
    if (bitmap == nullptr) return testing::AssertionFailure() << "no bitmap " << bitmapId;
    // Checked first so that the loops never ask for a pixel outside the image. A larger image is
    // fine, since only the top left part is compared.
    if (image.width() < bitmap->width || image.height() < bitmap->height) {
        return testing::AssertionFailure() << "image of " << image.width() << "x" << image.height();
    }
    for (int y = 0; y < bitmap->height; ++y) {
        for (int x = 0; x < bitmap->width; ++x) {
            // Three bytes per pixel in the order red, green, blue, rows from the top without
            // padding: in a bitmap 16 wide, pixel (2, 1) starts at byte (16 + 2) * 3 = 54.
            const uint8_t* expected = bitmap->pixels + (y * bitmap->width + x) * 3;
            const QRgb actual = image.pixel(x, y);
            if (qRed(actual) != expected[0] || qGreen(actual) != expected[1] || qBlue(actual) != expected[2]) {
                // Stops at the first difference and names its place and both colours.
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << qRed(actual) << "," << qGreen(actual) << ","
                       << qBlue(actual) << " instead of " << int(expected[0]) << "," << int(expected[1]) << ","
                       << int(expected[2]);
            }
        }
    }
    return testing::AssertionSuccess();
}

class CheckLampStateTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(CheckLampStateTest, PaintsTheBitmapOfItsState)
{
    const auto [state, bitmapId] = GetParam();
    LampPage page;
    ASSERT_TRUE(page.Create(IDD_MONOTOPOLY_DIALOG));

    page.m_lamp.SetState(state);

    // The state is kept as given, not reduced to 0 or 1: 2 and -1 must come back unchanged.
    EXPECT_EQ(page.m_lamp.GetState(), state);
    EXPECT_TRUE(ShowsBitmap(ui::test::Grab(page.m_lamp), bitmapId));
}

INSTANTIATE_TEST_SUITE_P(States, CheckLampStateTest,
                         testing::Values(std::pair{0, IDB_LAMP_OFF}, std::pair{1, IDB_LAMP_ON},
                                         std::pair{2, IDB_LAMP_ON}, std::pair{-1, IDB_LAMP_ON}),
                         [](const testing::TestParamInfo<std::pair<int, int>>& test) {
                             const int state = test.param.first;
                             // Test names can't contain a minus sign, so -1 becomes "StateMinus1".
                             return state < 0 ? "StateMinus" + std::to_string(-state) : "State" + std::to_string(state);
                         });

TEST(CheckLampTest, ControlLargerThanTheLampKeepsItAtTheTopLeftCorner)
{
    LampPage page;
    ASSERT_TRUE(page.Create(IDD_MONOTOPOLY_DIALOG));
    // Wider and higher than the 16 x 16 bitmap, which leaves 24 columns at the right and 14 rows
    // below it.
    page.m_lamp.MoveWindow(0, 0, 40, 30);
    page.m_lamp.SetState(1);

    const QImage image = ui::test::Grab(page.m_lamp);

    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_TRUE(ShowsBitmap(image, IDB_LAMP_ON));
    // Nothing of the lamp's face lies beyond its 16 x 16 pixels.
    EXPECT_NE(image.pixel(20, 8), image.pixel(8, 8));
    // Column 20 and row 20 lie outside the bitmap and (8, 8) is its middle; a stretched or
    // repeated lamp could give them the same colour.
    EXPECT_NE(image.pixel(8, 20), image.pixel(8, 8));
}

TEST(CheckLampTest, LitThenUnlitBeforeTheNextPaintPaintsUnlitOnce)
{
    LampPage page;
    ASSERT_TRUE(page.Create(IDD_MONOTOPOLY_DIALOG));
    page.ShowWindow(SW_SHOW);
    // The first paint has to be over before the count is taken, or it would be mistaken for the
    // one the state changes cause.
    ASSERT_TRUE(ui::test::WaitFor([&] { return page.m_lamp.paints > 0; }));
    const int paintsBefore = page.m_lamp.paints;

    page.m_lamp.SetState(1);
    page.m_lamp.SetState(0);
    EXPECT_EQ(page.m_lamp.paints, paintsBefore);  // nothing is drawn at once
    ASSERT_TRUE(ui::test::WaitFor([&] { return page.m_lamp.paints > paintsBefore; }));
    // Gives a second, unwanted paint the chance to arrive before the count is compared.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    // Compared before Grab, so that a paint caused by grabbing can't enter the count.
    EXPECT_EQ(page.m_lamp.paints, paintsBefore + 1);
    EXPECT_TRUE(ShowsBitmap(ui::test::Grab(page.m_lamp), IDB_LAMP_OFF));
}

}  // namespace
