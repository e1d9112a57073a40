#pragma once
// The typed settings: one field per dw.ini key, named as its key.
#include <cstdint>
#include <string>

namespace dw {

// The folders that path defaults are built from (the file locations fill
// them: program folder and data folder, each ending in "/").
struct DefaultFolders {
  std::string programFolder;
  std::string dataFolder;
};

struct SettingsValues {
  int16_t fastmode = -1;
  bool enableclipping = true;
  int16_t screenlimit = 0;
  std::string skinpath;
  bool debugmode = false;
  bool srdebug = false;
  bool xmdebug = false;
  bool hddebug = false;
  bool noformat = false;
  std::string winamppath;
  std::string drivemap;
};

}  // namespace dw
