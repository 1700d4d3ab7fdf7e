// The About box: its texts and icon, every line whole in its control, and OK ending it.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <string>
#include <vector>

#include "platform/ui/StaticWidget.h"
#include "platform/ui/TestDriver.h"
#include "shell/AboutDlg.h"

namespace {

TEST(AboutDlgTest, ShowsTheVersionAndANoticeEachWholeBesideTheIcon)
{
    CAboutDlg about;
    std::vector<std::string> texts;
    bool hasIcon = false;
    ui::test::Post([&] {
        EXPECT_EQ(about.GetWindowText(), "About Trackmason");
        for (auto* control : about.GetWidget()->findChildren<ui::StaticWidget*>()) {
            if (control->mode() == ui::StaticWidget::Mode::Icon) {
                hasIcon = hasIcon || control->icon() != nullptr;
                continue;
            }
            texts.push_back(control->text().toStdString());
            // A line cut at the control's edge would lose its end.
            EXPECT_LE(QFontMetrics(control->font()).horizontalAdvance(control->text()), control->contentsRect().width())
                << control->text().toStdString();
        }
        ui::test::Click(*about.GetDlgItem(IDOK));
    });

    EXPECT_EQ(about.DoModal(), IDOK);

    EXPECT_TRUE(hasIcon);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Trackmason Version 2.10");
    EXPECT_FALSE(texts[1].empty());
}

}  // namespace
