/*
 * Checks one-shot sounds, looping music and clip loading against a test engine whose audio backend
 * keeps a list of plays, the loops now running and a count of stops. Each test builds its own
 * engine, so those records start empty and nothing but the two clip constants is shared. The
 * components are driven through their objects: switching an object, an ancestor or the component
 * itself must show up in the backend's records. Where warnings or errors are counted, the log sink
 * is set up before the calls that should write to it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "engine/audio/audio_source.h"
#include "engine/audio/music_source.h"
#include "engine/core/log.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::CaptureSink;
using engine::MusicSource;
using testing_support::TestEngine;

const AudioClip kPop{"pop1", "Sounds/pop1.wav"};
const AudioClip kTrack{"track", "Sounds/track.ogg"};

// `heard` is the product of the other two held within 0 to 1: 0.5 x 0.5 gives 0.25, 1 x 2 is cut
// to 1, and 1 x -1 is raised to 0.
struct OneShotCase {
  float sourceVolume;
  float scale;
  float heard;
};

TEST(AudioSourceTest, OneShotsAreRecordedWithSourceVolumeTimesScale) {
  const OneShotCase cases[] = {
      {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {1.0f, 2.0f, 1.0f}, {1.0f, -1.0f, 0.0f},
  };
  for (const OneShotCase& c : cases) {
    TestEngine t;
    auto& source = t.scene().createObject("Audio").addComponent<AudioSource>(c.sourceVolume);
    source.playOneShot(kPop, c.scale);
    source.playOneShot(kTrack, c.scale);
    const auto plays = t.backend.audio().oneShots();
    // Two plays are expected even in the case whose volume ends at 0: a silent one-shot is still
    // recorded. The count is asserted because the lines below index into the list.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "pop1");
    EXPECT_EQ(plays[0].path, kPop.path);
    EXPECT_FLOAT_EQ(plays[0].volume, c.heard) << "source " << c.sourceVolume << " scale " << c.scale;
    EXPECT_EQ(plays[1].clip, "track");
    EXPECT_TRUE(t.backend.audio().playingLoops().empty());
  }
}

// Each cause of refusal is undone before the next is tried, so every call fails for one reason
// alone and the three warnings match the three calls.
TEST(AudioSourceTest, DisabledInactiveOrClipless_PlaysNothingAndWarns) {
  TestEngine t;
  CaptureSink log;
  auto& object = t.scene().createObject("Audio");
  auto& source = object.addComponent<AudioSource>();

  source.setEnabled(false);
  source.playOneShot(kPop);
  source.setEnabled(true);
  object.setActive(false);
  source.playOneShot(kPop);
  object.setActive(true);
  source.playOneShot(AudioClip{});

  EXPECT_TRUE(t.backend.audio().plays().empty());
  EXPECT_EQ(log.warnings().size(), 3u);
  EXPECT_TRUE(log.errors().empty());

  // The same source plays once nothing stands in its way, so a refused call leaves nothing behind
  // that blocks later ones.
  source.playOneShot(kPop);
  EXPECT_EQ(t.backend.audio().plays().size(), 1u);
}

TEST(MusicSourceTest, PlaysWhileItsObjectIsActiveAndStopsWhenNot) {
  TestEngine t;
  auto& root = t.scene().createObject("UI");
  auto& music = t.scene().createObject("SoundTrack", &root.transform());
  auto& source = music.addComponent<MusicSource>(kTrack, 0.8f);
  auto& audio = t.backend.audio();

  // No frame has run yet: adding the component to an active object is enough to start the track.
  ASSERT_TRUE(source.isPlaying());
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_TRUE(audio.plays()[0].loop);
  EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.8f);
  EXPECT_EQ(audio.playingLoops(), std::vector<std::string>{"track"});

  music.setActive(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(audio.playingLoops().empty());

  music.setActive(true);
  EXPECT_EQ(audio.playingLoops(), std::vector<std::string>{"track"});

  // An ancestor switched off silences it just the same, and so does disabling the component.
  root.setActive(false);
  EXPECT_TRUE(audio.playingLoops().empty());
  root.setActive(true);
  source.setEnabled(false);
  EXPECT_TRUE(audio.playingLoops().empty());
  source.setEnabled(true);
  EXPECT_EQ(audio.playingLoops().size(), 1u);

  // Pressing the same switch twice never stacks two copies of the track.
  music.setActive(true);
  EXPECT_EQ(audio.playingLoops().size(), 1u);
  // Four starts: adding the component, the object back on, the root back on, the component enabled
  // again. Three stops: object off, root off, component disabled. The repeated setActive(true)
  // adds to neither.
  EXPECT_EQ(audio.plays().size(), 4u);
  EXPECT_EQ(audio.stopCount(), 3);
}

TEST(MusicSourceTest, AnInactiveMusicObjectStaysSilentUntilActivated) {
  TestEngine t;
  auto& music = t.scene().createObject("SoundTrack");
  // Switched off before the component is added; the other way round the track would start at once.
  music.setActive(false);
  auto& source = music.addComponent<MusicSource>(kTrack);
  // Frames are run to show that the start is not merely put off to a later update.
  t.frames(3);
  EXPECT_TRUE(t.backend.audio().plays().empty());
  music.setActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST(MusicSourceTest, StopsWhenDestroyedAndRestartsOnANewClip) {
  TestEngine t;
  auto& music = t.scene().createObject("SoundTrack");
  auto& source = music.addComponent<MusicSource>(kTrack);
  // Changing the clip while playing must end the old loop too: the list holds "pop1" alone, not
  // both names.
  source.setClip(kPop);
  EXPECT_EQ(t.backend.audio().playingLoops(), std::vector<std::string>{"pop1"});

  music.destroy();
  // The loop is looked for only after a frame, so the test does not demand that it stop inside
  // destroy() itself.
  t.frame();
  EXPECT_TRUE(t.backend.audio().playingLoops().empty());
}

TEST(MusicSourceTest, WithoutAClipWarnsAndPlaysNothing) {
  TestEngine t;
  CaptureSink log;
  auto& source = t.scene().createObject("SoundTrack").addComponent<MusicSource>();
  EXPECT_FALSE(source.isPlaying());
  // The warning has to carry the object's name, which tells the reader of a log where the clip is
  // not set.
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "SoundTrack"));
  source.setClip(kTrack);
  EXPECT_TRUE(source.isPlaying());
}

TEST(AudioClipTest, LoadsFromTheDataFolderAndSaysWhatStandsWhereASoundFileIsNot) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("picstack-audio-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "Sounds");
  // Four bytes are no playable sound, yet the load succeeds: it looks at what kind of file is
  // there, not at the audio in it.
  std::ofstream(dir / "Sounds" / "win.wav") << "RIFF";
  TestEngine t(dir);
  CaptureSink log;

  const auto clip = AudioClip::load(t.engine.appData(), "Sounds/win.wav");
  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->name, "win");
  EXPECT_EQ(clip->path, dir / "Sounds" / "win.wav");
  EXPECT_TRUE(clip->isSet());

  // What is there but no sound file is said for what it is; only what is not there is missing.
  ASSERT_EQ(::mkfifo((dir / "Sounds" / "pipe.wav").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "Sounds" / "zero.wav");
  std::filesystem::create_symlink(dir / "Sounds" / "gone.wav", dir / "Sounds" / "dangling.wav");
  const std::pair<const char*, std::string> refused[] = {
      {"Sounds/lose.wav", "is missing: no file at '" + (dir / "Sounds" / "lose.wav").string() + "'"},
      {"Sounds/dangling.wav", "is missing: no file at"},
      {"Sounds", "cannot be played from '" + (dir / "Sounds").string() + "': it is a folder, not a regular file"},
      {"Sounds/pipe.wav", "it is a FIFO, not a regular file"},
      {"Sounds/zero.wav", "it is a character device, not a regular file"},
  };
  for (const auto& [file, said] : refused) {
    // Cleared for each case so that the single error counted below belongs to this file.
    log.clear();
    EXPECT_FALSE(AudioClip::load(t.engine.appData(), file).has_value()) << file;
    ASSERT_EQ(log.errors().size(), 1u) << file;
    EXPECT_NE(log.errors()[0].find(said), std::string::npos) << log.errors()[0];
  }

  // remove_all deletes symbolic links without following them, so /dev/zero itself is not touched.
  std::filesystem::remove_all(dir);
}

}  // namespace
