#pragma once
// The layer pictures of the main menu, decoded on worker threads from the
// moment the skin folder is settled, and those of the screens the start-up
// preloads once the main menu has taken its own: the screens then take
// decoded pictures in place of decoding them in turn. The preloaded screens
// load after the first frame, so their decodes wait until the menu no longer
// needs the workers (on a busy machine they would take cores from the
// pictures and the font set-up the first frame waits for). Only the loading
// order of work changes; what is logged, shown and loaded stays the same (a
// picture the screen does not take is dropped; a failed decode is done again
// by the screen itself).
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
  // Starts decoding the main menu's layers for the skin folder (fastmode -1
  // draws with these pictures; the other modes decode nothing ahead).
  StartupPictures(const std::string& skinFolder, int16_t fastmode, const std::vector<std::string>& preload);
  // Starts decoding the preloaded screens' layers (once; a layer the menu
  // has not taken yet is not decoded twice).
  void DecodePreloads();
  // Waits for decodes not taken and drops them.
  ~StartupPictures();
  StartupPictures(const StartupPictures&) = delete;
  StartupPictures& operator=(const StartupPictures&) = delete;

  // The pictures being decoded, in the order they were asked for: the
  // menu's, then, from DecodePreloads on, the preloaded screens'.
  const std::vector<std::string>& Files() const { return files_; }
  // Waits until every decode has ended (the results stay to be taken).
  void Finish();

 private:
  // The layers of skinFiles not asked for yet, decoded from now on.
  std::unique_ptr<platform::PicturePrefetch> Decode(const std::vector<std::string>& skinFiles);

  std::string skinFolder_;
  std::vector<std::string> preloadFiles_;
  std::vector<std::string> files_;
  // Declared in the order made: the preloads' prefetch nests in the menu's
  // and ends first.
  std::unique_ptr<platform::PicturePrefetch> menuPrefetch_;
  std::unique_ptr<platform::PicturePrefetch> preloadPrefetch_;
};

// The skin files whose layers the start-up decodes ahead: the main menu,
// then each preload entry of `preload` (slot 0 unused) and of the folder's
// skin.ini, without the text after a ";" and each named once.
std::vector<std::string> StartupSkinFiles(const std::string& skinFolder, const std::vector<std::string>& preload);

}  // namespace dw
