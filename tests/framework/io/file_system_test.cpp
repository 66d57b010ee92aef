// The file layer: saving (folders, no byte-order mark), loading by path and by file:// URL, and the
// failures its callers catch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/app_data.h"
#include "framework/config/AppConfig.h"
#include "framework/io/FileSystem.h"

namespace {

namespace fs = std::filesystem;
using tq::vorn::framework::config::AppConfig;
using tq::vorn::framework::io::FileSystem;
using tq::vorn::framework::io::FileSystemError;
using tq::vorn::framework::io::JsonNumberError;

// One whole and one floating field, so both kinds of number check can be tried on a small record.
struct Record {
  int Count = 0;
  float Scale = 0.0f;
};
// Generates the JSON conversions with the member names as keys. Reading requires each key to be
// present, so renaming a member changes the file format.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, Count, Scale)

struct FileSystemTest : ::testing::Test {
  // Process id and test name together keep tests that run at the same time out of each other's
  // folders.
  fs::path dir = fs::temp_directory_path() /
                 ("picstack_io_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

  // Clears the folder first, as an interrupted run may have left files under the same name.
  void SetUp() override { fs::remove_all(dir); fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    // Binary mode writes the bytes unchanged, including a byte-order mark. The temporary stream
    // closes at the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
};

TEST_F(FileSystemTest, SaveCreatesMissingFoldersAndWritesNoByteOrderMark) {
  const std::string path = (dir / "a" / "b" / "config.json").string();
  AppConfig config;
  config.AppName = "Picstack";
  config.Version = 3;
  config.iOSBuildNumber = 12;
  FileSystem::Save(path, config);

  const std::string text = engine::AppData::readFile(path).text;
  ASSERT_FALSE(text.empty());
  // A byte-order mark would put the byte EF ahead of the brace.
  EXPECT_EQ(text.front(), '{');
  const std::optional<AppConfig> back = FileSystem::Load<AppConfig>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AppName, "Picstack");
  EXPECT_EQ(back->Version, 3);
  EXPECT_EQ(back->iOSBuildNumber, 12);
}

TEST_F(FileSystemTest, SaveReplacesAnExistingFile) {
  // The 500 leading spaces make the old file much longer than the new one, so a save that failed
  // to truncate would leave more than 100 bytes.
  const std::string path = write("record.json", std::string(500, ' ') + "{\"Count\": 1, \"Scale\": 1}");
  FileSystem::Save(path, Record{7, 0.5f});
  const std::optional<Record> back = FileSystem::Load<Record>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count, 7);
  EXPECT_FLOAT_EQ(back->Scale, 0.5f);
  EXPECT_LT(fs::file_size(path), 100u);
}

TEST_F(FileSystemTest, LoadsByPathAndByFileUrlAndSkipsAByteOrderMark) {
  const std::string plain = write("plain.json", R"({"Count": 4, "Scale": 2.5})");
  // The mark is the UTF-8 form, the three bytes EF BB BF, and the brace after it ends the last
  // escape because it is no hex digit.
  const std::string marked = write("marked.json", "\xEF\xBB\xBF{\"Count\": 5, \"Scale\": 1}");
  EXPECT_EQ(FileSystem::Load<Record>(plain)->Count, 4);
  EXPECT_EQ(FileSystem::Load<Record>("file://" + plain)->Count, 4);
  EXPECT_EQ(FileSystem::Load<Record>(marked)->Count, 5);
  EXPECT_EQ(FileSystem::ReadAllText("file://" + plain), R"({"Count": 4, "Scale": 2.5})");
}

TEST_F(FileSystemTest, EmptyTextGivesNothingAndAFileThatCannotBeReadSaysWhy) {
  // An empty file gives an empty optional and no exception, so a caller must check the result as
  // well as catch failures.
  EXPECT_FALSE(FileSystem::Load<Record>(write("empty.json", "")));
  const std::string missing = (dir / "missing.json").string();
  for (const std::string& path : {missing, "file://" + missing}) {
    try {
      FileSystem::Load<Record>(path);
      ADD_FAILURE() << path << " gave a record";
    } catch (const FileSystemError& e) {
      // The URL form reports the plain path, so both forms give the same message.
      EXPECT_EQ(std::string(e.what()), "cannot read '" + missing + "': No such file or directory") << path;
    }
  }
  EXPECT_THROW(FileSystem::Load<Record>("https://example.invalid/level.json"), FileSystemError);
  // The cap is the caller's: a file one byte over it is refused unread.
  const std::string record = write("record.json", R"({"Count": 4, "Scale": 2.5})");
  // The text is exactly 26 bytes long, so a cap of 26 still admits it and 25 does not.
  EXPECT_EQ(FileSystem::Load<Record>(record, 26)->Count, 4);
  EXPECT_THROW(FileSystem::Load<Record>(record, 25), FileSystemError);
}

TEST_F(FileSystemTest, UnreadableOrMalformedFilesThrowForTheCallerToCatch) {
  EXPECT_THROW(FileSystem::Load<Record>((dir / "missing.json").string()), FileSystemError);
  EXPECT_THROW(FileSystem::Load<Record>(dir.string()), FileSystemError);  // a folder
  // Text that was read but does not parse raises the JSON library's own exception, so catching
  // FileSystemError alone is not enough.
  EXPECT_THROW(FileSystem::Load<Record>(write("text.json", "not json")), nlohmann::json::parse_error);
  EXPECT_THROW(FileSystem::Load<Record>(write("cut.json", R"({"Count": 4, "Sca)")), nlohmann::json::parse_error);
  // A string in a number field is left to the conversion, which reports a type error rather than a
  // JsonNumberError.
  EXPECT_THROW(FileSystem::Load<Record>(write("type.json", R"({"Count": "4", "Scale": 1})")),
               nlohmann::json::type_error);
  // Scale is missing, and the generated conversion supplies no default.
  EXPECT_THROW(FileSystem::Load<Record>(write("key.json", R"({"Count": 4})")), nlohmann::json::out_of_range);
}

// A record with a list, whose numbers are declared whole.
struct Lists {
  int Type = 0;
  std::vector<std::vector<int>> Stacks;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Lists, Type, Stacks)

}  // namespace

// A specialization has to stand in a namespace enclosing the template, so the unnamed namespace is
// closed here and reopened below. It must also come before the first Load<Lists>, which would
// otherwise use the general template.
template <>
struct tq::vorn::framework::io::JsonNumberFields<Lists> {
  static const std::vector<JsonField>& Of() {
    // Built once on the first call, so the returned reference stays valid. Whole covers the
    // numbers at every depth of Stacks, not just its direct entries.
    static const std::vector<JsonField> fields{{"Type", JsonNumbers::Whole}, {"Stacks", JsonNumbers::Whole}};
    return fields;
  }
};

namespace {

TEST_F(FileSystemTest, OnlyTheRecordsOwnFieldsHaveTheirNumbersChecked) {
  struct Case {
    const char* text;
    const char* refusal;  // nothing: read
  };
  // The limits are tried at their edges: -2147483648 is the lowest 32-bit integer and is read,
  // while 2147483648 is one above the highest. 18446744073709551615 fits only an unsigned 64-bit
  // integer, so it must not wrap into range. 3e9 is too large for an int but fine for a float,
  // whose range ends near 3.4e38, so 1e39 is refused.
  const Case records[] = {
      // Keys no field reads are ignored, whatever they hold.
      {R"({"Count": 1, "Scale": 1, "Reviewed": true, "Difficulty": 0.5, "GeneratedAt": 20250101120000})", nullptr},
      {R"({"Count": 1, "Scale": 1, "Notes": {"deep": [1e300, true]}})", nullptr},
      // An int field takes whole 32-bit numbers, a float field any float.
      {R"({"Count": -2147483648, "Scale": 3e9})", nullptr},
      {R"({"Count": 2147483648, "Scale": 1})", "Count: the number 2147483648 is outside the 32-bit integer range"},
      {R"({"Count": 18446744073709551615, "Scale": 1})",
       "Count: the number 18446744073709551615 is outside the 32-bit integer range"},
      {R"({"Count": 1.5, "Scale": 1})", "Count: the number 1.5 is not a whole number"},
      {R"({"Count": true, "Scale": 1})", "Count: true stands where a number belongs"},
      {R"({"Count": 1, "Scale": 1e39})", "Scale: the number 1e+39 is beyond the range of a single-precision number"},
  };
  for (const Case& c : records) {
    // Each round overwrites the same file, since opening the stream for output truncates it.
    const std::string path = write("record.json", c.text);
    if (!c.refusal) {
      EXPECT_NO_THROW(FileSystem::Load<Record>(path)) << c.text;
      continue;
    }
    try {
      FileSystem::Load<Record>(path);
      // Reached only if the load returns; an exception of another type passes the handler and
      // fails the test too.
      ADD_FAILURE() << c.text << " was read";
    } catch (const JsonNumberError& e) {
      EXPECT_STREQ(e.what(), c.refusal);
    }
  }

  // Inside a field, the place of the first bad number in reading order is named.
  const Case lists[] = {
      {R"({"Type": 1, "Stacks": [[1, 2], [3, 2.9, true], [1e20]], "Extra": 0.5})",
       "Stacks[1][1]: the number 2.9 is not a whole number"},
      {R"({"Type": 1, "Stacks": [[1, 2], [3, false]]})", "Stacks[1][1]: false stands where a number belongs"},
      {R"({"Type": 1, "Stacks": [[], [4, 99999999999]]})",
       "Stacks[1][1]: the number 99999999999 is outside the 32-bit integer range"},
  };
  // In the first case 2.9 at Stacks[1][1] is met before true and 1e20, so it alone is reported,
  // and Extra is no field of the record. In the last one the empty first list still counts as
  // index 0.
  for (const Case& c : lists) {
    try {
      FileSystem::Load<Lists>(write("lists.json", c.text));
      ADD_FAILURE() << c.text << " was read";
    } catch (const JsonNumberError& e) {
      EXPECT_STREQ(e.what(), c.refusal);
    }
  }
  // A field nested far deeper than any record is walked without recursion, and its path is built
  // only for the number refused.
  const std::string deep = R"({"Type": 1, "Stacks": )" + std::string(200000, '[') + "0.5" + std::string(200000, ']') + "}";
  // The 0.5 lies under 200000 arrays and is not whole. Converting such nesting to a list of lists
  // would raise a type error instead, so the number check has to run before the conversion.
  EXPECT_THROW(FileSystem::Load<Lists>(write("deep.json", deep)), JsonNumberError);
}

}  // namespace
