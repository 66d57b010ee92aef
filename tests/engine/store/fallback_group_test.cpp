// The group that takes the store and the analytics log into memory together and back to their files
// together, with members that say what the group asked of them: whatever member's write failed, and
// whichever of them cannot go back yet, the members never end on different sides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/fallback_group.h"

namespace {

using engine::CaptureSink;
using engine::FallbackGroup;
using engine::LogLevel;

// A member whose file takes its run back or not, as the test says; it writes down what it was asked.
class Recording final : public FallbackGroup::Member {
 public:
  Recording(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

  void keepInMemory() override {
    calls_.push_back(name_ + " into memory");
    inMemory = true;
  }
  bool writeBack() override {
    calls_.push_back(name_ + (fileTakesIt ? " written back" : " refused"));
    if (fileTakesIt) inMemory = false;
    return fileTakesIt;
  }
  std::string fallbackName() const override { return "the " + name_; }

  bool fileTakesIt = true;
  bool inMemory = false;

 private:
  std::string name_;
  std::vector<std::string>& calls_;
};

TEST(FallbackGroup, AFallTakesEveryMemberIntoMemoryAndOneJoiningLaterGoesThereToo) {
  std::vector<std::string> calls;
  FallbackGroup group;
  Recording store("store", calls), log("log", calls), late("late", calls);
  group.join(store);
  group.join(log);
  EXPECT_FALSE(group.inMemory());
  EXPECT_TRUE(calls.empty()) << "joining a group on the disk changes nothing";
  EXPECT_TRUE(group.tryWriteBack()) << "a group on the disk has nothing to write back";
  EXPECT_TRUE(calls.empty());

  group.fellBack();
  EXPECT_TRUE(group.inMemory());
  EXPECT_EQ(calls, (std::vector<std::string>{"store into memory", "log into memory"}));
  group.join(late);
  EXPECT_TRUE(late.inMemory) << "a member joining a group in memory goes there with it";
  EXPECT_EQ(calls.back(), "late into memory");
}

// Write-back runs in the order the members joined; one that cannot go back holds the whole group in
// memory, and those that went back before it go into memory again.
TEST(FallbackGroup, AMemberThatCannotGoBackHoldsTheWholeGroupInMemoryWhicheverItIs) {
  for (int refusing = 0; refusing < 3; ++refusing) {
    SCOPED_TRACE("member " + std::to_string(refusing) + " refuses");
    std::vector<std::string> calls;
    FallbackGroup group;
    Recording a("a", calls), b("b", calls), c("c", calls);
    Recording* members[] = {&a, &b, &c};
    for (Recording* m : members) group.join(*m);
    group.fellBack();
    members[refusing]->fileTakesIt = false;
    calls.clear();
    CaptureSink log;
    EXPECT_FALSE(group.tryWriteBack());
    EXPECT_TRUE(group.inMemory());
    for (Recording* m : members) EXPECT_TRUE(m->inMemory) << m->fallbackName() << " left the others behind";
    std::vector<std::string> expected;
    for (int i = 0; i < refusing; ++i) expected.push_back(std::string(1, static_cast<char>('a' + i)) + " written back");
    expected.push_back(std::string(1, static_cast<char>('a' + refusing)) + " refused");
    for (int i = 0; i < refusing; ++i) expected.push_back(std::string(1, static_cast<char>('a' + i)) + " into memory");
    EXPECT_EQ(calls, expected) << "the refusal stops the write-back, and who went back goes into memory again";
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;

    // Once every file takes its run, the group goes back, and says so once.
    members[refusing]->fileTakesIt = true;
    EXPECT_TRUE(group.tryWriteBack());
    EXPECT_FALSE(group.inMemory());
    for (Recording* m : members) EXPECT_FALSE(m->inMemory);
    EXPECT_EQ(log.infos(), std::vector<std::string>{"the a and the b and the c can be written again: everything of "
                                                    "this run is saved in them"});
    calls.clear();
    EXPECT_TRUE(group.tryWriteBack());
    EXPECT_TRUE(calls.empty()) << "back on the disk: nothing more is written back";
    EXPECT_EQ(log.infos().size(), 1u);
  }
}

// A member writing back writes through its own commit, which asks the group again: that inner ask
// writes nothing back.
TEST(FallbackGroup, AWriteBackAskedForDuringAWriteBackIsRefusedAndAMemberThatLeftIsNotAsked) {
  std::vector<std::string> calls;
  FallbackGroup group;
  Recording store("store", calls), gone("gone", calls);
  group.join(store);
  group.join(gone);
  group.fellBack();
  group.leave(gone);
  struct Nested final : FallbackGroup::Member {
    FallbackGroup* group = nullptr;
    bool inner = true;
    void keepInMemory() override {}
    bool writeBack() override {
      inner = group->tryWriteBack();
      return true;
    }
    std::string fallbackName() const override { return "the nested one"; }
  } nested;
  nested.group = &group;
  group.join(nested);
  calls.clear();
  CaptureSink log;
  EXPECT_TRUE(group.tryWriteBack());
  EXPECT_FALSE(nested.inner);
  EXPECT_EQ(calls, std::vector<std::string>{"store written back"});
  EXPECT_TRUE(log.contains(LogLevel::Info, "the store and the nested one can be written again"))
      << ::testing::PrintToString(log.infos());
  group.leave(nested);
}

TEST(FallbackGroup, ALoneMemberIsSaidToBeSavedInIt) {
  std::vector<std::string> calls;
  FallbackGroup group;
  Recording store("store", calls);
  group.join(store);
  group.fellBack();
  CaptureSink log;
  EXPECT_TRUE(group.tryWriteBack());
  EXPECT_EQ(log.infos(), std::vector<std::string>{"the store can be written again: everything of this run is saved in it"});
}

}  // namespace
