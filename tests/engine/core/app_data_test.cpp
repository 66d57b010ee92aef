// App data: the data folder, whole files by path or by file:// URL, and the version string.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/app_data.h"
#include "engine/core/log.h"
#include "engine/render/picture_file.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace {

namespace fs = std::filesystem;
using engine::AppData;

// Each test gets a fresh folder tree whose name carries the process id, so test processes running
// side by side do not share files. SetUp clears the folder first because a run that was killed
// never reached TearDown. The user folder that tests name as dir / "user" is not created here.
struct AppDataTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("picstack-appdata-" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "LevelDatas");
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // any test reads it. The last two bytes are one UTF-8 letter, which shows that reading hands
    // bytes back unchanged.
    std::ofstream(dir / "data" / "LevelDatas" / "Camera.json", std::ios::binary) << "{\"a\": 1}\n\xC3\xA7";
    // Exactly six bytes with no newline; the cap test below counts on that length.
    std::ofstream(dir / "data" / "with space.json") << "spaced";
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AppDataTest, ReadsWholeFilesByPathAndByFileUrl) {
  const AppData data(dir / "data", dir / "user");
  EXPECT_EQ(data.dataPath(), dir / "data");
  EXPECT_EQ(data.userPath(), dir / "user");
  const fs::path camera = data.dataPath() / "LevelDatas" / "Camera.json";
  const engine::ReadResult file = AppData::readFile(camera);
  EXPECT_TRUE(file.ok);
  EXPECT_EQ(file.text, "{\"a\": 1}\n\xC3\xA7");

  // The path is absolute and begins with a slash, so the URL gets three slashes and an empty host.
  const engine::ReadResult ok = data.request("file://" + camera.string());
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.text, "{\"a\": 1}\n\xC3\xA7");
  EXPECT_TRUE(ok.error.empty());
  // The file's name on disk holds a real space, so this read succeeds only if %20 is decoded
  // before the file is opened.
  EXPECT_EQ(data.request("file://" + (dir / "data").string() + "/with%20space.json").text, "spaced");
}

TEST_F(AppDataTest, OnlyRegularFilesWithinTheCapAreReadAndTheRefusalSaysWhy) {
  const fs::path d = dir / "data";
  // Asserted, because without the FIFO its case below would fail with the reason of a missing file
  // and point the wrong way.
  ASSERT_EQ(::mkfifo((d / "fifo.json").c_str(), 0644), 0);
  // The device reports a size of 0 yet never stops giving bytes, so a check of the size alone
  // would let it through.
  fs::create_symlink("/dev/zero", d / "zero.json");
  // The two links name each other. The first is made before its target exists, which a symbolic
  // link allows.
  fs::create_symlink(d / "loop-b.json", d / "loop-a.json");
  fs::create_symlink(d / "loop-a.json", d / "loop-b.json");
  fs::create_symlink(d / "with space.json", d / "link.json");
  // One byte over the 1999 its case allows. With the six-byte file read under a cap of 6, both
  // sides of the limit are pinned.
  std::ofstream(d / "big.json") << std::string(2000, ' ');
  struct Case {
    const char* file;
    std::uintmax_t maxBytes;
    const char* reason;  // nothing: read
  };
  const std::vector<Case> cases = {
      {"with space.json", 6, nullptr},  // exactly at the cap
      {"link.json", 100, nullptr},      // a link to a regular file is followed
      {"nope.json", 100, "No such file or directory"},
      {"LevelDatas", 100, "it is a folder, not a regular file"},
      {"fifo.json", 100, "it is a FIFO, not a regular file"},  // would block forever if opened
      {"zero.json", 100, "it is a character device, not a regular file"},
      {"loop-a.json", 100, "Too many levels of symbolic links"},
      {"big.json", 1999, "it holds 2000 bytes, more than the 1999 a file of this kind may have"},
  };
  // A refusal is compared as a whole message, and the path in it is the one asked for: nope.json
  // gives "cannot read '<folder>/nope.json': No such file or directory".
  for (const Case& c : cases) {
    const engine::ReadResult r = AppData::readFile(d / c.file, c.maxBytes);
    if (!c.reason) {
      EXPECT_TRUE(r.ok) << c.file << ": " << r.error;
      continue;
    }
    EXPECT_FALSE(r.ok) << c.file;
    EXPECT_EQ(r.error, "cannot read '" + (d / c.file).string() + "': " + c.reason) << c.file;
  }
  // The request reads what a path would, under the same cap.
  const AppData data(d, dir / "user");
  EXPECT_EQ(data.request("file://" + (d / "big.json").string(), 1999).error,
            AppData::readFile(d / "big.json", 1999).error);
}

// Every reader of the game's files goes through the same guard: what is no regular file is refused
// unread, with its kind said, whichever reader asks (a device would be read forever, a folder fails
// in ways each decoder tells differently).
TEST_F(AppDataTest, EveryReaderOfTheGamesFilesRefusesWhatIsNoRegularFileAndSaysWhatItIs) {
  const fs::path d = dir / "data";
  fs::create_directories(d / "Kinds" / "folder");
  fs::create_symlink("/dev/zero", d / "Kinds" / "device");
  const AppData data(d, dir / "user");
  // The readers return different types, so each is wrapped to answer one question. The sound
  // reader takes a name inside the data folder, so its wrapper cuts the folder off and passes
  // "Kinds/folder" or "Kinds/device".
  const struct {
    const char* reader;
    std::function<bool(const fs::path&)> refuses;  // true when it gave nothing back
  } readers[] = {
      {"font", [](const fs::path& p) { return engine::Font::load(p) == nullptr; }},
      {"sound", [&](const fs::path& p) { return !engine::AudioClip::load(data, p.lexically_relative(d).string()).has_value(); }},
      {"level picture", [](const fs::path& p) { return engine::Texture::load(p) == nullptr; }},
      {"level picture, drawn later", [](const fs::path& p) { return engine::Texture::loadDeferred(p) == nullptr; }},
      {"player's picture",
       [](const fs::path& p) {
         const engine::PictureRead read = engine::readPicture(p);
         // This reader returns its problem instead of logging it; the wrapper logs it so that the
         // checks below fit all readers alike.
         if (!read.picture) engine::log::error(read.problem);
         return !read.picture;
       }},
  };
  const std::pair<const char*, const char*> kinds[] = {{"folder", "it is a folder, not a regular file"},
                                                       {"device", "it is a character device, not a regular file"}};
  for (const auto& reader : readers) {
    for (const auto& [name, said] : kinds) {
      SCOPED_TRACE(std::string(reader.reader) + " given a " + name);
      // A new sink for each pair of reader and kind, so the count of one error belongs to this
      // call alone. The deferred picture must therefore refuse during the call too, not when it is
      // first drawn.
      engine::CaptureSink log;
      EXPECT_TRUE(reader.refuses(d / "Kinds" / name));
      ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
      EXPECT_NE(log.errors()[0].find(said), std::string::npos) << log.errors()[0];
      EXPECT_NE(log.errors()[0].find((d / "Kinds" / name).string()), std::string::npos) << log.errors()[0];
    }
  }
}

TEST_F(AppDataTest, UrlsOtherThanFileUrlsFail) {
  const AppData data(dir / "data", dir / "user");
  // The last two have no scheme at all and must get the same answer as a web address.
  for (const char* url : {"http://example.org/LevelData_0000.json", "https://x/y", "LevelDatas/Camera.json", ""}) {
    const engine::ReadResult r = data.request(url);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_NE(r.error.find("only file:// URLs"), std::string::npos) << url;
  }
}

struct UrlCase {
  const char* url;
  // Empty when the URL must be refused.
  std::optional<std::string> path;
};

TEST(FileUrl, Parsing) {
  // Order matters in the parsing: the query is cut off before escapes are decoded, so
  // "/a%3Fb.json" keeps its question mark and becomes "/a?b.json" instead of "/a". The host must
  // be empty or exactly localhost; "localhostile" catches a comparison that looks only at the
  // beginning.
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
      // The message is evaluated only when the expectation fails, that is when path holds a value,
      // so reading through it here is valid.
      EXPECT_FALSE(path) << c.url << " gave " << path->string();
    }
  }
}

// A file on its way is found by any path that names it in the data folder, and only by those.
TEST(AppDataIncoming, AFileOnItsWayIsFoundByItsPathInTheDataFolderUntilItArrives) {
  // The folder is tried as an absolute and as a relative path, since a path built from either must
  // lead to the same expected file.
  for (const char* data : {"/data", "data"}) {
    AppData app(data, "/user");
    app.incoming().expect("Pictures/Level_03.jpg", {1234, 896, 1024});
    struct Case {
      fs::path path;
      bool found;
    };
    // Dots are resolved before the comparison, and whole folder names are compared:
    // "/data/../data2/Pictures/Level_03.jpg" becomes "/data2/Pictures/Level_03.jpg", which begins
    // with the letters of "/data" but lies outside it. A relative path may also be given from the
    // data folder itself.
    const Case cases[] = {
        {fs::path(data) / "Pictures/Level_03.jpg", true},
        {fs::path(data) / "Pictures/../Pictures/Level_03.jpg", true},
        {"Pictures/Level_03.jpg", true},
        {"Pictures/Level_04.jpg", false},
        {fs::path(data) / "../data2/Pictures/Level_03.jpg", false},
        {"/elsewhere/Pictures/Level_03.jpg", false},
        {"../Pictures/Level_03.jpg", false},
    };
    for (const Case& c : cases) {
      std::string name;
      const auto* file = app.coming(c.path, &name);
      EXPECT_EQ(file != nullptr, c.found) << data << ": " << c.path;
      if (file) {
        // The name handed back is the one given to expect(), however the path was spelled.
        EXPECT_EQ(name, "Pictures/Level_03.jpg") << c.path;
        EXPECT_EQ(file->width, 896);
      }
    }
    app.incoming().arrived("Pictures/Level_03.jpg");
    EXPECT_EQ(app.coming(fs::path(data) / "Pictures/Level_03.jpg"), nullptr) << data;
  }
}

TEST(AppDataVersion, ComesFromTheProjectVersion) { EXPECT_EQ(AppData::version(), EXPECTED_VERSION); }

TEST_F(AppDataTest, DefaultFoldersAreFoundBesideTheExecutableAndInTheUsersDataHome) {
  fs::create_directories(dir / "bin");
  // Neither executable exists; only the folder it would be in counts. From bin, which has no data
  // folder of its own, the search reaches the one beside bin.
  EXPECT_EQ(AppData::defaultDataPath(dir / "picstack"), dir / "data");
  EXPECT_EQ(AppData::defaultDataPath(dir / "bin" / "picstack"), dir / "data");

  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the text getenv pointed to. After that, saved
  // serves only to tell whether the variable was set.
  const std::string keep = saved ? saved : "";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(AppData::defaultUserPath(), dir / "picstack");
  // A variable that was not set is removed again, because set but empty is a different state for
  // whatever runs later in this process.
  if (saved) setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

}  // namespace
