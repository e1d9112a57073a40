#pragma once
// The ID3v2 tag of an MP3 file (versions 2, 3 and 4 read; version 2 never
// written over): found near the file's start, its frames read into named
// values and into the frame collections the tag editor rebuilds it from.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dw {

class TagFile;

class Id3v2Tag {
 public:
  Id3v2Tag();

  const std::string& MP3File() const { return mp3File_; }
  // Stores the path and reads the file anew; an open failure raises TagError.
  void SetMP3File(const std::string& path);

  bool HasID3v2Tag() const { return tagPosition_ > 0; }
  // 1-based position of the byte after "ID3"; 0 without a tag.
  int32_t TagPosition() const { return tagPosition_; }
  uint8_t ID3v2TagVersion() const { return version_; }
  uint8_t TagVersion() const { return version_; }

  // Distinct frame ids in order of first appearance; Frame is 1-based and
  // raises TagError outside 1 to FrameCount.
  int32_t FrameCount() const { return static_cast<int32_t>(frameIds_.size()); }
  std::string Frame(int32_t index) const;
  // Frames with this id (case-insensitive); 0 when unknown.
  int32_t TagsInFrame(std::string_view id) const;
  // The stored text of the n-th frame (1-based) with this id; "" when none.
  std::string FrameTag(std::string_view id, int32_t n) const;

  const std::string& Title() const { return title_; }
  const std::string& Artist() const { return artist_; }
  const std::string& Album() const { return album_; }
  const std::string& Year() const { return year_; }
  const std::string& Track() const { return track_; }
  // The stored COMM text less its encoding byte, language and empty
  // description (five characters) when it is longer than that; "" for an
  // empty comment frame (those bytes alone).
  std::string Comment() const;
  // The genre number from TCON (255 without one); raises TagError (overflow)
  // when the stored number is outside 0 to 255.
  uint8_t Genre() const;
  const std::string& OtherGenreName() const { return otherGenreName_; }
  const std::string& PlayCounter() const { return playCounter_; }
  const std::string& EncodedBy() const { return encodedBy_; }
  const std::string& LinkTo() const { return linkTo_; }
  const std::string& OriginalArtist() const { return originalArtist_; }
  const std::string& Composer() const { return composer_; }
  const std::string& CopyRight() const { return copyRight_; }
  const std::string& AudioURL() const { return audioURL_; }
  const std::string& BuyURL() const { return buyURL_; }
  const std::string& ArtistURL() const { return artistURL_; }
  const std::string& SNCTag() const { return sncTag_; }
  std::vector<uint8_t> Lyrics() const { return lyrics_; }
  std::vector<uint8_t> iLyrics() const { return iLyrics_; }

  static std::string GenreName(uint8_t genre);

  // ---- Editing: the values change here, the file only in Update. ----
  // Each setter stores the value and makes its frame hold exactly one tag
  // (the frame moves to the end of the frame list).
  void SetArtistURL(const std::string& v);
  void SetBuyURL(const std::string& v);
  void SetAudioURL(const std::string& v);
  void SetCopyRight(const std::string& v);
  void SetComposer(const std::string& v);
  void SetOriginalArtist(const std::string& v);
  void SetLinkTo(const std::string& v);
  void SetPlayCounter(const std::string& v);
  void SetEncodedBy(const std::string& v);
  void SetTitle(const std::string& v);
  void SetArtist(const std::string& v);
  void SetAlbum(const std::string& v);
  void SetYear(const std::string& v);
  void SetComment(const std::string& v);
  void SetTrack(const std::string& v);
  // A one-element array (the value after reading no frame) writes no frame.
  void SetLyrics(std::vector<uint8_t> v);
  void SetiLyrics(std::vector<uint8_t> v);
  // "" removes TSNC.
  void SetSNCTag(const std::string& v);
  void SetGenre(uint8_t v);
  void SetOtherGenreName(const std::string& v);

  // Removes the frame id with all its tags; TagError when it is not stored.
  void RemoveFrame(std::string_view id);
  // Adds one tag (a frame's stored text) to the frame id, made when new.
  void AddTag(std::string_view id, std::string_view text);
  // Removes tag n of the frame id and numbers the rest 1, 2, ... in their
  // order; the last one takes the frame with it. TagError when not stored.
  void RemoveTag(std::string_view id, int32_t tagNumber);

  // Writes the frames as a version 3 tag at the start of the file, in the
  // old tag's room when it has enough. The file is replaced in one rename of
  // a complete copy, so a failure leaves it as it was. No error comes out;
  // a file that cannot be opened leaves MP3File "". The values stay as
  // they are.
  void Update();
  // Cuts the tag that starts the file out of it and reads the file again;
  // an "ID3" further in may be audio and stays. No error comes out; a
  // failure leaves the file as it was.
  void RemoveID3Tag();
  // Whether the last RemoveID3Tag found a tag to cut.
  bool TagRemoved() const { return tagRemoved_; }
  // Why the last Update or RemoveID3Tag changed nothing; "" after success.
  const std::string& LastWriteError() const { return writeError_; }

  // Frame decoding, open to the tests of its rules.
  static std::string DecodeText(std::string_view data);
  static int32_t SyncsafeToLong(std::string_view fourBytes);
  static int32_t SwapLong(std::string_view fourBytes);

 private:
  // The key of a frame's n-th stored text: the id case-folded, ":" and n.
  static std::string FrameKey(std::string_view id, int32_t n);
  void Reset();
  void ReadID3v2Tag();
  // Offset of the "I" of a valid "ID3" header, or -1.
  static int64_t FindTag(const TagFile& file);
  // A valid "ID3" header at the file's very start: the file's own tag,
  // the only one a removal cuts.
  static bool StartsWithTag(const TagFile& file);
  void ReadFrames(const TagFile& file, uint64_t tagStart, int64_t tagSize, uint8_t tagFlags);
  // A version 2.2 tag's frames: three-letter ids, read under the four-letter
  // ids of the same meaning where there are such.
  void ReadVersion2Frames(const TagFile& file, uint64_t tagStart, int64_t tagSize, uint8_t tagFlags);
  // Keeps the first reason the tag cannot be written back whole.
  void NoteUnreadable(std::string why);
  // One frame: header and data as stored.
  void ReadFrame(const std::string& header, std::string data, uint8_t tagFlags);
  void ApplyFrame(const std::string& id, std::string text);
  void ApplyGenre(const std::string& text);
  // Keeps a read frame's bytes for writing back unchanged.
  void KeepFrameBytes(const std::string& id, const std::string& header, std::string data, std::string group,
                      std::string unfit);

  // The writing side.
  void SetFrameText(std::string_view id, const std::string& text);
  // The frames as they go into the tag, or nullopt (why set) when the tag
  // cannot be written.
  std::optional<std::string> BuildFrames(std::string& why) const;
  std::optional<std::string> FrameData(const std::string& id, const std::string& key, std::string& why) const;
  bool WriteFailed(const std::string& why);

  std::string mp3File_;
  int32_t tagPosition_ = 0;
  uint8_t version_ = 0;
  std::string title_, artist_, album_, year_, comment_, genre_, track_;
  std::string playCounter_, encodedBy_, otherGenreName_, linkTo_, originalArtist_, composer_, copyRight_,
      audioURL_, buyURL_, artistURL_;
  std::vector<uint8_t> lyrics_, iLyrics_;
  std::string sncTag_;
  // The year of a version 2.4 TDRC frame: the year when no TYER frame gives one.
  std::string recordedYear_;

  // The frame collections; keys are ASCII case-folded.
  std::vector<std::string> frameIds_;
  std::unordered_map<std::string, int32_t> frameTagCounts_;
  std::unordered_map<std::string, std::string> frameTags_;

  // The bytes of every frame as read, by the key of its stored text, until
  // that text is changed: such a frame is written back byte for byte.
  struct ReadFrameBytes {
    std::string flags;  // the two flag bytes to write back
    std::string group;  // a version 4 frame's group byte, put back in front of the data
    std::string data;
    bool needsVersion3 = false;  // a version 4 text encoding: written from its decoded text
    std::string unfit;           // why a version 3 tag cannot carry it whole; "" when it can
  };
  std::unordered_map<std::string, ReadFrameBytes> frameBytes_;
  // Why the tag could not be read whole ("" when it was): writing it anew
  // would lose frames, so Update leaves such a file alone.
  std::string unreadable_;
  bool commentAssigned_ = false;
  bool tagRemoved_ = false;
  std::string writeError_;
};

}  // namespace dw
