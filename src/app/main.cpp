// The process entry of Dashwright. For now it settles its folders, reads
// its settings and begins the debug log, then ends: screens come later.
#include <clocale>

#include "shell/App.h"
#include "shell/DebugLog.h"
#include "shell/FileManager.h"
#include "shell/SettingsReader.h"

int main(int /*argc*/, char** /*argv*/) {
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
  dw::InitFileManager();
  dw::SetFolderVariables();
  dw::ApplyFolderDefaults();
  dw::AddCollectionDefaults();
  dw::LoadSettings();
  dw::RotateDebugLog();
  dw::LogFileManager();
  return 0;
}
