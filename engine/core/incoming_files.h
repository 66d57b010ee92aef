#pragma once
// IncomingFiles: the files of the data folder that are still on their way. The browser build starts
// the game once the files its first board needs are in and fetches the others while it plays;
// natively every file is there and the list stays empty. A file on its way is known by its size in
// bytes and, for a picture, in pixels (from the build's list of files), so that a level can be laid
// out before its picture is here; a frame that would draw it waits for it (RenderFrame::waitingFor)
// and asks for it before the others.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class IncomingFiles {
 public:
  struct File {
    std::uintmax_t bytes = 0;
    int width = 0;  // a picture's size in pixels; 0 for other files
    int height = 0;
  };

  // A file of the data folder, named by its path in it ("Pictures/Level_03.jpg"), will arrive.
  void expect(const std::string& path, File file);
  // It is in the data folder now.
  void arrived(const std::string& path);
  // It will not come: logged as an error with the reason, and from now on reading it fails as for
  // a file that is missing.
  void failed(const std::string& path, const std::string& why);

  // The file while it is on its way, else null (here, never expected, or failed).
  const File* find(const std::string& path) const;
  bool empty() const { return files_.empty(); }
  std::vector<std::string> paths() const;

  // Who fetches the files: told of one that a frame waits for, which should come before the others.
  void setHurry(std::function<void(const std::string& path)> hurry) { hurry_ = std::move(hurry); }
  void hurry(const std::string& path) const;

 private:
  std::map<std::string, File> files_;
  std::function<void(const std::string&)> hurry_;
};

}  // namespace engine
