#pragma once
// What the dispatcher asks of the loaded plug-ins. The plug-in manager
// provides the real table; until it exists the table is absent and both
// plug-in loops do nothing.
#include <cstdint>
#include <string>

#include "shell/ScreenHandle.h"

namespace dw {

class PluginTable {
 public:
  virtual ~PluginTable() = default;
  // Plug-ins are numbered from 1 to Count(): global ones first, then the
  // skin folder's. Entry 0 is never a plug-in.
  virtual int Count() const = 0;
  // The plug-in's active flag.
  virtual bool IsActive(int index) const = 0;
  // The plug-in's name, for the log; "" when it has none.
  virtual std::string Name(int /*index*/) const { return {}; }
  // Offers a command (or an event) to plug-in index. It may rewrite the text
  // and replace the screen; the dispatcher goes on with both as it leaves
  // them. Answers 1 (exit path), 2 (done), 3 (run the text again from the
  // start) or anything else (not taken).
  virtual int processcommand(int index, std::string& command, ScreenHandle& screen) = 0;
  // Tells plug-in index that an indicator was touched (its code in lower
  // case, without quotes and ":b"). It may change the code; the screen goes
  // on with the code as it is left. A plug-in without interest does nothing.
  virtual void IndicatorClick(int /*index*/, std::string& /*code*/) {}
  // Asks plug-in index for the text of a label code part in its format
  // (quoted). It may change both; the built-in codes then see them as it
  // left them. "" for a code the plug-in does not serve.
  virtual std::string returnlabel(int /*index*/, std::string& /*code*/, std::string& /*format*/) { return {}; }
  // Asks plug-in index for the value (0..65536) of a slider code as the
  // skin gives it; below 0 declines. A plug-in without sliders declines. It
  // may change the code; the built-in codes then see it as it left it.
  virtual int32_t ReturnSlider(int /*index*/, std::string& /*code*/) { return -1; }
  // Asks plug-in index for an indicator's state: "true" (any case) turns it
  // on. Then, after every plug-in was asked that, the Ex form: a non-blank
  // answer becomes the state. Either may change the code; the built-in
  // codes then see it as it was left. "" for a code it does not serve.
  virtual std::string ReturnIndicator(int /*index*/, std::string& /*code*/) { return {}; }
  virtual std::string ReturnIndicatorEx(int /*index*/, std::string& /*code*/) { return {}; }
  // Tells plug-in index that slider code was moved to value (not clamped),
  // down being the side of the thumb the pointer lay on. Any of the three
  // may be changed; the screen goes on with them as they are left.
  virtual void SetSlider(int /*index*/, std::string& /*code*/, int32_t& /*value*/, bool& /*down*/) {}
};

}  // namespace dw
