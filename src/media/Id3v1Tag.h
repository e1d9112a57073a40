#pragma once
// The ID3v1 tag in the last 128 bytes of an MP3 file, and the Lyrics3 block
// (version 1 or 2) that may stand just before it. Assigning the file reads
// it; Update writes the fields back.
#include <cstdint>
#include <string>

namespace dw {

class TagFile;

class Id3v1Tag {
 public:
  const std::string& MP3File() const { return mp3File_; }
  // Clears Lyrics, stores the path and reads the tag. An open failure or a
  // broken Lyrics3 block raises TagError; what was read before it stays.
  void SetMP3File(const std::string& path);

  // Writes the fields as the file's ID3v1 block (replacing the one there or
  // appended). A missing file is created empty and raises TagError
  // 0x80041001; files of 1 to 128 bytes are left alone.
  void Update();

  const std::string& Lyrics() const { return lyrics_; }
  bool HasID3v1Tag() const { return hasTag_; }

  const std::string& Title() const { return title_; }
  const std::string& Artist() const { return artist_; }
  const std::string& Album() const { return album_; }
  const std::string& Year() const { return year_; }
  const std::string& Comment() const { return comment_; }
  uint8_t Track() const { return track_; }
  uint8_t Genre() const { return genre_; }
  void SetTitle(std::string v) { title_ = std::move(v); }
  void SetArtist(std::string v) { artist_ = std::move(v); }
  void SetAlbum(std::string v) { album_ = std::move(v); }
  void SetYear(std::string v) { year_ = std::move(v); }
  void SetComment(std::string v) { comment_ = std::move(v); }
  void SetTrack(uint8_t v) { track_ = v; }
  void SetGenre(uint8_t v) { genre_ = v; }

  static std::string GenreName(uint8_t genre);

 private:
  void ReadID3v1Tag();
  void ReadLyrics3(const TagFile& file);
  static std::string StripNul(std::string_view field);
  void WriteTag();

  std::string mp3File_;
  bool hasTag_ = false;
  std::string title_, artist_, album_, year_, comment_;
  uint8_t genre_ = 255;
  uint8_t track_ = 0;
  std::string lyrics_;
};

}  // namespace dw
