// App data: the data folder, whole files by path or by file:// URL, and the version string.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/app_data.h"

namespace {

namespace fs = std::filesystem;
using engine::AppData;

struct AppDataTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("picstack-appdata-" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "LevelDatas");
    std::ofstream(dir / "data" / "LevelDatas" / "Camera.json", std::ios::binary) << "{\"a\": 1}\n\xC3\xA7";
    std::ofstream(dir / "data" / "with space.json") << "spaced";
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AppDataTest, ReadsWholeFilesByPathAndByFileUrl) {
  const AppData data(dir / "data", dir / "user");
  EXPECT_EQ(data.dataPath(), dir / "data");
  EXPECT_EQ(data.userPath(), dir / "user");
  const fs::path camera = data.dataPath() / "LevelDatas" / "Camera.json";
  EXPECT_EQ(AppData::readFile(camera), std::optional<std::string>("{\"a\": 1}\n\xC3\xA7"));

  const engine::WebResponse ok = data.request("file://" + camera.string());
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.text, "{\"a\": 1}\n\xC3\xA7");
  EXPECT_TRUE(ok.error.empty());
  EXPECT_EQ(data.request("file://" + (dir / "data").string() + "/with%20space.json").text, "spaced");
}

TEST_F(AppDataTest, MissingFilesFoldersAndOtherUrlsFail) {
  const AppData data(dir / "data", dir / "user");
  EXPECT_EQ(AppData::readFile(dir / "data" / "nope.json"), std::nullopt);
  EXPECT_EQ(AppData::readFile(dir / "data"), std::nullopt);

  const engine::WebResponse missing = data.request("file://" + (dir / "data" / "nope.json").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("nope.json"), std::string::npos);
  for (const char* url : {"http://example.org/LevelData_0000.json", "https://x/y", "LevelDatas/Camera.json", ""}) {
    const engine::WebResponse r = data.request(url);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_NE(r.error.find("only file:// URLs"), std::string::npos) << url;
  }
}

struct UrlCase {
  const char* url;
  std::optional<std::string> path;
};

TEST(FileUrl, Parsing) {
  const UrlCase cases[] = {
      {"file:///data/LevelDatas/LevelData_0000.json", "/data/LevelDatas/LevelData_0000.json"},
      {"file://localhost/data/a.json", "/data/a.json"},
      {"FILE:///data/a.json", "/data/a.json"},
      {"file:///my%20data/caf%C3%A9.json", "/my data/caf\xC3\xA9.json"},
      {"file:///a%2", "/a%2"},           // a broken escape is taken as it stands
      {"file:///a%zz", "/a%zz"},
      {"file:///a.json?v=2", "/a.json"},  // query and fragment are not part of the path
      {"file:///a.json#top", "/a.json"},
      {"file:///a%3Fb.json", "/a?b.json"},
      {"file://otherhost/a.json", std::nullopt},
      {"file://localhostile/a.json", std::nullopt},
      {"file:/a.json", std::nullopt},
      {"file://", std::nullopt},
      {"file:///a%00.json", std::nullopt},  // a NUL would cut the path short
      {"http:///a.json", std::nullopt},
      {"/a.json", std::nullopt},
  };
  for (const UrlCase& c : cases) {
    const std::optional<fs::path> path = AppData::pathFromFileUrl(c.url);
    if (c.path) {
      ASSERT_TRUE(path) << c.url;
      EXPECT_EQ(path->string(), *c.path) << c.url;
    } else {
      EXPECT_FALSE(path) << c.url << " gave " << path->string();
    }
  }
}

TEST(AppDataVersion, ComesFromTheProjectVersion) { EXPECT_EQ(AppData::version(), EXPECTED_VERSION); }

TEST_F(AppDataTest, DefaultFoldersAreFoundBesideTheExecutableAndInTheUsersDataHome) {
  fs::create_directories(dir / "bin");
  EXPECT_EQ(AppData::defaultDataPath(dir / "picstack"), dir / "data");
  EXPECT_EQ(AppData::defaultDataPath(dir / "bin" / "picstack"), dir / "data");

  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(AppData::defaultUserPath(), dir / "picstack");
  if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace
