// The file layer: saving (folders, no byte-order mark), loading by path and by file:// URL, and the
// failures its callers catch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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

struct Record {
  int Count = 0;
  float Scale = 0.0f;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, Count, Scale)

struct FileSystemTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() /
                 ("picstack_io_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override { fs::remove_all(dir); fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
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

  const std::string text = *engine::AppData::readFile(path);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '{');
  const std::optional<AppConfig> back = FileSystem::Load<AppConfig>(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->AppName, "Picstack");
  EXPECT_EQ(back->Version, 3);
  EXPECT_EQ(back->iOSBuildNumber, 12);
}

TEST_F(FileSystemTest, SaveReplacesAnExistingFile) {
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
  const std::string marked = write("marked.json", "\xEF\xBB\xBF{\"Count\": 5, \"Scale\": 1}");
  EXPECT_EQ(FileSystem::Load<Record>(plain)->Count, 4);
  EXPECT_EQ(FileSystem::Load<Record>("file://" + plain)->Count, 4);
  EXPECT_EQ(FileSystem::Load<Record>(marked)->Count, 5);
  EXPECT_EQ(FileSystem::ReadAllText("file://" + plain), R"({"Count": 4, "Scale": 2.5})");
}

TEST_F(FileSystemTest, EmptyTextAndFailedUrlRequestsGiveNothing) {
  EXPECT_FALSE(FileSystem::Load<Record>(write("empty.json", "")));
  EXPECT_FALSE(FileSystem::Load<Record>("file://" + (dir / "missing.json").string()));
  EXPECT_FALSE(FileSystem::Load<Record>("https://example.invalid/level.json"));
}

TEST_F(FileSystemTest, UnreadableOrMalformedFilesThrowForTheCallerToCatch) {
  EXPECT_THROW(FileSystem::Load<Record>((dir / "missing.json").string()), FileSystemError);
  EXPECT_THROW(FileSystem::Load<Record>(dir.string()), FileSystemError);  // a folder
  EXPECT_THROW(FileSystem::Load<Record>(write("text.json", "not json")), nlohmann::json::parse_error);
  EXPECT_THROW(FileSystem::Load<Record>(write("cut.json", R"({"Count": 4, "Sca)")), nlohmann::json::parse_error);
  EXPECT_THROW(FileSystem::Load<Record>(write("type.json", R"({"Count": "4", "Scale": 1})")),
               nlohmann::json::type_error);
  EXPECT_THROW(FileSystem::Load<Record>(write("key.json", R"({"Count": 4})")), nlohmann::json::out_of_range);
}

TEST_F(FileSystemTest, NumbersNoFieldCanHoldAreRefused) {
  for (const char* text : {R"({"Count": 2147483648, "Scale": 1})", R"({"Count": -2147483649, "Scale": 1})",
                           R"({"Count": 1, "Scale": 1e300})", R"({"Count": 18446744073709551615, "Scale": 1})"}) {
    EXPECT_THROW(FileSystem::Load<Record>(write("big.json", text)), JsonNumberError) << text;
  }
  EXPECT_EQ(FileSystem::Load<Record>(write("edge.json", R"({"Count": -2147483648, "Scale": -3.5})"))->Count,
            -2147483648);
}

}  // namespace
