#pragma once
// The label code families: whole codes, found through one map from the
// lower-cased code to its family, and the prefix families, tested one after
// the other in their fixed order. A family that is registered without a
// value (its work is not built yet) contributes nothing.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dw {

// One part of a label code as a family sees it: as written (after the
// plug-ins), lower-cased, and the part's format with its quotes.
struct LabelPart {
  const std::string& code;
  const std::string& lower;
  const std::string& format;
};

using LabelValue = std::function<std::string(const LabelPart& part)>;
using LabelPrefixTest = std::function<bool(std::string_view lower)>;

// The whole-code rows in the order a code is looked for in them: a code
// named by two rows belongs to the earlier one.
enum class LabelRow : int {
  ActiveSource = 1,
  Phone,
  Place,
  Clock,
  Track,
  Sensors,
  Tuner,
  Tags,
  Radio,
  Lists,
  Pictures,
  Navigation,
  Satellite,
  Program,
  Weather,
  Mixer,
  HdRadio,
  CustomList,
};

// The prefix families, tested in this order for every part, whether or not
// a whole code matched.
enum class LabelPrefix : int {
  CustomItem = 1,
  CustomDesc,
  TrackPath,
  Volume,
  Slider,
  SensorPrograms,
  SatelliteInfo,
  PluginManager,
};

class LabelFamilies {
 public:
  static constexpr int kPrefixCount = 8;

  // Registers a whole code (lower case) in a row. A code some row already
  // holds stays with the earlier row of the two.
  void Add(LabelRow row, const std::string& code, LabelValue value = {});
  // Fills a prefix slot; a slot without a test is passed over.
  void SetPrefix(LabelPrefix slot, LabelPrefixTest test, LabelValue value);

  // The value of the whole code lower, or nullptr when no row names it or
  // its row has nothing to show yet.
  const LabelValue* Find(const std::string& lower) const;
  // The row that names lower, 0 for none.
  int RowOf(const std::string& lower) const;

  struct PrefixFamily {
    LabelPrefixTest test;
    LabelValue value;
  };
  const std::array<PrefixFamily, kPrefixCount>& Prefixes() const { return prefixes_; }

 private:
  struct WholeCode {
    LabelRow row;
    LabelValue value;
  };
  std::unordered_map<std::string, WholeCode> whole_;
  std::array<PrefixFamily, kPrefixCount> prefixes_;
};

// The table with every family of the system registered in its place.
LabelFamilies BuiltInLabelFamilies();

}  // namespace dw
