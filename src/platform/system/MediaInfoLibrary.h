#pragma once
// The MediaInfo library, opened on first use instead of linked: it and its
// network and codec libraries (some forty) would otherwise be mapped and
// relocated at every start, before the first screen, though only reading a
// song's tags needs them.
#include <cstddef>

#include <MediaInfoDLL/MediaInfoDLL_Static.h>

#include <string>

namespace dw::platform {

struct MediaInfoLibrary {
  decltype(&::MediaInfoA_New) New;
  decltype(&::MediaInfoA_Open) Open;
  decltype(&::MediaInfoA_Option) Option;
  decltype(&::MediaInfoA_Inform) Inform;
  decltype(&::MediaInfoA_Close) Close;
  decltype(&::MediaInfoA_Delete) Delete;
};

// The opened library, or null when it cannot be opened or lacks a function;
// the first attempt's outcome is kept. Safe to call from any thread.
const MediaInfoLibrary* MediaInfo();

}  // namespace dw::platform
