// The page's list of data files it has yet to fetch, read into the data folder's incoming files.

#include <gtest/gtest.h>

#include "engine/backend/web/incoming_list.h"

namespace {

// Returns the complaints as one text, joined by semicolons, and adds the good entries to the given
// files even when others are bad.
TEST(IncomingList, ExpectsEveryWellFormedEntryAndNamesTheOthers) {
  engine::IncomingFiles incoming;
  EXPECT_EQ(engine::expectIncomingFiles(incoming, R"([["Pictures/Level_01.jpg", 45210, 768, 896],
                                                      ["Sounds/Music.mp3", 160704, 0, 0]])"),
            "");
  ASSERT_NE(incoming.find("Pictures/Level_01.jpg"), nullptr);
  EXPECT_EQ(incoming.find("Pictures/Level_01.jpg")->bytes, 45210u);
  EXPECT_EQ(incoming.find("Pictures/Level_01.jpg")->width, 768);
  EXPECT_EQ(incoming.find("Pictures/Level_01.jpg")->height, 896);
  // A sound has no picture size, so 0 x 0 is accepted.
  EXPECT_EQ(incoming.find("Sounds/Music.mp3")->width, 0);

  engine::IncomingFiles some;
  // Entries count from 0, so a.jpg is entry 0 and the only one kept. Among the rest are a negative
  // size, a missing field, a fractional size, a width far too large and a bare number.
  EXPECT_EQ(engine::expectIncomingFiles(some, R"([["a.jpg", 1, 2, 3], ["b.jpg", -1, 2, 3], ["", 1, 0, 0],
                                                  ["c.jpg", 1, 2], ["d.jpg", 1.5, 2, 3], ["e.jpg", 1, 9999999, 3], 7])"),
            "entry 1 is not [path, bytes, width, height]; entry 2 is not [path, bytes, width, height]; entry 3 is not "
            "[path, bytes, width, height]; entry 4 is not [path, bytes, width, height]; entry 5 is not [path, bytes, "
            "width, height]; entry 6 is not [path, bytes, width, height]");
  EXPECT_EQ(some.paths(), std::vector<std::string>{"a.jpg"});
  // Broken JSON and valid JSON of another kind get the same message.
  for (const char* text : {"", "{}", "[", "null"})
    EXPECT_EQ(engine::expectIncomingFiles(some, text), "the page's list of files to come is not a JSON array") << text;
}

}  // namespace
