#pragma once
// One XML document in memory, asked about by path: the text of the first node
// a path selects, how many nodes it selects, the text of a child or an
// attribute of the n-th one; and a few edits, saved on request. Each read with
// a fixed failure answer ("" or -1) gives it for every failure inside, so a
// caller can read many values from a document that may lack some; the other
// members throw XmlError, which the caller's step guard skips.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace pugi {
class xml_document;
}

namespace dw {

class XmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value written into the document: a text as it is, numbers and truth
// values in their ordinary display form ("12", "0.5", "True").
using XmlValue = std::variant<std::string, int64_t, double, bool>;
std::string XmlValueText(const XmlValue& value);

class XmlDocument {
 public:
  XmlDocument();
  ~XmlDocument();
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // The version (0), encoding (1) or standalone (2) of the document's XML
  // declaration.
  std::string XMLDocumentInfo(int32_t diDesiredInfo) const;
  // Always starts a new, empty document. oType 0: strSource names a file (at
  // most 4 MiB; web addresses are fetched by the download functions, not
  // here); 1: strSource is the XML text. False when nothing was loaded.
  bool OpenXML(const std::string& strSource, int32_t oType);

  std::string ReadNode(const std::string& StrQuery) const;
  std::string ReadNodeItem(int16_t Index, const std::string& StrQuery) const;
  std::string ReadNodeItemList(int16_t Index, int16_t NodeIndex, const std::string& StrQuery) const;
  std::string ReadNodeXML(const std::string& StrQuery) const;
  std::string ReadNodeXMLItem(int16_t Index, const std::string& StrQuery) const;
  std::string XML() const;
  void WriteNode(const std::string& StrQuery, const XmlValue& Value);
  std::string ReadAttribute(const std::string& StrQuery, const std::string& StrName) const;
  std::string ReadAttributeItemList(int16_t Index, const std::string& StrQuery, int16_t AttribIndex) const;
  void WriteAttribute(const std::string& StrQuery, const std::string& StrName, const XmlValue& Value);
  int32_t NodeCount(const std::string& StrQuery) const;
  void Save(const std::string& strFileName) const;
  void DeleteNode(const std::string& StrQuery);
  void MakeNode(const std::string& StrQuery, const std::string& StrName,
                const std::optional<XmlValue>& Value = std::nullopt, const std::string& strAttributeName1 = "",
                const std::optional<XmlValue>& AttributeValue1 = std::nullopt,
                const std::string& strAttributeName2 = "",
                const std::optional<XmlValue>& AttributeValue2 = std::nullopt);
  void DeleteAttribute(const std::string& StrQuery, const std::string& strAttributeName);

 private:
  // Empty until the first OpenXML.
  std::unique_ptr<pugi::xml_document> doc_;
};

}  // namespace dw
