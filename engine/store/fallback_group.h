#pragma once
// FallbackGroup: the files of a user folder that must agree with each other, the store and the
// analytics log. The progress in one and the events in the other tell the same story (a level won is
// both the next Level and a Complete event), so when one of them cannot take a write (a full disk),
// both go on in memory from everything they hold, and at every later write both try to write the
// run back to their files and go back to them together: no run is left half saved, however the
// disk comes and goes.

#include <string>
#include <vector>

namespace engine {

class FallbackGroup {
 public:
  // What a store of the folder does for its group. It joins the group of the store it must agree
  // with (KeyValueStore::fallbackGroup) and leaves it when it goes.
  class Member {
   public:
    // Goes on in memory with everything it holds, keeping what it needs to write the run back later.
    virtual void keepInMemory() = 0;
    // Writes everything it holds back to its file and goes on there; false when the file cannot
    // take it yet (it stays in memory), and when it has no file to go back to.
    virtual bool writeBack() = 0;
    // How the log names it: "the store 'path'", "the analytics log 'path'".
    virtual std::string fallbackName() const = 0;

   protected:
    virtual ~Member() = default;
  };

  FallbackGroup() = default;
  FallbackGroup(const FallbackGroup&) = delete;
  FallbackGroup& operator=(const FallbackGroup&) = delete;

  // A member joining a group in memory goes into memory with it.
  void join(Member& member);
  void leave(Member& member);

  // A member's write failed (the member said why): every member goes on in memory.
  void fellBack();
  // The group went into memory and has not gone back.
  bool inMemory() const { return inMemory_; }
  // Run before a member writes while the group is in memory: every member writes its run back, in
  // the order they joined, and the group goes back to the disk when they all did (then logged once,
  // at information level). When one cannot, the group stays in memory: those that wrote back go on
  // in memory again, so that the two files never tell different stories.
  bool tryWriteBack();

 private:
  std::vector<Member*> members_;
  bool inMemory_ = false;
  bool writingBack_ = false;
};

}  // namespace engine
