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
                                 const std::vector<std::string>& preload) {
  if (fastmode != -1) return;
  for (const std::string& skinFile : StartupSkinFiles(skinFolder, preload))
    if (auto names = SkinPictureNames(skinFolder, skinFile))
      for (std::string& file : AlphaLayerFiles(skinFolder, skinFile, *names))
        if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(std::move(file));
  prefetch_ = std::make_unique<platform::PicturePrefetch>(files_, platform::PictureMode::Alpha);
}

StartupPictures::~StartupPictures() = default;

void StartupPictures::Finish() {
  if (prefetch_) prefetch_->Finish();
}

}  // namespace dw
