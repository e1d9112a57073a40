/*
 * Fills a word table with small handlers that pass a BrowserKey to the BrowserKeys hook. The key
 * is fixed when the word is registered, but the hook is looked up at each use, so it may be
 * installed after registration. Without a hook nothing is typed, yet the word still answers Done.
 */
#include "command/words/WebWords.h"

#include <utility>

#include "command/BrowserKey.h"
#include "command/CommandHooks.h"
#include "shell/App.h"

namespace dw {
namespace {

void SendWebKeys(BrowserKey key) {
  if (const auto& send = app().command.Hooks.BrowserKeys) send(key);
}

// A word that types one operation's keys.
StageHandler WebWord(BrowserKey key) {
  // The key is captured by value because the handler outlives this call and the table it was read
  // from.
  return [key](std::string&, ScreenHandle, bool&) {
    SendWebKeys(key);
    return StageResult::Done;
  };
}

// A word that scrolls a line while repeating and a page otherwise.
StageHandler WebScrollWord(BrowserKey line, BrowserKey page) {
  return [line, page](std::string&, ScreenHandle, bool& Repeat) {
    // Repeat is read when the word runs, so one registered handler serves both a single press and
    // a held button.
    SendWebKeys(Repeat ? line : page);
    return StageResult::Done;
  };
}

}  // namespace

void RegisterWebWords(WordTable& ownWords) {
  const std::pair<const char*, BrowserKey> words[] = {
      {"webforward", BrowserKey::Forward}, {"webback", BrowserKey::Back},
      {"webhistory", BrowserKey::History}, {"webfav", BrowserKey::Favorites},
      {"webaddfav", BrowserKey::AddFavorite}, {"webhome", BrowserKey::Home},
      {"webstop", BrowserKey::Stop}, {"webzoom+", BrowserKey::ZoomIn},
      {"webzoom-", BrowserKey::ZoomOut}, {"webzoom0", BrowserKey::ZoomReset}};
  for (const auto& [word, key] : words) ownWords.Add(word, WebWord(key));
  ownWords.Add("webup", WebScrollWord(BrowserKey::ScrollUp, BrowserKey::PageUp));
  ownWords.Add("webdown", WebScrollWord(BrowserKey::ScrollDown, BrowserKey::PageDown));
}

}  // namespace dw
