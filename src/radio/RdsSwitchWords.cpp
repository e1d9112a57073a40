// "af" and "ta": the two RDS services that act on their own switched on
// and off. Both switches are kept in resume.ini.
#include "radio/RadioWords.h"
#include "shell/App.h"

namespace dw {

void RegisterRdsSwitchWords(WordTable& words) {
  words.Add("af", [](std::string&, ScreenHandle, bool&) {
    app().startup.RDSAF = !app().startup.RDSAF;
    return StageResult::Done;
  });
  words.Add("ta", [](std::string&, ScreenHandle, bool&) {
    app().startup.RDSTA = !app().startup.RDSTA;
    return StageResult::Done;
  });
}

}  // namespace dw
