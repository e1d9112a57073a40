/*
 * Finds the layer pictures the first screens need and has them decoded ahead in two batches. The
 * constructor sends off the menu's pictures and keeps the other skin files in preloadFiles_, which
 * DecodePreloads sends later. Both use Decode, which notes each file in files_ so that none is
 * asked for twice, within a batch or across them. When fastmode is not -1 there is no menu batch,
 * and DecodePreloads and Finish then do nothing.
 */
#include "startup/StartupPictures.h"

#include <algorithm>

#include "platform/pictures/PicturePrefetch.h"
#include "shell/Text.h"
#include "skin/SkinFolderSettings.h"
#include "skin/SkinLayers.h"
#include "skin/SkinLoader.h"

namespace dw {
namespace {

// The file part of a preload entry ("radio.skin;Loading the radio").
std::string EntryFile(const std::string& entry) { return entry.substr(0, entry.find(';')); }

// Letter case is ignored: after "radio.skin", "Radio.skin" is dropped and the first spelling
// stays.
void AddOnce(std::vector<std::string>& files, const std::string& file) {
  const auto same = [&](const std::string& f) { return text::IEquals(f, file); };
  if (!file.empty() && std::none_of(files.begin(), files.end(), same)) files.push_back(file);
}

}  // namespace

std::vector<std::string> StartupSkinFiles(const std::string& skinFolder, const std::vector<std::string>& preload) {
  std::vector<std::string> files{kMainMenuSkin};
  for (size_t i = 1; i < preload.size(); ++i) AddOnce(files, EntryFile(preload[i]));
  for (const std::string& entry : SkinIniPreloads(skinFolder)) AddOnce(files, EntryFile(entry));
  return files;
}

StartupPictures::StartupPictures(const std::string& skinFolder, int16_t fastmode,
                                 const std::vector<std::string>& preload)
    : skinFolder_(skinFolder) {
  if (fastmode != -1) return;
  std::vector<std::string> skinFiles = StartupSkinFiles(skinFolder, preload);
  // StartupSkinFiles puts the menu first even when nothing is preloaded, so begin() + 1 is valid.
  preloadFiles_.assign(skinFiles.begin() + 1, skinFiles.end());
  skinFiles.resize(1);
  menuPrefetch_ = Decode(skinFiles);
}

StartupPictures::~StartupPictures() {
  preloadPrefetch_.reset();
  menuPrefetch_.reset();
}

void StartupPictures::DecodePreloads() {
  if (!menuPrefetch_ || preloadPrefetch_) return;
  preloadPrefetch_ = Decode(preloadFiles_);
}

std::unique_ptr<platform::PicturePrefetch> StartupPictures::Decode(const std::vector<std::string>& skinFiles) {
  std::vector<std::string> files;
  for (const std::string& skinFile : skinFiles)
    if (auto names = SkinPictureNames(skinFolder_, skinFile))
      for (std::string& file : AlphaLayerFiles(skinFolder_, skinFile, *names))
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) {
          // Copied first, because the move on the next line gives the string away.
          files.push_back(file);
          files_.push_back(std::move(file));
        }
  return std::make_unique<platform::PicturePrefetch>(files, platform::PictureMode::Alpha);
}

void StartupPictures::Finish() {
  if (menuPrefetch_) menuPrefetch_->Finish();
  if (preloadPrefetch_) preloadPrefetch_->Finish();
}

}  // namespace dw
