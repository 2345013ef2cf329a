// The shipped "Conversation" in a window: the dialogue box over the speaker's
// camera, with the speaker's name and the sentence being typed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "WindowRun.h"
#include "support/Testing.h"

using namespace window_test;

namespace {

class ConversationScreenshots : public WindowTest {
 protected:
  // The conversation opens 1 s in; the Action key at frame 170 advances to
  // the second sentence, which then types for `typed` frames.
  GameRun Typing(int typed) {
    std::ofstream(dir.Path() + "/next.json")
        << R"([{"frames": 170}, {"frames": 1, "buttons": ["Action"]}, {"frames": )" << typed << "}]";
    return Screenshot("--scene Conversation --seed 1 --frames " + std::to_string(171 + typed) + " --input '" +
                          dir.Path() + "/next.json'",
                      dir.Path());
  }
};

constexpr Picture::Rgb kNameYellow{255, 209, 77};
constexpr Picture::Rgb kWhite{255, 255, 255};

TEST_F(ConversationScreenshots, TheBoxShowsTheSpeakersNameAndTheSentenceAsItIsTyped) {
  const GameRun early = Typing(19);
  const GameRun later = Typing(45);
  ASSERT_EQ(early.exitCode, 0) << early.output;
  ASSERT_EQ(later.exitCode, 0) << later.output;
  for (const Picture* p : {&early.picture, &later.picture}) {
    const Picture::Rgb box = p->Mean(0.45f, 0.86f, 0.7f, 0.94f);
    EXPECT_LT(box.r + box.g + box.b, 160) << "the dark box along the bottom";
    EXPECT_GT(Share(*p, kNameYellow, 0.13f, 0.72f, 0.2f, 0.76f), 0.08f) << "the name \"Guard\" in yellow";
    EXPECT_GT(Share(*p, kWhite, 0.13f, 0.78f, 0.3f, 0.82f), 0.05f) << "the sentence's first words";
    EXPECT_GT(Share(*p, kWhite, 0.8f, 0.88f, 0.85f, 0.92f), 0.05f) << "the Next label";
  }
  // Twenty frames into the sentence its end is not typed yet; 26 frames on it is.
  EXPECT_LT(Share(early.picture, kWhite, 0.33f, 0.78f, 0.5f, 0.82f), 0.01f);
  EXPECT_GT(Share(later.picture, kWhite, 0.33f, 0.78f, 0.5f, 0.82f), 0.05f);
}

}  // namespace
