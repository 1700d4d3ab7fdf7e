// The split's and the merge's edits of iXML track lists, on texts alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/IxmlMergeBuild.h"
#include "job/IxmlSplitEdit.h"

namespace {

// Runs the per-channel edit of an iXML text and the two steps of the merge on strings held in
// memory, and compares the results byte for byte, white space included. EditIxmlForChannel reduces
// a track list to one channel's track. TrackForMerge takes one track out of a file's text and
// gives it its place in the output; BuildMergedIxml then puts such tracks into the lead's text.
// The tests share kList, where channel indexes 5 to 7 differ from interleave indexes 1 to 3, so a
// result shows which of the two was matched.
const std::string kList =
    "<BWFXML>\n <TRACK_LIST>\n  <TRACK_COUNT>3</TRACK_COUNT>\n"
    "  <TRACK><CHANNEL_INDEX>5</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>A</NAME></TRACK>\n"
    "  <!-- b -->\n"
    "  <TRACK><CHANNEL_INDEX>6</CHANNEL_INDEX><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX><NAME>B</NAME></TRACK>\n"
    "  <TRACK><CHANNEL_INDEX>7</CHANNEL_INDEX><INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>C</NAME></TRACK>\n"
    " </TRACK_LIST>\n</BWFXML>\n";

TEST(IxmlSplitEdit, KeepsOnlyTheChannelsTrackAndWhatIsNoTrack)
{
    std::string edited;
    ASSERT_TRUE(EditIxmlForChannel(kList, 2, &edited));
    // Channel 2 matches INTERLEAVE_INDEX 2, not a CHANNEL_INDEX. The track becomes interleave 1 of
    // a mono file, while its CHANNEL_INDEX stays 6. The dropped tracks take their indentation and
    // line ends with them.
    EXPECT_EQ(edited,
              "<BWFXML>\n <TRACK_LIST>\n  <TRACK_COUNT>1</TRACK_COUNT>\n"
              "  <!-- b -->\n"
              "  <TRACK><CHANNEL_INDEX>6</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX><NAME>B</NAME></TRACK>\n"
              " </TRACK_LIST>\n</BWFXML>\n");
}

TEST(IxmlSplitEdit, FindsTheTrackByChannelIndexWhereNoTrackHasAnInterleaveIndex)
{
    const std::string text = "<BWFXML><TRACK_LIST><TRACK><CHANNEL_INDEX>1</CHANNEL_INDEX></TRACK>"
                             "<TRACK><NAME>X</NAME><CHANNEL_INDEX>2</CHANNEL_INDEX></TRACK></TRACK_LIST></BWFXML>";
    std::string edited;
    ASSERT_TRUE(EditIxmlForChannel(text, 2, &edited));
    // No TRACK_COUNT in the source: one is added as the list's first child.
    EXPECT_EQ(edited, "<BWFXML><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT><TRACK><NAME>X</NAME><CHANNEL_INDEX>2"
                      "</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX></TRACK></TRACK_LIST></BWFXML>");
}

TEST(IxmlSplitEdit, RefusesTextsWithoutATrackOfTheChannel)
{
    std::string edited = "untouched";
    // kList has three tracks, so channel 4 matches none.
    EXPECT_FALSE(EditIxmlForChannel(kList, 4, &edited));
    EXPECT_FALSE(EditIxmlForChannel("<BWFXML><SCENE/></BWFXML>", 1, &edited));
    // The first 100 characters end inside the first track's INTERLEAVE_INDEX start tag, so the
    // text is not well formed.
    EXPECT_FALSE(EditIxmlForChannel(kList.substr(0, 100), 1, &edited));
    // A refusal leaves the output string as it was.
    EXPECT_EQ(edited, "untouched");
}

TEST(IxmlMergeBuild, TakesTheFilesSingleTrackElseTheTrackOfItsChannel)
{
    std::string track;
    ASSERT_TRUE(
        TrackForMerge("<BWFXML><TRACK_LIST><TRACK><CHANNEL_INDEX>9</CHANNEL_INDEX></TRACK></TRACK_LIST></BWFXML>", 3,
                      &track));
    // A lone track is taken although its index 9 is not channel 3; the interleave index is added
    // from the argument.
    EXPECT_EQ(track, "<TRACK><CHANNEL_INDEX>9</CHANNEL_INDEX><INTERLEAVE_INDEX>3</INTERLEAVE_INDEX></TRACK>");
    ASSERT_TRUE(TrackForMerge(kList, 3, &track));
    EXPECT_EQ(track,
              "<TRACK><CHANNEL_INDEX>7</CHANNEL_INDEX><INTERLEAVE_INDEX>3</INTERLEAVE_INDEX><NAME>C</NAME></TRACK>");
    // With several tracks there is no fallback: one must match the channel.
    EXPECT_FALSE(TrackForMerge(kList, 4, &track));
    EXPECT_FALSE(TrackForMerge("<BWFXML><TRACK_LIST></TRACK_LIST></BWFXML>", 1, &track));
}

TEST(IxmlMergeBuild, OpensEmptyElementTagsToHoldWhatIsAdded)
{
    std::string track;
    ASSERT_TRUE(TrackForMerge("<BWFXML><TRACK_LIST><TRACK/></TRACK_LIST></BWFXML>", 2, &track));
    EXPECT_EQ(track, "<TRACK><INTERLEAVE_INDEX>2</INTERLEAVE_INDEX></TRACK>");
    std::string merged;
    ASSERT_TRUE(BuildMergedIxml("<BWFXML><SCENE/><TRACK_LIST/></BWFXML>", {track}, &merged));
    EXPECT_EQ(merged, "<BWFXML><SCENE/><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT>" + track + "</TRACK_LIST></BWFXML>");
    // Without a TRACK_LIST the build is refused, not given a new list.
    EXPECT_FALSE(BuildMergedIxml("<BWFXML/>", {track}, &merged)) << "nowhere to put a list: the lead's is copied";
}

TEST(IxmlMergeBuild, PutsTheTracksWhereTheLeadsTracksWere)
{
    std::string merged;
    ASSERT_TRUE(BuildMergedIxml(kList, {"<TRACK>x</TRACK>", "<TRACK>y</TRACK>"}, &merged));
    // Both tracks go in where the lead's first track stood, the second with the same indentation,
    // so the comment that followed track A now follows both.
    EXPECT_EQ(merged, "<BWFXML>\n <TRACK_LIST>\n  <TRACK_COUNT>2</TRACK_COUNT>\n"
                      "  <TRACK>x</TRACK>\n  <TRACK>y</TRACK>\n"
                      "  <!-- b -->\n"
                      " </TRACK_LIST>\n</BWFXML>\n");
    EXPECT_FALSE(BuildMergedIxml("<BWFXML>", {"<TRACK/>"}, &merged));
}

}  // namespace
