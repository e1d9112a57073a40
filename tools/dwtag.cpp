// dwtag: shows and edits the ID3v2 tag of an MP3 file with the program's own
// tag reader and writer.
//
//   dwtag FILE                       print each stored tag, one a line: "ID text"
//   dwtag FILE [--strip] [--set ID=TEXT ...] [--remove ID ...]
//                                    --strip cuts the tag that starts the file
//                                    off it first ("ID3" further in may be
//                                    audio and stays);
//                                    --set gives frame ID this one text (the
//                                    named value for the ids the tag has one
//                                    for, such as TIT2, TPE1, COMM), --remove
//                                    takes the frame away; then the tag is
//                                    written once, in the order given
//   dwtag --help                     print the usage
//
// A tag that cannot be read whole or carried whole into the version 2.3 tag
// written here (compressed or encrypted frames, version 2.2 tags and the
// like) is not written: the file stays as it was and stderr says why.
//
// Exit status: 0 done, 1 the file could not be opened or written (it is then
// as it was), 2 usage, 3 --strip alone found no tag at the file's start.
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "media/TagError.h"
#include "media/Id3v2Tag.h"

namespace {

using dw::Id3v2Tag;

constexpr const char* kUsage = "usage: dwtag FILE [--strip] [--set ID=TEXT ...] [--remove ID ...]\n"
                               "       dwtag --help\n";

int Usage(const std::string& why) {
  std::cerr << "dwtag: " << why << "\n" << kUsage;
  return 2;
}

// Asked for, the usage is the answer: on standard output, and a good end.
int Help() {
  std::cout << kUsage
            << "\n"
               "Shows and edits the ID3v2 tag of an MP3 file.\n"
               "  FILE alone          print each stored tag, one a line: \"ID text\"\n"
               "  --strip             cut the tag that starts the file off it first\n"
               "  --set ID=TEXT       give frame ID this one text\n"
               "  --remove ID         take frame ID away\n"
               "The edits are made in the order given and the tag is written once; a tag that cannot be\n"
               "read whole is not written. Exit status: 0 done, 1 the file could not be opened or written,\n"
               "2 usage, 3 --strip alone found no tag at the file's start.\n";
  return 0;
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// The stored text for a terminal: without its encoding byte, each run of
// control characters (NULs between a comment's parts) one space.
std::string Printable(const std::string& stored) {
  std::string out;
  size_t i = !stored.empty() && static_cast<unsigned char>(stored[0]) <= 3 ? 1 : 0;
  bool gap = false;
  for (; i < stored.size(); ++i) {
    const auto c = static_cast<unsigned char>(stored[i]);
    if (c < 0x20 || c == 0x7F) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += static_cast<char>(c);
  }
  return out;
}

void Print(const Id3v2Tag& tag) {
  for (int32_t f = 1; f <= tag.FrameCount(); ++f) {
    const std::string id = tag.Frame(f);
    for (int32_t n = 1; n <= tag.TagsInFrame(id); ++n) std::cout << id << ' ' << Printable(tag.FrameTag(id, n)) << '\n';
  }
}

// A genre name: one of the genre table's is stored as its number and then
// the name ("(13)Pop"), which other readers show as the name; any other as
// the frame's plain text. No earlier number stays in front of a new name.
void SetGenreName(Id3v2Tag& tag, const std::string& name) {
  for (int n = 0; n <= 255; ++n) {
    const std::string known = Id3v2Tag::GenreName(static_cast<uint8_t>(n));
    if (!known.empty() && known == name) {
      tag.SetGenre(static_cast<uint8_t>(n));
      tag.SetOtherGenreName(name);
      return;
    }
  }
  if (tag.TagsInFrame("TCON") > 0) tag.RemoveFrame("TCON");
  tag.AddTag("TCON", name);
}

// The ids whose named value the tag keeps: set through it, so that the value
// and the frame agree.
using Setter = std::function<void(Id3v2Tag&, const std::string&)>;
const std::map<std::string, Setter>& NamedSetters() {
  static const std::map<std::string, Setter> setters = {
      {"WOAR", &Id3v2Tag::SetArtistURL},  {"WCOM", &Id3v2Tag::SetBuyURL},
      {"WOAF", &Id3v2Tag::SetAudioURL},   {"TCOP", &Id3v2Tag::SetCopyRight},
      {"TCOM", &Id3v2Tag::SetComposer},   {"TOPE", &Id3v2Tag::SetOriginalArtist},
      {"WXXX", &Id3v2Tag::SetLinkTo},     {"PCNT", &Id3v2Tag::SetPlayCounter},
      {"TENC", &Id3v2Tag::SetEncodedBy},  {"TIT2", &Id3v2Tag::SetTitle},
      {"TPE1", &Id3v2Tag::SetArtist},     {"TALB", &Id3v2Tag::SetAlbum},
      {"TYER", &Id3v2Tag::SetYear},       {"COMM", &Id3v2Tag::SetComment},
      {"TSNC", &Id3v2Tag::SetSNCTag},     {"TCON", &SetGenreName},
      {"TRCK", &Id3v2Tag::SetTrack},
  };
  return setters;
}

struct Edit {
  enum class Kind { Set, Remove } kind;
  std::string id, text;
};

bool Written(const Id3v2Tag& tag, const std::string& path, const char* what) {
  if (!tag.MP3File().empty() && tag.LastWriteError().empty()) return true;
  std::cerr << "dwtag: " << path << " " << what << ": " << tag.LastWriteError() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes a write fail (and the file stay) instead of
  // ending the program half-way.
  std::signal(SIGXFSZ, SIG_IGN);

  if (argc < 2) return Usage("no file given");
  if (IsHelp(argv[1])) return Help();
  const std::string path = argv[1];
  bool strip = false;
  std::vector<Edit> edits;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsHelp(arg)) return Help();
    if (arg == "--strip") {
      strip = true;
    } else if ((arg == "--set" || arg == "--remove") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--remove") {
        edits.push_back({Edit::Kind::Remove, value, ""});
        continue;
      }
      const size_t eq = value.find('=');
      if (eq == std::string::npos || eq == 0) return Usage("--set needs ID=TEXT, got \"" + value + "\"");
      edits.push_back({Edit::Kind::Set, value.substr(0, eq), value.substr(eq + 1)});
    } else {
      return Usage("unknown argument \"" + arg + "\"");
    }
  }

  Id3v2Tag tag;
  try {
    tag.SetMP3File(path);
  } catch (const dw::TagError& e) {
    std::cerr << "dwtag: cannot read " << path << ": " << e.Description() << "\n";
    return 1;
  }
  if (!strip && edits.empty()) {
    Print(tag);
    return 0;
  }
  if (strip) {
    tag.RemoveID3Tag();
    if (!Written(tag, path, "not stripped")) return 1;
    if (!tag.TagRemoved()) {
      std::cerr << "dwtag: " << path << " not stripped: it does not start with an ID3v2 tag\n";
      if (edits.empty()) return 3;
    }
  }
  if (edits.empty()) return 0;
  for (const Edit& e : edits) {
    if (e.kind == Edit::Kind::Remove) {
      if (tag.TagsInFrame(e.id) > 0) tag.RemoveFrame(e.id);
      else std::cerr << "dwtag: " << path << " has no frame " << e.id << "\n";
      continue;
    }
    auto named = NamedSetters().find(e.id);
    if (named != NamedSetters().end()) {
      named->second(tag, e.text);
    } else {
      if (tag.TagsInFrame(e.id) > 0) tag.RemoveFrame(e.id);
      tag.AddTag(e.id, e.text);
    }
  }
  tag.Update();
  return Written(tag, path, "not written") ? 0 : 1;
}
