#pragma once
// The equaliser kept per file (autoeq.ini in the config folder): one line
// per path, "<path>,<pre-amp>,<band 0>,...,<band 9>"; the line with an empty
// path is the default for files without one of their own. The numbers are
// read from the end of the line, so a path may hold commas.
#include <map>
#include <optional>
#include <string>

#include "playback/Equalizer.h"

namespace dw {

class AutoEqTable {
 public:
  // Reads the file; a missing file gives an empty table and a broken line
  // is skipped.
  void Load(const std::string& file);
  // Writes the whole table atomically; false when it could not be written.
  bool Save(const std::string& file) const;

  // Refuses (false) a path holding CR or LF.
  bool Set(const std::string& path, const Equalizer& eq);
  // The path's own line, else the default line, else none.
  std::optional<Equalizer> For(const std::string& path) const;

  std::string Text() const;

 private:
  std::map<std::string, Equalizer> lines_;
};

}  // namespace dw
