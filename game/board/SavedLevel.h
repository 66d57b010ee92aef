#pragma once
// SavedLevel: the level in play as it stood when it last settled, enough to build the same board
// again: which stacks stand on which board and spawn slots, with which pieces in which order, which
// cells are complete, how many of the level's stacks were dealt (the others wait, in file order), and
// what identifies the level: its number, its file and a digest of the file's bytes, so that a changed
// file is never restored onto. A piece is named by its place in the order the board makes the pieces
// from the level file (LevelData's stacks, then FullSlots', each parent first), which the same file
// always gives.
//
// The store keeps it as one JSON text:
//   {"Version": 1, "Level": 3, "File": "LevelDatas/LevelData_0003.json", "Digest": "fnv1a64:...",
//    "Completed": 2, "Dealt": 7,
//    "Board": [{"Slot": 7, "Pieces": [12, 13, 4, 5], "Complete": false}, ...],
//    "Spawn": [{"Slot": 0, "Pieces": [20, 21], "Complete": false}, ...]}

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/io/FileSystem.h"

namespace tq::vorn::game {

struct SavedStack {
  int Slot = 0;             // on the board: the SlotId of its cell; on the spawn row: the spawn slot, from 0 at the left
  std::vector<int> Pieces;  // the parent piece first, then its contained pieces in order
  bool Complete = false;    // the stack has completed its cell
};

struct SavedLevel {
  // What this game writes; a text of another version is not read.
  static constexpr int CurrentVersion = 1;
  // The most a text may be and nest to be read at all: the largest board a picture makes saves in a
  // few tens of kilobytes, and the record nests 4 deep (the record, a list, a stack, its pieces).
  static constexpr std::size_t MaxBytes = std::size_t{1} << 20;
  static constexpr int MaxNesting = 8;

  int Version = CurrentVersion;
  int Level = 0;         // the stored Level it was played as
  std::string File;      // "LevelDatas/LevelData_0003.json"
  std::string Digest;    // of the file's bytes
  int Completed = 0;     // cells completed, as the board counts them
  int Dealt = 0;         // stacks of LevelData dealt so far
  std::vector<SavedStack> Board;
  std::vector<SavedStack> Spawn;

  std::string ToText() const;
  // A won level, kept until the next one is stored: every stack is placed, none waits on the spawn
  // row (which every landing refills while stacks wait to be dealt).
  bool IsWon() const;
};

// A saved text as read: the record, or why there is none.
struct SavedLevelRead {
  std::optional<SavedLevel> level;
  std::string problem;  // "it is not JSON (...)", "Board[2].Pieces[1]: 2.5 is not a whole number", ...
};
// Reads a saved text, bounded in time, memory and stack whatever the text holds: one longer than
// MaxBytes or nesting deeper than MaxNesting is refused before it is parsed, and a problem quotes at
// most a short escaped prefix of the text.
SavedLevelRead ReadSavedLevel(std::string_view text);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedStack, Slot, Pieces, Complete)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(SavedLevel, Version, Level, File, Digest, Completed, Dealt, Board, Spawn)

}  // namespace tq::vorn::game

// The numbers of a saved level are whole numbers; each stack's are checked with its place named.
template <>
struct tq::vorn::framework::io::JsonNumberFields<tq::vorn::game::SavedLevel> {
  static const std::vector<JsonField>& Of() {
    static const std::vector<JsonField> fields{{"Version", JsonNumbers::Whole},
                                               {"Level", JsonNumbers::Whole},
                                               {"Completed", JsonNumbers::Whole},
                                               {"Dealt", JsonNumbers::Whole}};
    return fields;
  }
};
template <>
struct tq::vorn::framework::io::JsonNumberFields<tq::vorn::game::SavedStack> {
  static const std::vector<JsonField>& Of() {
    static const std::vector<JsonField> fields{{"Slot", JsonNumbers::Whole}, {"Pieces", JsonNumbers::Whole}};
    return fields;
  }
};
