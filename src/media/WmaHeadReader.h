#pragma once
// The title, author and extended descriptors of a WMA (ASF) file, read from
// its first 5001 bytes.
#include <string>

namespace dw {

class WmaHeadReader {
 public:
  std::string Artist, Title, Album, Genre, Year, Track;

  // Clears the six texts and fills them from the file. A length or count
  // field outside the searched bytes, or of 32768 or more, raises TagError;
  // the texts filled before it stay. A text running past the searched bytes
  // is cut there.
  void Get_WMA_Header(const std::string& strFileName);
};

}  // namespace dw
