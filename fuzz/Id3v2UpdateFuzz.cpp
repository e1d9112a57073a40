// Feeds arbitrary bytes as an MP3 file to the ID3v2 tag writer: read, title
// set, Update, read again, RemoveID3Tag. Aborts when the bytes after the tag
// change, when a failed write changed the file, when the title does not read
// back or when removing the tag leaves other bytes than the audio. Inputs
// shorter than 1000 bytes (no tag is written into those) are filled up with
// bytes that are neither "ID3" nor an audio frame start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"
#include "media/Id3v2Tag.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string templ = (dw::fuzz::ScratchParent() / "dwid3fuzz.XXXXXX").string();
    if (!::mkdtemp(templ.data())) std::abort();
    return templ;
  }();
  return folder;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint32_t Syncsafe(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k) v = v << 7 | (static_cast<unsigned char>(b[at + k]) & 0x7F);
  return v;
}

// Bytes a tag of version 3 or 4 at the very start takes, 0 without one.
size_t LeadingTag(const std::string& b) {
  if (b.size() < 10 || b.compare(0, 3, "ID3") != 0 || (b[3] != 3 && b[3] != 4)) return 0;
  for (size_t i = 6; i < 10; ++i)
    if (static_cast<unsigned char>(b[i]) >= 0x80) return 0;
  const bool footer = b[3] == 4 && (static_cast<unsigned char>(b[5]) & 0x10);
  return 10 + Syncsafe(b, 6) + (footer ? 10 : 0);
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "Id3v2UpdateFuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string original(reinterpret_cast<const char*>(data), size);
  if (original.size() < 1000) original.resize(1000, 'U');
  const std::string path = Folder() + "/song.mp3";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(original.data(), static_cast<std::streamsize>(original.size()));

  dw::Id3v2Tag tag;
  try {
    tag.SetMP3File(path);
  } catch (const std::exception&) {
    return 0;
  }
  tag.SetTitle("Fuzz title");
  tag.Update();
  const std::string written = Read(path);
  if (!tag.LastWriteError().empty()) {
    Check(written == original, "a failed Update changed the file");
    return 0;
  }
  // The audio: what followed a tag at the start, else the whole old file.
  const size_t oldTag = LeadingTag(original);
  const std::string audio = oldTag > 0 && oldTag <= original.size() ? original.substr(oldTag) : original;
  const size_t newTag = LeadingTag(written);
  Check(written.compare(0, 4, "ID3\x03") == 0 && newTag > 0 && newTag <= written.size(), "no tag at the start");
  Check(written.substr(newTag) == audio, "the bytes after the tag changed");

  dw::Id3v2Tag back;
  back.SetMP3File(path);
  Check(back.Title() == "Fuzz title", "the title does not read back");

  back.RemoveID3Tag();
  if (back.LastWriteError().empty()) Check(Read(path) == audio, "removing the tag left other bytes than the audio");
  return 0;
}
