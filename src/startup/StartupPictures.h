#pragma once
// The layer pictures of the main menu and of the screens the start-up
// preloads, decoded on worker threads from the moment the skin folder is
// settled. The player's library loads meanwhile and the start-up waits for
// it before it may load a screen: the screens then take decoded pictures in
// place of decoding them in turn. Only the loading order of work changes;
// what is logged, shown and loaded stays the same (a picture the screen does
// not take is dropped; a failed decode is done again by the screen itself).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dw {

namespace platform {
class PicturePrefetch;
}

class StartupPictures {
 public:
  // Starts decoding for the skin folder (fastmode -1 draws with these
  // pictures; the other modes decode nothing ahead).
  StartupPictures(const std::string& skinFolder, int16_t fastmode, const std::vector<std::string>& preload);
  // Waits for decodes not taken and drops them.
  ~StartupPictures();
  StartupPictures(const StartupPictures&) = delete;
  StartupPictures& operator=(const StartupPictures&) = delete;

  // The pictures being decoded, in the order they were asked for.
  const std::vector<std::string>& Files() const { return files_; }
  // Waits until every decode has ended (the results stay to be taken).
  void Finish();

 private:
  std::vector<std::string> files_;
  std::unique_ptr<platform::PicturePrefetch> prefetch_;
};

// The skin files whose layers the start-up decodes ahead: the main menu,
// then each preload entry of `preload` (slot 0 unused) and of the folder's
// skin.ini, without the text after a ";" and each named once.
std::vector<std::string> StartupSkinFiles(const std::string& skinFolder, const std::vector<std::string>& preload);

}  // namespace dw
