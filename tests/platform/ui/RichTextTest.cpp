// Rich-text labels: the plain text a reader sees, and the styled runs the
// window draws.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/ui/RichText.h"
#include "support/Testing.h"

using namespace platform;
using testing_support::TestEngine;

namespace {

// Checks the rich-text parser at two levels. A table pairs marked-up source with the plain text
// StripRichText must return, including input that only resembles tags and has to stay visible. The
// remaining tests read the spans of a parsed RichTextLayout, first straight from ParseRichText and
// then through a RichText component whose layout must keep up with its fields.
struct Strip {
  const char* source;
  const char* plain;
};

// Google Test calls this when it prints a case, so a failure shows the markup instead of raw
// bytes.
void PrintTo(const Strip& s, std::ostream* os) { *os << s.source; }

class RichTextStrip : public ::testing::TestWithParam<Strip> {};

TEST_P(RichTextStrip, PlainText) { EXPECT_EQ(StripRichText(GetParam().source), GetParam().plain); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextStrip,
    ::testing::Values(Strip{"", ""}, Strip{"X100", "X100"}, Strip{"<b>X</b>100", "X100"},
                      Strip{"<color=#ff0000>red</color> text", "red text"},
                      Strip{"<COLOR=\"red\">a</Color><I>b</i>", "ab"},
                      Strip{"<size=150%>Big</size><size=+4>ger</size>", "Bigger"},
                      Strip{"<u><s>both</s></u>", "both"},
                      // Not tags: comparisons, unknown names, unreadable values, unfinished tags.
                      Strip{"a < b and c > d", "a < b and c > d"}, Strip{"<unknown>tag", "<unknown>tag"},
                      Strip{"<color=nope>x</color>", "<color=nope>x"}, Strip{"<b=1>x", "<b=1>x"},
                      Strip{"typing <b", "typing <b"}, Strip{"<<b>x", "<x"},
                      Strip{"line<br>break<br/>", "line\nbreak\n"},
                      Strip{"<noparse><b>raw</b></noparse> done", "<b>raw</b> done"},
                      Strip{"<i>\xC3\x9C" "ber</i>", "\xC3\x9C" "ber"}));

TEST(RichText, SpansCarryNestedStyles) {
  RichTextLayout layout;
  // The eight-digit colour ends in its alpha byte: hex 80 is 128, so w is expected to be 128/255.
  ParseRichText("a<b>b<color=#00ff0080>c</color></b>d", 14, layout);
  ASSERT_EQ(layout.plain, "abcd");
  ASSERT_EQ(layout.spans.size(), 4u);
  EXPECT_FALSE(layout.spans[0].bold);
  EXPECT_TRUE(layout.spans[1].bold);
  EXPECT_FALSE(layout.spans[1].hasColor);
  EXPECT_TRUE(layout.spans[2].bold);
  ASSERT_TRUE(layout.spans[2].hasColor);
  EXPECT_FLOAT_EQ(layout.spans[2].color.y, 1);
  EXPECT_FLOAT_EQ(layout.spans[2].color.x, 0);
  EXPECT_NEAR(layout.spans[2].color.w, 128 / 255.0f, 1e-6f);
  EXPECT_FALSE(layout.spans[3].bold);
  EXPECT_FALSE(layout.spans[3].hasColor);
  for (std::size_t i = 0; i < 4; ++i) {
    // Offsets count characters of the plain text, not of the marked-up source, and adjoining spans
    // leave no gap.
    EXPECT_EQ(layout.spans[i].begin, i);
    EXPECT_EQ(layout.spans[i].end, i + 1);
  }
}

TEST(RichText, ColoursAndSizesNestAndUnwind) {
  RichTextLayout layout;
  // Relative sizes work from the base size 14, not from the enclosing tag: +6 gives 20, then 50%
  // inside it gives 7 rather than 10, and 2em gives 28.
  ParseRichText("<color=#f00>r<color=blue>b</color>r</color><size=+6>p<size=50%>h<size=2em>e</size></size></size>"
                "<size=12px>x</size>",
                14, layout);
  ASSERT_EQ(layout.plain, "rbrphex");
  ASSERT_EQ(layout.spans.size(), 7u);
  EXPECT_EQ(layout.spans[0].color, Vec4(1, 0, 0, 1));
  EXPECT_EQ(layout.spans[1].color, Vec4(0, 0, 1, 1));
  // Closing the inner blue brings back the red that was open around it.
  EXPECT_EQ(layout.spans[2].color, Vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(layout.spans[3].size, 20);
  EXPECT_FLOAT_EQ(layout.spans[4].size, 7);
  EXPECT_FLOAT_EQ(layout.spans[5].size, 28);
  EXPECT_FLOAT_EQ(layout.spans[6].size, 12);
  EXPECT_FALSE(layout.spans[6].hasColor);
}

TEST(RichText, LabelFollowsChangesOfItsTextAndSize) {
  TestEngine t;
  auto& label = t.engine().CreateObject("Reward").AddComponent<RichText>();
  label.SetText("<b>X</b>100");
  EXPECT_EQ(label.PlainText(), "X100");
  EXPECT_EQ(label.Layout().plain, "X100");
  // The field is written directly, without SetText, so Layout() itself has to notice the new text.
  // Half of the label's size 14 is 7; raising fontSize to 20 must then give 10 with the text
  // unchanged.
  label.text = "<size=50%>X</size>250";
  EXPECT_EQ(label.Layout().plain, "X250");
  EXPECT_FLOAT_EQ(label.Layout().spans[0].size, 7);
  label.fontSize = 20;
  EXPECT_FLOAT_EQ(label.Layout().spans[0].size, 10);
}

}  // namespace
