/*
 * Looks a spec up in one process-wide map and opens a face on a miss. A spec that differs from the
 * stored font in underline, strikethrough, name spelling or charset gets its own Font through
 * WithSpec, which is not stored.
 */
#include "platform/text/FontCache.h"

#include <map>
#include <tuple>

#include "platform/system/AsciiCase.h"

namespace dw::platform {
namespace {

using FaceKey = std::tuple<std::string, double, bool, bool>;

std::map<FaceKey, std::shared_ptr<Font>>& Faces() {
  static std::map<FaceKey, std::shared_ptr<Font>> faces;
  return faces;
}

}  // namespace

std::shared_ptr<Font> FontCache::Get(const FontSpec& spec) {
  auto& faces = Faces();
  const FaceKey key{FoldedCopy(spec.name), spec.size, spec.bold, spec.italic};
  auto it = faces.find(key);
  if (it == faces.end()) {
    // Emptied before the insertion, so the new entry survives and the map never holds more than
    // 64; remembered failures count too.
    if (faces.size() >= kMostFaces) faces.clear();
    it = faces.emplace(key, Font::Open(spec)).first;
  }
  const std::shared_ptr<Font>& face = it->second;
  if (!face) return nullptr;
  if (face->Spec().underline == spec.underline && face->Spec().strikethrough == spec.strikethrough &&
      face->Spec().name == spec.name && face->Spec().charset == spec.charset)
    return face;
  return face->WithSpec(spec);
}

std::size_t FontCache::OpenFaces() { return Faces().size(); }

void FontCache::Clear() { Faces().clear(); }

}  // namespace dw::platform
