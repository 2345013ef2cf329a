// Timeline files: what is read, clip weights from blends and overlaps, and
// the named errors a level designer gets for a broken file.
#include <gtest/gtest.h>

#include <string>

#include "platform/timeline/Timeline.h"

using namespace platform;

namespace {

// Each test hands JSON text straight to ReadTimeline under one made-up path, so no file is needed
// and error messages can be compared word for word. A good text gives an asset whose tracks, clips
// and keys are then looked at; a broken one gives a null pointer and a message in the string
// passed by reference. The weight test goes one step further and feeds the clips it read to
// ClipWeight.
std::shared_ptr<const TimelineAsset> Read(const std::string& text, std::string& error) {
  return ReadTimeline(text, "timelines/T.json", error);
}

TEST(TimelineReader, ReadsTracksClipsAndKeys) {
  std::string error;
  auto t = Read(R"({ "duration": 6, "wrap": "loop", "tracks": [
      { "name": "Door", "type": "activation", "postPlayback": "revert",
        "clips": [{ "start": 2, "duration": 1 }, { "start": 0, "duration": 1 }] },
      { "name": "Crate", "type": "transform", "relative": true, "clips": [{ "start": 0, "duration": 2,
        "keys": [{ "time": 0, "position": [0, 0, 0] }, { "time": 2, "rotation": [0, 90, 0], "ease": "InOutSine" }] }] },
      { "name": "Cues", "type": "signal", "signals": [{ "time": 5, "signal": "B" }, { "time": 1, "signal": "A" }] } ] })",
                error);
  // Ends the test here on a null asset, since the lines below dereference it, and prints the
  // reader's message as the reason.
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->duration, 6);
  EXPECT_EQ(t->wrap, TimelineWrap::Loop);
  ASSERT_EQ(t->tracks.size(), 3u);
  // Clips and signals are kept in time order whatever the file's order.
  EXPECT_EQ(t->tracks[0].clips[0].start, 0);
  EXPECT_EQ(t->tracks[0].postPlayback, PostPlayback::Revert);
  EXPECT_TRUE(t->tracks[1].relative);
  EXPECT_EQ(t->tracks[1].clips[0].keys[1].ease, Ease::InOutSine);
  // The second key gives only a rotation. The flag keeps that apart from a key that asks for
  // position 0, 0, 0.
  EXPECT_FALSE(t->tracks[1].clips[0].keys[1].hasPosition);
  EXPECT_EQ(t->tracks[2].signals[0].signal, "A");
  // The pointer leads into the asset's own track list and not to a copy, so it lives only as long
  // as the asset does.
  EXPECT_EQ(t->FindTrack("Cues"), &t->tracks[2]);
}

TEST(TimelineReader, WeightsFollowBlendsAndOverlaps) {
  std::string error;
  auto t = Read(R"({ "duration": 10, "tracks": [{ "name": "Camera", "type": "camera", "clips": [
      { "start": 0, "duration": 4, "blendIn": 1, "camera": "A" },
      { "start": 3, "duration": 7, "camera": "B" } ] }] })",
                error);
  ASSERT_TRUE(t) << error;
  const TimelineClip& a = t->tracks[0].clips[0];
  const TimelineClip& b = t->tracks[0].clips[1];
  // The one-second overlap is the blend between the two shots.
  EXPECT_EQ(a.mixOut, 1);
  // Neither mix is written in the file: A runs from 0 to 4 and B starts at 3, so the shared second
  // becomes A's mixOut and B's mixIn.
  EXPECT_EQ(b.mixIn, 1);
  // Half of A's one-second blendIn has passed, so 0.5 / 1. The last argument is the timeline's
  // duration, which matters only for the check at the very end.
  EXPECT_FLOAT_EQ(ClipWeight(a, 0.5, 10), 0.5f);
  EXPECT_FLOAT_EQ(ClipWeight(a, 2, 10), 1);
  // A has 4 - 3.25 = 0.75 s left of its one-second mix and B is 3.25 - 3 = 0.25 s into its own, so
  // the two weights add up to 1.
  EXPECT_FLOAT_EQ(ClipWeight(a, 3.25, 10), 0.75f);
  EXPECT_FLOAT_EQ(ClipWeight(b, 3.25, 10), 0.25f);
  // A clip's end is exclusive: at exactly 4 s A counts for nothing and B carries the view alone.
  EXPECT_FLOAT_EQ(ClipWeight(a, 4, 10), 0);
  EXPECT_FLOAT_EQ(ClipWeight(b, 2.9, 10), 0);
  // A clip that reaches the end still counts on the last frame.
  EXPECT_FLOAT_EQ(ClipWeight(b, 10, 10), 1);
}

struct BadFile {
  const char* what;
  const char* json;
  const char* error;
};

class TimelineReaderErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(TimelineReaderErrors, NameTheFilePointerAndNearestName) {
  std::string error;
  EXPECT_FALSE(Read(GetParam().json, error));
  // The whole message is compared, so a change to its wording, its number format or the order of
  // the suggestions shows up here.
  EXPECT_EQ(error, GetParam().error);
}

// Paths in the messages count from 0, so /tracks/1 is the second track. The limits are crossed by
// small sums: a start of 0.5 plus 1 s ends at 1.5 in a timeline of 1 s, and blends of 0.6 + 0.6 =
// 1.2 do not fit a clip of 1 s. The inner camera clip covers 1 to 2 within 0 to 4, which leaves no
// order to blend in. A new track type, field or ease with a similar name may change the
// suggestions expected here.
INSTANTIATE_TEST_SUITE_P(
    Table, TimelineReaderErrors,
    ::testing::Values(
        BadFile{"unknown track type", R"({"duration":1,"tracks":[{"name":"A","type":"activaton"}]})",
                "timelines/T.json: /tracks/0/type: unknown track type \"activaton\"; nearest: activation, animation, audio"},
        BadFile{"unknown clip field", R"({"duration":1,"tracks":[{"name":"A","type":"audio","clips":[{"start":0,"duration":1,"clip":"x","blendin":1}]}]})",
                "timelines/T.json: /tracks/0/clips/0/blendin: unknown field \"blendin\"; nearest: blendIn, blendOut, speed"},
        BadFile{"clip past the end", R"({"duration":1,"tracks":[{"name":"A","type":"activation","clips":[{"start":0.5,"duration":1}]}]})",
                "timelines/T.json: /tracks/0/clips/0: the clip ends at 1.500000 s, after the timeline's duration"},
        BadFile{"negative start", R"({"duration":1,"tracks":[{"name":"A","type":"activation","clips":[{"start":-1,"duration":1}]}]})",
                "timelines/T.json: /tracks/0/clips/0/start: expected a number from 0 to 1000000, found -1"},
        BadFile{"blends longer than the clip", R"({"duration":4,"tracks":[{"name":"A","type":"animation","clips":[{"start":0,"duration":1,"blendIn":0.6,"blendOut":0.6,"state":"Wave"}]}]})",
                "timelines/T.json: /tracks/0/clips/0: blendIn and blendOut together are longer than the clip"},
        BadFile{"two tracks of one name", R"({"duration":1,"tracks":[{"name":"A","type":"signal"},{"name":"A","type":"signal"}]})",
                "timelines/T.json: /tracks/1/name: a second track named \"A\""},
        BadFile{"bad wrap", R"({"duration":1,"wrap":"loops","tracks":[]})",
                "timelines/T.json: /wrap: expected one of hold, none, loop, found \"loops\"; nearest: loop, hold, none"},
        BadFile{"bad ease", R"({"duration":1,"tracks":[{"name":"A","type":"transform","clips":[{"start":0,"duration":1,"keys":[{"time":0,"position":[0,0,0],"ease":"InOutSin"}]}]}]})",
                "timelines/T.json: /tracks/0/clips/0/keys/0/ease: unknown ease \"InOutSin\"; nearest: InOutSine, OutSine, InOutQuint"},
        BadFile{"clip inside its neighbour", R"({"duration":5,"tracks":[{"name":"A","type":"camera","clips":[{"start":0,"duration":4,"camera":"x"},{"start":1,"duration":1,"camera":"y"}]}]})",
                "timelines/T.json: /tracks/0/clips: a clip of \"A\" lies wholly over its neighbour"},
        BadFile{"zero duration", R"({"duration":0,"tracks":[]})",
                "timelines/T.json: /duration: a timeline must last longer than 0 seconds"},
        BadFile{"missing state", R"({"duration":1,"tracks":[{"name":"A","type":"animation","clips":[{"start":0,"duration":1}]}]})",
                "timelines/T.json: /tracks/0/clips/0: missing \"state\""}));

TEST(TimelineReader, NotJsonNamesTheFile) {
  std::string error;
  EXPECT_FALSE(Read("{\"duration\": ", error));
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the message and leaves the parser's own details open.
  EXPECT_EQ(error.rfind("timelines/T.json: not valid JSON", 0), 0u) << error;
}

}  // namespace
