// The save stream: the golden default file, round trips, what a conforming
// writer may do differently, and the faults the reader must refuse.
#include "data/SaveStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SaveBytes.h"

using namespace data;
using namespace save_bytes;

namespace {

// Checks the save stream's writer and reader against each other and against a golden file. Write
// turns a record into bytes and fails the running test if the writer refuses it. The parameterised
// suites pair a named edit with an expected outcome: one edits a default record before writing it,
// the others edit the golden bytes before reading them. Those byte edits search for exact
// patterns, so they depend on the golden file's object ids and record order, and a change to how
// the writer hands out ids breaks them even if the reader still works.
std::string Write(const GameData& record) {
  std::string bytes, error;
  EXPECT_TRUE(WriteSaveStream(record, bytes, &error)) << error;
  return bytes;
}

// LevelData's metadata as its first record carries it (after the object id).
std::string LevelDataMetadata() {
  // After the two names come their types, 1 for a string and 0 for a primitive. Only the primitive
  // needs a further byte, 1 for Boolean, so three type bytes serve two members. The last number is
  // the library id.
  return Lps("LevelData") + I32(2) + Lps("LevelSceneName") + Lps("Unlock") + Byte(1) + Byte(0) + Byte(1) + I32(2);
}

TEST(SaveStreamGolden, WriterReproducesTheGoldenFileByteForByte) {
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty()) << "tests/fixtures/default.save is missing";
  // Equality of bytes, not of records: a change in ids, record order or null spelling fails here
  // even when the result would still decode.
  EXPECT_EQ(Write(GameData()), golden);
}

TEST(SaveStreamGolden, ReaderDecodesTheGoldenFileToTheDefaultRecord) {
  SaveReadError error;
  const auto record = ReadSaveStream(Golden(), &error);
  ASSERT_TRUE(record) << error.Describe();
  EXPECT_EQ(*record, GameData());
}

TEST(SaveStreamGolden, EveryTruncationIsRejectedWithAReason) {
  const std::string golden = Golden();
  // The loop stops before the full length, since the whole stream is valid. It starts at 0, so the
  // empty stream is covered as well.
  for (std::size_t n = 0; n < golden.size(); ++n) {
    SaveReadError error;
    EXPECT_FALSE(ReadSaveStream(std::string_view(golden).substr(0, n), &error)) << "cut at " << n;
    EXPECT_FALSE(error.message.empty()) << "cut at " << n;
    // A cut stream must not pass for somebody else's file: the foreign-root verdict is kept for
    // streams that are otherwise in order.
    EXPECT_FALSE(error.foreignRoot) << "cut at " << n;
    EXPECT_LE(error.offset, n) << "cut at " << n;
  }
}

// A byte changed anywhere either still decodes to a record that writes and
// reads back the same, or is refused with a reason inside the stream.
TEST(SaveStreamGolden, EverySingleByteChangeDecodesConsistentlyOrIsRefused) {
  const std::string golden = Golden();
  for (std::size_t i = 0; i < golden.size(); ++i) {
    // Modulo 256 these add one, flip the top bit and subtract one: 0x0b becomes 0x0c, 0x8b and
    // 0x0a. Small steps reach neighbouring record types and ids, and the top bit turns ASCII into
    // broken UTF-8 and extends length prefixes.
    for (int delta : {1, 0x80, 0xff}) {
      std::string bytes = golden;
      bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) + delta);
      SaveReadError error;
      const auto record = ReadSaveStream(bytes, &error);
      if (record) {
        // A changed coin count or letter can still be a valid record, so the result is compared
        // with its own round trip and not with the default. It also means that whatever the reader
        // accepts, the writer must accept too.
        const auto again = ReadSaveStream(Write(*record));
        ASSERT_TRUE(again) << "byte " << i;
        EXPECT_EQ(*again, *record) << "byte " << i;
      } else {
        EXPECT_FALSE(error.message.empty()) << "byte " << i;
        EXPECT_LE(error.offset, bytes.size()) << "byte " << i;
      }
    }
  }
}

// One case of the round-trip suite: the change is applied to a default record, so a case lists
// only what differs from a new game.
struct RoundTrip {
  const char* name;
  std::function<void(GameData&)> change;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it the parameter would be shown as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }


class SaveStreamRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(SaveStreamRoundTrip, ReadsBackWhatWasWritten) {
  GameData record;
  GetParam().change(record);
  SaveReadError error;
  const auto back = ReadSaveStream(Write(record), &error);
  ASSERT_TRUE(back) << error.Describe();
  // Compares whole records, so a change that leaks into an unrelated member is noticed as well.
  EXPECT_EQ(*back, record);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SaveStreamRoundTrip,
    ::testing::Values(
        RoundTrip{"ExtremeNumbers",
                  [](GameData& d) {
                    // The smallest 32-bit value is written as a subtraction because 2147483648 on
                    // its own does not fit an int.
                    d.m_PlayerData.PlayerCoins = -2147483647 - 1;
                    d.m_CharacterData.CurrentCharacter = 2147483647;
                    d.m_WeaponData.CurrentRangedWeapon = -1;
                    d.CurrentEpisode = 3;
                    d.CurrentLevel = 9;
                  }},
        RoundTrip{"LongestString",
                  [](GameData& d) { d.m_EpisodeData[0]->m_LevelData[3]->LevelSceneName.assign(kMaxSaveStringBytes, 'n'); }},
        RoundTrip{"NonAsciiAndEmptyNames",
                  [](GameData& d) {
                    d.m_EpisodeData[0]->m_LevelData[0]->LevelSceneName = "Ниво 1";
                    d.m_EpisodeData[0]->m_LevelData[1]->LevelSceneName = "レベル二";
                    d.m_WeaponData.m_Weapons[1]->Weapon[2]->Name = "Клинок 🗡";
                    // An empty name has to come back as an empty string, which is different from
                    // the null that the reader refuses for a string member.
                    d.m_WeaponData.m_Weapons[0]->Weapon[4]->Name = "";
                  }},
        RoundTrip{"ManyEpisodesAndLevels",
                  [](GameData& d) {
                    for (int e = 0; e < 5; ++e) {
                      // The reference points into the vector's storage and is valid only until the
                      // next emplace_back, so each episode's levels are filled before the loop
                      // adds another.
                      EpisodeData& episode = d.m_EpisodeData.emplace_back(EpisodeData(400, e % 2 == 0)).value();
                      for (int l = 0; l < 400; ++l)
                        episode.m_LevelData[l].emplace(std::to_string(e) + "/Level" + std::to_string(l), l % 3 == 0);
                    }
                  }},
        // Empty slots in runs of every length the stream spells differently.
        RoundTrip{"EmptySlots",
                  [](GameData& d) {
                    // With slots 0, 2, 5, 261, 262 and 999 filled, the gaps are 1, 2, 255, 0 and
                    // 736 slots long. 255 is the longest run that a one-byte count can hold, and
                    // 736 needs the four-byte form. The slots must be filled before the next
                    // emplace_back, which may move the episode.
                    EpisodeData& episode = d.m_EpisodeData.emplace_back(EpisodeData(1000, false)).value();
                    for (int l : {0, 2, 5, 261, 262, 999}) episode.m_LevelData[l].emplace("kept", true);
                    d.m_EpisodeData.emplace_back();  // an empty episode slot
                    d.m_WeaponData.m_Weapons[1]->Weapon[3].reset();
                    // A category with no weapon slots is not the same as an empty category slot:
                    // it must return as an object holding an array of length 0.
                    d.m_WeaponData.m_Weapons.emplace_back(WeaponCategoriesData(0));
                  }},
        RoundTrip{"EmptyArrays",
                  [](GameData& d) {
                    d.m_EpisodeData.clear();
                    d.m_WeaponData.m_Weapons.clear();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStreamWriter, EmptySlotsAreNullRecordsOfTheShortestKind) {
  GameData record;
  // Of the 305 slots, 0 to 4 hold the two levels and the short gaps, which leaves slots 5 to 304
  // as the run of 300.
  record.m_EpisodeData.assign(1, EpisodeData(305, true));
  auto& levels = record.m_EpisodeData[0]->m_LevelData;
  levels[1].emplace("a", true);  // one empty slot before it, two after it, then 300 after the next
  levels[4].emplace("b", true);
  const std::string bytes = Write(record);
  // The trailing 9 opens the reference to the next filled slot, which ties the match to a gap in
  // front of a level. The last pattern has no such byte because its run reaches the end of the
  // array.
  EXPECT_NE(bytes.find(Byte(10) + Byte(9)), std::string::npos);            // ObjectNull
  EXPECT_NE(bytes.find(Byte(13) + Byte(2) + Byte(9)), std::string::npos);  // ObjectNullMultiple256
  EXPECT_NE(bytes.find(Byte(14) + I32(300)), std::string::npos);           // ObjectNullMultiple
}

TEST(SaveStreamWriter, RefusesWhatTheReaderWouldRefuse) {
  struct Case {
    const char* name;
    std::function<void(GameData&)> change;
    const char* reason;
  };
  // Each record breaks one limit, and the reason must name that limit. The first two messages also
  // name the class and member, so a caller can tell which value to shorten or correct.
  const std::vector<Case> cases = {
      {"string too long",
       [](GameData& d) { d.m_EpisodeData[0]->m_LevelData[0]->LevelSceneName.assign(kMaxSaveStringBytes + 1, 'x'); },
       "LevelData.LevelSceneName is 65537 bytes long"},
      {"not UTF-8", [](GameData& d) { d.m_WeaponData.m_Weapons[0]->Weapon[0]->Name = "bad\xff"; },
       "WeaponSelectionData.Name is not valid UTF-8"},
      {"file too big",
       [](GameData& d) {
         // Every string stays at its own limit and only the sum is too large: 80 names of 65536
         // bytes are 5242880 bytes, above the 4194304 that a file may hold.
         d.m_EpisodeData.assign(1, EpisodeData(80, true));
         for (auto& level : d.m_EpisodeData[0]->m_LevelData) level.emplace(std::string(kMaxSaveStringBytes, 'x'), true);
       },
       "the record needs more than the 4194304 bytes a save file holds"},
      {"array too long", [](GameData& d) { d.m_EpisodeData.resize(kMaxSaveArrayLength + 1); },
       "has 65537 slots; the limit is 65536"},
      {"too many slots in all",
       [](GameData& d) {
         // No single array is too long. The four new level arrays have 262128 slots; 5 episode
         // slots, 10 default levels, 2 categories and 10 weapons add 27, which makes 262155
         // against a limit of 262144.
         for (int i = 0; i < 4; ++i) d.m_EpisodeData.emplace_back(EpisodeData(65532, false));
       },
       "more than 262144 slots"},
  };
  for (const auto& c : cases) {
    GameData record;
    c.change(record);
    // The output starts with text in it so that the check below proves a refused write clears it.
    // Otherwise a caller could take leftover bytes for a finished stream.
    std::string bytes = "old", error;
    EXPECT_FALSE(WriteSaveStream(record, bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(bytes.empty()) << c.name;
  }
}

// Streams a conforming writer may produce that differ from ours.
struct Variant {
  const char* name;
  std::function<void(std::string&)> change;
};
void PrintTo(const Variant& c, std::ostream* os) { *os << c.name; }


// Adds nothing to the fixture; a separate type gives the suite its own parameter and its own name
// in the test output.
class SaveStreamAccepts : public ::testing::TestWithParam<Variant> {};

TEST_P(SaveStreamAccepts, DecodesToTheDefaultRecord) {
  std::string bytes = Golden();
  GetParam().change(bytes);
  SaveReadError error;
  const auto record = ReadSaveStream(bytes, &error);
  ASSERT_TRUE(record) << error.Describe();
  // However a variant is spelled, it must mean the default record exactly, so an edit that alters
  // a value does not belong in this suite.
  EXPECT_EQ(*record, GameData());
}

INSTANTIATE_TEST_SUITE_P(
    ConformingWriters, SaveStreamAccepts,
    ::testing::Values(
        // The usual writers refer back to a repeated string's first record.
        Variant{"RepeatedStringsByReference",
                [](std::string& b) {
                  // The ten weapon names are string objects 44 to 53, all with the same text. The
                  // first stays, and the other nine become references to it. A string may
                  // therefore be shared, unlike the class objects in the SharedObject case.
                  for (int id = 45; id <= 53; ++id)
                    ReplaceOnce(b, Byte(6) + I32(id) + Lps("Weapon"), Byte(9) + I32(44));
                }},
        Variant{"StringRecordAfterItsReference",
                [](std::string& b) {
                  // The level now refers to string 34 before the stream has defined it, so
                  // references can be resolved only once the later records have been read.
                  ReplaceOnce(b, Byte(6) + I32(34) + Lps("Level1"), Byte(9) + I32(34));
                  InsertBeforeEnd(b, Byte(6) + I32(34) + Lps("Level1"));
                }},
        Variant{"LibraryRecordBeforeAMemberValue",
                [](std::string& b) {
                  // Library 60 is used by no class. It stands where the value of the first member
                  // is expected, so the reader has to take it in and then still fill that member
                  // from the reference behind it.
                  ReplaceOnce(b, Byte(9) + I32(3) + Byte(9) + I32(4),
                              Byte(12) + I32(60) + Lps("Other") + Byte(9) + I32(3) + Byte(9) + I32(4));
                }},
        Variant{"FullMetadataInsteadOfClassWithId",
                [](std::string& b) {
                  // Object 15 normally borrows its layout from object 14. Here it repeats the full
                  // class description, which has to be accepted although the class has been
                  // described before.
                  ReplaceOnce(b, Byte(1) + I32(15) + I32(14), Byte(5) + I32(15) + LevelDataMetadata());
                }},
        Variant{"OverlongLengthPrefix",
                [](std::string& b) { ReplaceOnce(b, Lps("Level7"), Byte(0x86) + Byte(0x80) + Byte(0x00) + "Level7"); }},
        Variant{"OtherIds",
                [](std::string& b) {
                  // The id changes both where it is referred to and where it is defined; changing
                  // one alone would leave a dangling reference. The 9 at the end belongs to the
                  // next member and narrows the match.
                  ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(9) + I32(1000) + Byte(9));
                  ReplaceOnce(b, Byte(5) + I32(3) + Lps("PlayerData"), Byte(5) + I32(1000) + Lps("PlayerData"));
                  b.replace(1, 4, I32(-7));  // the root may carry a negative id: nothing refers to it
                  // The header's root id and the id on the GameData record must agree, otherwise
                  // the root would count as missing from the stream.
                  ReplaceOnce(b, Byte(5) + I32(1) + Lps("GameData"), Byte(5) + I32(-7) + Lps("GameData"));
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// One damaged stream and its expected report. The message is matched as a substring, while the
// path must be equal, so an empty path asserts that no member is named.
struct Fault {
  const char* name;
  std::function<void(std::string&)> change;
  const char* message;  // part of the reason
  const char* path;     // the member path, or "" for faults of the stream itself
};
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }


class SaveStreamRejects : public ::testing::TestWithParam<Fault> {};

TEST_P(SaveStreamRejects, WithTheReasonAndThePlace) {
  std::string bytes = Golden();
  GetParam().change(bytes);
  SaveReadError error;
  EXPECT_FALSE(ReadSaveStream(bytes, &error));
  // All of these are broken streams, never foreign ones, so callers can keep treating the two
  // differently.
  EXPECT_FALSE(error.foreignRoot);
  EXPECT_NE(error.message.find(GetParam().message), std::string::npos) << error.Describe();
  EXPECT_EQ(error.path, GetParam().path) << error.Describe();
  EXPECT_LE(error.offset, bytes.size());
}

// The ids in these edits are those of the golden file: 1 is the GameData, 3 the PlayerData, 4 the
// CharacterData, 8 the episode, 9 and 10 the weapon categories, 11 the level array, 12 the first
// weapon array, 14 to 23 the levels, 24 the first weapon, and 34 onwards the strings. An edit
// whose pattern is absent or ambiguous fails in ReplaceOnce instead of testing something else.
INSTANTIATE_TEST_SUITE_P(
    Faults, SaveStreamRejects,
    ::testing::Values(
        // The stream itself.
        Fault{"Empty", [](std::string& b) { b.clear(); }, "the stream is empty", ""},
        Fault{"NotAStream", [](std::string& b) { b[0] = 5; }, "not a serialisation stream", ""},
        Fault{"OtherVersion", [](std::string& b) { b[13] = 1; }, "format version 1.1", ""},
        Fault{"TrailingBytes", [](std::string& b) { b += Byte(0); }, "1 bytes follow the end record", ""},
        Fault{"RecordAfterTheEnd", [](std::string& b) { b += "\x0b"; }, "1 bytes follow the end record", ""},
        Fault{"UndefinedRecordType",
              [](std::string& b) { ReplaceOnce(b, Byte(1) + I32(15) + I32(14), Byte(19) + I32(15) + I32(14)); },
              "undefined record type 19", ""},
        Fault{"RecordTypeNotInTheRecord",
              [](std::string& b) { ReplaceOnce(b, Byte(7) + I32(6) + Byte(0), Byte(16) + I32(6) + Byte(0)); },
              "ArraySingleObject record, which the game record never holds", ""},
        Fault{"NullOutsideAnObject", [](std::string& b) { InsertBeforeEnd(b, Byte(10)); },
              "ObjectNull record outside any object", ""},
        Fault{"SecondHeader", [](std::string& b) { InsertBeforeEnd(b, b.substr(0, 17)); }, "a second header record",
              ""},
        Fault{"DuplicateId", [](std::string& b) { ReplaceOnce(b, Byte(1) + I32(15) + I32(14), Byte(1) + I32(14) + I32(14)); },
              "object id 14 is used twice", "LevelData (object 14)"},
        Fault{"MetadataNotYetSeen",
              [](std::string& b) { ReplaceOnce(b, Byte(1) + I32(15) + I32(14), Byte(1) + I32(15) + I32(16)); },
              "metadata id 16 names no earlier class record", ""},
        Fault{"MetadataOfAnArray",
              [](std::string& b) { ReplaceOnce(b, Byte(1) + I32(15) + I32(14), Byte(1) + I32(15) + I32(11)); },
              "names an array of LevelData, not a class record", ""},
        Fault{"LibraryMissing", [](std::string& b) { ReplaceOnce(b, Byte(12) + I32(2), Byte(12) + I32(5)); },
              "library id 2 names no earlier library record", "GameData.m_PlayerData (object 1)"},
        Fault{"ClassFromAnotherLibrary",
              [](std::string& b) {
                // Two edits are needed: PlayerData is moved to library 99, and that library is
                // then declared in front of it. Without the second edit the reader would complain
                // of an unknown library instead of a mismatch.
                ReplaceOnce(b, Lps("PlayerCoins") + Byte(0) + Byte(8) + I32(2),
                            Lps("PlayerCoins") + Byte(0) + Byte(8) + I32(99));
                ReplaceOnce(b, Byte(5) + I32(3), Byte(12) + I32(99) + Lps("Other") + Byte(5) + I32(3));
              },
              "library id 99; the record's classes belong to library 2", "PlayerData (object 3)"},
        Fault{"RootMissing", [](std::string& b) { b[1] = 77; }, "the root object 77 is not in the stream", ""},
        Fault{"UnreachableObject", [](std::string& b) { InsertBeforeEnd(b, Byte(6) + I32(99) + Lps("stray")); },
              "object 99 (a string) is not part of the record reached from the root", ""},

        // Class metadata against the record's classes.
        Fault{"UnknownClass", [](std::string& b) { ReplaceOnce(b, Lps("CharacterData") + I32(1), Lps("CharacterDatb") + I32(1)); },
              "class \"CharacterDatb\" is not part of the game record", ""},
        Fault{"MemberCount",
              [](std::string& b) { ReplaceOnce(b, Lps("PlayerData") + I32(1), Lps("PlayerData") + I32(2)); },
              "the class has 2 members; PlayerData has 1", "PlayerData (object 3)"},
        Fault{"HugeMemberCount",
              [](std::string& b) { ReplaceOnce(b, Lps("PlayerData") + I32(1), Lps("PlayerData") + I32(0x7fffffff)); },
              "the class has 2147483647 members", "PlayerData (object 3)"},
        Fault{"MemberName",
              [](std::string& b) { ReplaceOnce(b, Lps("LevelSceneName"), Lps("LevelSceneNamf")); },
              "member \"LevelSceneNamf\" where LevelData has \"LevelSceneName\"", "LevelData (object 14)"},
        Fault{"MemberOrder",
              [](std::string& b) {
                // Only the names trade places and the type bytes stay as they were, so the report
                // must come from comparing names in declared order.
                ReplaceOnce(b, Lps("LevelSceneName") + Lps("Unlock"), Lps("Unlock") + Lps("LevelSceneName"));
              },
              "member \"Unlock\" where LevelData has \"LevelSceneName\"", "LevelData (object 14)"},
        Fault{"MemberType",
              [](std::string& b) {
                // The six type bytes follow the last member name, one per member in order. The
                // fifth belongs to CurrentLevel and turns from 0, primitive, into 1, string. Zero
                // bytes are added with Byte because a zero inside the literal would end it.
                ReplaceOnce(b, Lps("m_EpisodeData") + "\x04\x04\x04" + Byte(0) + Byte(0) + "\x04",
                            Lps("m_EpisodeData") + "\x04\x04\x04" + Byte(0) + Byte(1) + "\x04");
              },
              "member type String; the member is Primitive", "GameData.CurrentLevel (object 1)"},
        Fault{"UndefinedMemberType",
              [](std::string& b) {
                // The first byte after the name is the member type and the second the primitive
                // type. This case spoils the first and the next case the second, where 9 is a
                // defined type but the wrong one.
                ReplaceOnce(b, Lps("PlayerCoins") + Byte(0) + Byte(8), Lps("PlayerCoins") + Byte(9) + Byte(8));
              },
              "undefined member type 9", "PlayerData.PlayerCoins (object 3)"},
        Fault{"PrimitiveType",
              [](std::string& b) {
                ReplaceOnce(b, Lps("PlayerCoins") + Byte(0) + Byte(8), Lps("PlayerCoins") + Byte(0) + Byte(9));
              },
              "primitive type Int64; the member is Int32", "PlayerData.PlayerCoins (object 3)"},
        Fault{"MemberClass",
              [](std::string& b) { ReplaceOnce(b, Lps("LevelData[]"), Lps("LevelData")); },
              "class \"LevelData\"; the member is a LevelData[]", "EpisodeData.m_LevelData (object 8)"},

        // Values.
        Fault{"BooleanOutOfRange", [](std::string& b) { ReplaceOnce(b, Lps("Level1") + Byte(1), Lps("Level1") + Byte(2)); },
              "a Boolean holds 0 or 1, not 2", "LevelData.Unlock (object 14)"},
        Fault{"NullObject", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(10) + Byte(9)); },
              "null; the record always holds an object here", "GameData.m_PlayerData (object 1)"},
        Fault{"NullString", [](std::string& b) { ReplaceOnce(b, Byte(6) + I32(34) + Lps("Level1"), Byte(10)); },
              "null; the record always holds a string here", "LevelData.LevelSceneName (object 14)"},
        Fault{"InlineObject",
              [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(1) + I32(3) + Byte(9)); },
              "a ClassWithId record cannot stand as this member's value", "GameData.m_PlayerData (object 1)"},
        Fault{"StringNotUtf8", [](std::string& b) { ReplaceOnce(b, Lps("Level3"), Lps("Level\xff")); },
              "a string value is not valid UTF-8", "LevelData.LevelSceneName (object 16)"},
        Fault{"SixByteLength",
              [](std::string& b) {
                // The six bytes still add up to a length of 6; it is the sixth byte that is
                // refused. The explicit size keeps the final zero byte in the string.
                ReplaceOnce(b, Lps("Level2"), std::string("\x86\x80\x80\x80\x80\x00", 6) + "Level2");
              },
              "not a valid length prefix", "LevelData.LevelSceneName (object 15)"},
        Fault{"HugeString",
              [](std::string& b) { ReplaceOnce(b, Lps("Level4"), std::string("\xff\xff\xff\xff\x07", 5) + "Level4"); },
              "a string value is 2147483647 bytes long; the limit is 65536", "LevelData.LevelSceneName (object 17)"},

        // Arrays.
        Fault{"HugeArray",
              [](std::string& b) {
                // The fields are record type 7, id 11, array type 0, rank 1 and length 10. Only
                // the length changes, to a number that must be refused from the header alone.
                ReplaceOnce(b, Byte(7) + I32(11) + Byte(0) + I32(1) + I32(10),
                            Byte(7) + I32(11) + Byte(0) + I32(1) + I32(0x7fffffff));
              },
              "array length 2147483647; the limit is 65536", ""},
        Fault{"ArrayLongerThanItsItems",
              [](std::string& b) {
                // 60000 is within the limit, so the header passes. The ten real items are read,
                // and then another array's record turns up where the eleventh item should be.
                ReplaceOnce(b, Byte(7) + I32(11) + Byte(0) + I32(1) + I32(10),
                            Byte(7) + I32(11) + Byte(0) + I32(1) + I32(60000));
              },
              "a BinaryArray record cannot stand as an item of array 11", ""},
        Fault{"NegativeArrayLength",
              [](std::string& b) {
                ReplaceOnce(b, Byte(7) + I32(11) + Byte(0) + I32(1) + I32(10),
                            Byte(7) + I32(11) + Byte(0) + I32(1) + I32(-1));
              },
              "array length -1", ""},
        Fault{"JaggedArray", [](std::string& b) { ReplaceOnce(b, Byte(7) + I32(6) + Byte(0), Byte(7) + I32(6) + Byte(1)); },
              "array type 1; the record holds single-dimension arrays only", ""},
        Fault{"UndefinedArrayType",
              [](std::string& b) { ReplaceOnce(b, Byte(7) + I32(6) + Byte(0), Byte(7) + I32(6) + Byte(6)); },
              "undefined array type 6", ""},
        Fault{"RankTwo",
              [](std::string& b) {
                // Only the rank changes and still just one length follows, so the rank has to be
                // judged before the lengths are trusted.
                ReplaceOnce(b, Byte(7) + I32(6) + Byte(0) + I32(1), Byte(7) + I32(6) + Byte(0) + I32(2));
              },
              "rank 2", ""},
        Fault{"ItemTypeObject",
              [](std::string& b) { ReplaceOnce(b, Byte(4) + Lps("EpisodeData") + I32(2), Byte(2) + Lps("EpisodeData") + I32(2)); },
              "item type Object", ""},
        Fault{"NullRunPastTheEnd",
              [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(24), Byte(13) + Byte(6)); },
              "a run of 6 empty slots passes the end of array 12 (5 slots left)", ""},
        Fault{"EmptyNullRun", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(24), Byte(13) + Byte(0)); },
              "a run of no empty slots", ""},
        Fault{"NegativeNullRun", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(24), Byte(14) + I32(-3)); },
              "a run of no empty slots", ""},

        // References and the shape of the graph.
        Fault{"DanglingReference", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(9) + I32(99) + Byte(9)); },
              "refers to object 99, which the stream does not hold", "GameData.m_PlayerData"},
        Fault{"ReferenceToId0", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(9) + I32(0) + Byte(9)); },
              "a reference to id 0; references are positive", "GameData.m_PlayerData (object 1)"},
        Fault{"ReferenceOfTheWrongClass",
              [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(9) + I32(4) + Byte(9)); },
              "refers to object 4, a CharacterData; the member holds a PlayerData", "GameData.m_PlayerData"},
        Fault{"StringWhereAnObjectBelongs",
              [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(3) + Byte(9), Byte(9) + I32(34) + Byte(9)); },
              "refers to object 34, a string; the member holds a PlayerData", "GameData.m_PlayerData"},
        Fault{"ArrayHoldingItself", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(14), Byte(9) + I32(11)); },
              "refers to object 11, an array of LevelData; the member holds a LevelData",
              "GameData.m_EpisodeData[0].m_LevelData[0]"},
        Fault{"ItemHoldingItsHolder", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(24), Byte(9) + I32(9)); },
              "refers to object 9, a WeaponCategoriesData; the member holds a WeaponSelectionData",
              "GameData.m_WeaponData.m_Weapons[0].Weapon[0]"},
        Fault{"SharedObject", [](std::string& b) { ReplaceOnce(b, Byte(9) + I32(10), Byte(9) + I32(9)); },
              "refers to object 9, which is already part of the record", "GameData.m_WeaponData.m_Weapons[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveStreamReader, BoundsTheArraySlotsOfTheWholeStream) {
  // 4 × 65532 level slots plus the default's 16 other slots: exactly the limit.
  GameData record;
  // Without the default episode the sum is exact: 4 * 65532 is 262128, and 4 episode slots, 2
  // categories and 10 weapons make it 262144.
  record.m_EpisodeData.clear();
  for (int i = 0; i < 4; ++i) record.m_EpisodeData.emplace_back(EpisodeData(65532, false));
  std::string bytes = Write(record);
  ASSERT_TRUE(ReadSaveStream(bytes));
  // One slot more, spelled in the first level array and its run of empty slots.
  ReplaceFirst(bytes, I32(1) + I32(65532), I32(1) + I32(65533));
  // The array length and its run of empty slots have to grow together, or the reader would stop at
  // the mismatch between them. 65533 is still below the limit for one array, so only the total can
  // be at fault. The four arrays look alike, hence the first match.
  ReplaceFirst(bytes, Byte(14) + I32(65532), Byte(14) + I32(65533));
  SaveReadError error;
  EXPECT_FALSE(ReadSaveStream(bytes, &error));
  EXPECT_NE(error.message.find("the arrays hold more than 262144 slots in all"), std::string::npos) << error.Describe();
}

TEST(SaveStreamReader, BoundsTheTextOfRepeatedStrings) {
  // Levels whose names all refer to one long string: a small stream that
  // spells out more text than any save may hold.
  GameData record;
  // 64 names of 65536 bytes would come to exactly 4194304, the most allowed, so 65 levels is the
  // smallest count that goes over.
  record.m_EpisodeData.assign(1, EpisodeData(65, true));
  for (auto& level : record.m_EpisodeData[0]->m_LevelData) level.emplace("x", true);
  std::string bytes = Write(record);
  std::vector<std::size_t> names;  // where each level's string record starts
  // A string record is the type byte 6, four id bytes and then the text, so the record starts five
  // bytes before the match. Testing that byte drops chance matches elsewhere in the stream, and
  // the lower bound on the position keeps the subtraction from wrapping around.
  for (auto at = bytes.find(Lps("x")); at != std::string::npos; at = bytes.find(Lps("x"), at + 1))
    if (at >= 5 && bytes[at - 5] == 6) names.push_back(at - 5);
  ASSERT_EQ(names.size(), 65u);
  const std::string firstId = bytes.substr(names[0] + 1, 4);
  // Goes from the last record to the first because each seven-byte record shrinks to a five-byte
  // reference; earlier offsets stay right only while nothing in front of them has moved.
  for (std::size_t i = names.size() - 1; i > 0; --i) bytes.replace(names[i], 7, Byte(9) + firstId);
  // The one remaining record gets its long text last. Its own offset is still correct, as the
  // replacements so far were all behind it.
  bytes.replace(names[0] + 5, 2, Lps(std::string(kMaxSaveStringBytes, 'a')));
  // Keeps the stream under 131072 bytes, so the refusal below cannot come from the limit on file
  // size.
  ASSERT_LT(bytes.size(), kMaxSaveFileBytes / 32);
  SaveReadError error;
  EXPECT_FALSE(ReadSaveStream(bytes, &error));
  EXPECT_NE(error.message.find("the record's strings come to more than 4194304 bytes"), std::string::npos)
      << error.Describe();
}

TEST(SaveStreamReader, ReadsAnyNullRunSpelling) {
  GameData record;
  // Two neighbouring empty slots make a run of two in the first category, and the last slot of the
  // second category makes a run of one at the end of its array.
  record.m_WeaponData.m_Weapons[0]->Weapon[1].reset();
  record.m_WeaponData.m_Weapons[0]->Weapon[2].reset();
  record.m_WeaponData.m_Weapons[1]->Weapon[4].reset();
  const std::string ours = Write(record);
  // Each pair swaps one spelling for another of the same length in slots: a run of two with a
  // wider count, two single nulls, and a single null as a run of one. The 5 in the last pair
  // begins the class record after the array and only helps to find the place.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {Byte(13) + Byte(2), Byte(14) + I32(2)},
           {Byte(13) + Byte(2), Byte(10) + Byte(10)},
           {Byte(10) + Byte(5), Byte(13) + Byte(1) + Byte(5)},
       }) {
    std::string bytes = ours;
    ReplaceOnce(bytes, from, to);
    SaveReadError error;
    const auto back = ReadSaveStream(bytes, &error);
    ASSERT_TRUE(back) << error.Describe();
    EXPECT_EQ(*back, record);
  }
}

TEST(SaveStreamReader, TellsAForeignRootFromABrokenStream) {
  const std::string header = Byte(0) + I32(1) + I32(-1) + I32(1) + I32(0) + Byte(12) + I32(2) + Lps("Other");
  // A valid PlayerData with 7 coins serves as object 1, the root. The class is one the record
  // knows, so what makes the stream foreign is its place at the root and nothing else.
  const std::string player = Byte(5) + I32(1) + Lps("PlayerData") + I32(1) + Lps("PlayerCoins") + Byte(0) + Byte(8) +
                             I32(2) + I32(7);
  SaveReadError error;
  EXPECT_FALSE(ReadSaveStream(header + player + Byte(11), &error));
  EXPECT_TRUE(error.foreignRoot);
  EXPECT_NE(error.message.find("the root object is a PlayerData, not a GameData"), std::string::npos);

  // The same with a fault in it is a broken stream, not a foreign one.
  EXPECT_FALSE(ReadSaveStream(header + player + Byte(6) + I32(5) + Lps("stray") + Byte(11), &error));
  // The error object still holds true from the first call, so the reader must reset the flag and
  // not merely leave it alone.
  EXPECT_FALSE(error.foreignRoot);
}

TEST(SaveStreamReader, RefusesAStreamLargerThanASaveFile) {
  std::string bytes = Golden();
  // The valid golden bytes stay in front and zeros pad them to one byte over the limit. Since the
  // message must name the limit, size has to be checked before the bytes after the end record are
  // noticed.
  bytes.resize(kMaxSaveFileBytes + 1, '\0');
  SaveReadError error;
  EXPECT_FALSE(ReadSaveStream(bytes, &error));
  EXPECT_NE(error.message.find("the limit is 4194304"), std::string::npos) << error.Describe();
}

}  // namespace
