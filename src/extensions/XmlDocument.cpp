/*
 * Wraps one pugixml tree, held in doc_, and reads or changes it through XPath queries. OpenXML
 * replaces the tree; nearly every other member runs its query through Select and then works on the
 * first match, or on the match at a given index. Some members answer a missing match with "" or do
 * nothing, while others throw XmlError, so callers depend on which kind they use. Changes stay in
 * memory until Save writes them out.
 */
#include "extensions/XmlDocument.h"

#include <pugixml.hpp>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "platform/system/AtomicFile.h"
#include "platform/system/RegularFile.h"
#include "shell/Paths.h"

namespace dw {
namespace {

// 4 * 1,048,576 = 4,194,304 bytes. It limits files only; XML passed in as a string is not measured
// against it.
constexpr size_t kMaxFileBytes = size_t{4} << 20;
// The default options drop the XML declaration, which XMLDocumentInfo reads, so it is asked for
// here. They also drop text that is only white space, so the indentation between elements does not
// shift the positions ChildAt counts.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration;

// A path is compiled afresh on every call; one that does not compile selects
// nothing (nullopt).
std::optional<pugi::xpath_node_set> Select(const pugi::xml_node& context, const std::string& query) {
  // Without a document or root element the answer is nullopt, not an empty set; NodeCount turns
  // that difference into -1 against 0.
  if (!context) return std::nullopt;
  try {
    pugi::xpath_query compiled(query.c_str());
    if (!compiled) return std::nullopt;
    // Throws xpath_exception when the query yields something other than nodes, such as count(/a),
    // so that also ends as nullopt.
    return compiled.evaluate_node_set(context);
  } catch (const pugi::xpath_exception&) {
    return std::nullopt;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

bool IsText(const pugi::xml_node& n) {
  return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// Child positions count element and text children in document order.
pugi::xml_node ChildAt(const pugi::xml_node& parent, int index) {
  if (index < 0) return {};
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element && !IsText(c)) continue;
    // Counts down only on children that qualify: for index 1 in <day><hi/><low/></day>, hi lowers
    // it to 0 and low is returned. Running out of children gives the empty node, which callers
    // test for.
    if (index-- == 0) return c;
  }
  return {};
}

// All text below a node, in document order; walked without recursion, as a
// document may nest deeply.
std::string TextContent(const pugi::xml_node& node) {
  // A text node has no children, so the walk below would find nothing in it.
  if (IsText(node)) return node.value();
  std::string text;
  std::vector<pugi::xml_node> stack;
  // Pushed last to first so that the first child is on top of the stack. For <p>a<b>c</b>d</p> the
  // stack pops a, then b, which pushes c, then d, giving "acd".
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (IsText(n)) {
      text += n.value();
    } else if (n.type() == pugi::node_element) {
      for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
  }
  return text;
}

std::string TextOf(const pugi::xpath_node& match) {
  // An attribute match has an empty node(), so it must be tested first.
  if (match.attribute()) return match.attribute().value();
  return TextContent(match.node());
}

std::string Markup(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Whether name can be an element or attribute name: no blank, markup
// character or quote, and not starting with a digit, "-" or ".".
bool IsXmlName(const std::string& name) {
  if (name.empty()) return false;
  // std::isdigit is undefined for negative values, which a plain char above 127 can be.
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (std::isdigit(first) || first == '-' || first == '.') return false;
  // The first test covers blanks and control characters. Bytes above 127 pass, so names with UTF-8
  // letters are accepted.
  for (unsigned char c : name)
    if (c <= ' ' || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' || c == '/' || c == '=' ||
        c == '!' || c == '?')
      return false;
  return true;
}

// Members that read "from the root element" need one (an empty document has
// none: their failure answer); those that read "from the document" start at
// the document node.
pugi::xml_node Root(const std::unique_ptr<pugi::xml_document>& doc) {
  return doc ? doc->document_element() : pugi::xml_node();
}
pugi::xml_node Document(const std::unique_ptr<pugi::xml_document>& doc) {
  // The cast copies only a handle to the document node; the tree itself stays owned by doc.
  return doc ? static_cast<pugi::xml_node>(*doc) : pugi::xml_node();
}

}  // namespace

std::string XmlValueText(const XmlValue& value) {
  struct {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(double d) const {
      // Whole numbers print without a fraction or exponent: 3.0 gives "3", while 2.5 falls through
      // to "%.15g". The finite test and the 1e15 limit also keep the cast within int64_t, as
      // converting a value outside it is undefined.
      if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
  } visit;
  return std::visit(visit, value);
}

// Defined here, where pugi::xml_document is a complete type, because the unique_ptr in doc_ needs
// that to delete it.
XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;

bool XmlDocument::OpenXML(const std::string& strSource, int32_t oType) {
  // The previous document is gone from here on, even when the open fails.
  doc_ = std::make_unique<pugi::xml_document>();
  // With type 1 strSource is the XML text itself; with type 0, below, it is a file path.
  if (oType == 1) return static_cast<bool>(doc_->load_buffer(strSource.data(), strSource.size(), kParseOptions));
  if (oType != 0) return false;
  // When the path cannot be resolved, the slash-converted original is tried as it stands.
  const std::string path = paths::Resolve(paths::ToSlashes(strSource)).value_or(paths::ToSlashes(strSource));
  const platform::RegularFileRead file = platform::ReadRegularFile(path, kMaxFileBytes);
  if (file.outcome != platform::RegularFileRead::Outcome::Read) return false;
  if (doc_->load_buffer(file.bytes.data(), file.bytes.size(), kParseOptions)) return true;
  // A failed parse can leave the part read before the error in the tree; a fresh document makes
  // later queries find nothing instead.
  doc_ = std::make_unique<pugi::xml_document>();
  return false;
}

std::string XmlDocument::XMLDocumentInfo(int32_t diDesiredInfo) const {
  static const char* const kNames[] = {"version", "encoding", "standalone"};
  if (diDesiredInfo < 0 || diDesiredInfo > 2) throw XmlError("no such document information");
  if (!doc_) throw XmlError("no document");
  // The declaration counts only as the very first node. In an empty document this is the null
  // node, whose type also fails the test.
  const pugi::xml_node first = doc_->first_child();
  if (first.type() != pugi::node_declaration) throw XmlError("the document has no XML declaration");
  const pugi::xml_attribute a = first.attribute(kNames[diDesiredInfo]);
  if (!a) throw XmlError(std::string("the declaration has no ") + kNames[diDesiredInfo]);
  return a.value();
}


std::string XmlDocument::ReadNode(const std::string& StrQuery) const {
  // A relative query starts at the root element, while one beginning with "/" starts at the
  // document node all the same.
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) return "";
  return TextOf(set->first());
}

std::string XmlDocument::ReadNodeItem(int16_t Index, const std::string& StrQuery) const {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) return "";
  // Index picks a child of the first match, not one of several matches: index 0 on an element
  // holding only text gives that text.
  const pugi::xml_node child = ChildAt(set->first().node(), Index);
  return child ? TextContent(child) : "";
}

std::string XmlDocument::ReadNodeItemList(int16_t Index, int16_t NodeIndex, const std::string& StrQuery) const {
  const auto set = Select(Document(doc_), StrQuery);
  // Index counts matches over the whole document: with two parts in each day, index 2 of
  // /weather/dayf/day/part is the first part of the second day. NodeIndex then picks a child
  // inside that match.
  if (!set || Index < 0 || static_cast<size_t>(Index) >= set->size()) return "";
  const pugi::xml_node child = ChildAt((*set)[Index].node(), NodeIndex);
  return child ? TextContent(child) : "";
}

std::string XmlDocument::ReadNodeXML(const std::string& StrQuery) const {
  const auto set = Select(Root(doc_), StrQuery);
  // Unlike ReadNode, a query without a match throws here, so the caller can tell it from empty
  // content.
  if (!set || set->empty()) throw XmlError("no node matches " + StrQuery);
  const pugi::xpath_node first = set->first();
  if (first.attribute()) return std::string(first.attribute().name()) + "=\"" + first.attribute().value() + "\"";
  return Markup(first.node());
}

std::string XmlDocument::ReadNodeXMLItem(int16_t Index, const std::string& StrQuery) const {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) throw XmlError("no node matches " + StrQuery);
  const pugi::xml_node child = ChildAt(set->first().node(), Index);
  if (!child) throw XmlError("no child " + std::to_string(Index) + " of " + StrQuery);
  return Markup(child);
}

std::string XmlDocument::XML() const {
  if (!doc_) throw XmlError("no document");
  std::ostringstream out;
  // The flag only stops pugixml from adding a default declaration; one that came with the source
  // is a node of the tree and is still written.
  doc_->save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return out.str();
}

void XmlDocument::WriteNode(const std::string& StrQuery, const XmlValue& Value) {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) return;
  const pugi::xpath_node first = set->first();
  if (first.attribute()) {
    first.attribute().set_value(XmlValueText(Value).c_str());
    return;
  }
  pugi::xml_node node = first.node();
  // Only elements are rewritten. All their children go, nested elements included, before the new
  // text is added, so writing to a container discards its subtree.
  if (node.type() != pugi::node_element) return;
  while (node.first_child()) node.remove_child(node.first_child());
  const std::string text = XmlValueText(Value);
  // An empty value adds no text node, leaving the element without children.
  if (!text.empty()) node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

std::string XmlDocument::ReadAttribute(const std::string& StrQuery, const std::string& StrName) const {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) return "";
  // A missing attribute yields pugixml's null attribute, whose value is "", so it reads the same
  // as an empty one.
  return set->first().node().attribute(StrName.c_str()).value();
}

std::string XmlDocument::ReadAttributeItemList(int16_t Index, const std::string& StrQuery, int16_t AttribIndex) const {
  const auto set = Select(Document(doc_), StrQuery);
  if (!set || Index < 0 || static_cast<size_t>(Index) >= set->size() || AttribIndex < 0) return "";
  // Attributes count from 0 in document order, so 1 is the second one written in the tag.
  int n = AttribIndex;
  for (pugi::xml_attribute a = (*set)[Index].node().first_attribute(); a; a = a.next_attribute())
    if (n-- == 0) return a.value();
  return "";
}

void XmlDocument::WriteAttribute(const std::string& StrQuery, const std::string& StrName, const XmlValue& Value) {
  const auto set = Select(Root(doc_), StrQuery);
  // A name that cannot be an attribute name is ignored without an error, just like a query without
  // a match.
  if (!set || set->empty() || !IsXmlName(StrName)) return;
  pugi::xml_node node = set->first().node();
  if (node.type() != pugi::node_element) return;
  pugi::xml_attribute a = node.attribute(StrName.c_str());
  if (!a) a = node.append_attribute(StrName.c_str());
  a.set_value(XmlValueText(Value).c_str());
}

int32_t XmlDocument::NodeCount(const std::string& StrQuery) const {
  const auto set = Select(Root(doc_), StrQuery);
  // -1 means the query could not be run: it does not compile, selects no node set, or there is no
  // root element. A valid query without matches gives 0.
  if (!set) return -1;
  return static_cast<int32_t>(std::min<size_t>(set->size(), INT32_MAX));
}

void XmlDocument::Save(const std::string& strFileName) const {
  // Built before the file is touched, so a missing document throws without changing what is on
  // disk.
  const std::string xml = XML();
  std::string why;
  if (!platform::WriteFileAtomic(paths::ToSlashes(strFileName), xml, &why))
    throw XmlError("cannot save " + strFileName + ": " + why);
}

void XmlDocument::DeleteNode(const std::string& StrQuery) {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) return;
  const pugi::xpath_node first = set->first();
  if (first.attribute()) {
    // For an attribute match, parent() is the element that owns it.
    first.parent().remove_attribute(first.attribute());
    return;
  }
  pugi::xml_node node = first.node();
  // The document node, matched by "/", has no parent and is left alone. The root element can be
  // removed; queries then have no starting point and NodeCount answers -1.
  if (node.parent()) node.parent().remove_child(node);
}

void XmlDocument::MakeNode(const std::string& StrQuery, const std::string& StrName, const std::optional<XmlValue>& Value,
                     const std::string& strAttributeName1, const std::optional<XmlValue>& AttributeValue1,
                     const std::string& strAttributeName2, const std::optional<XmlValue>& AttributeValue2) {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) throw XmlError("no node matches " + StrQuery);
  pugi::xml_node parent = set->first().node();
  if (parent.type() != pugi::node_element) throw XmlError(StrQuery + " is not an element");
  if (!IsXmlName(StrName)) throw XmlError("not an element name: " + StrName);
  // Appended as the last child, and only after every check that throws, so a refused call leaves
  // the tree unchanged.
  pugi::xml_node element = parent.append_child(StrName.c_str());
  if (Value) {
    const std::string text = XmlValueText(*Value);
    if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  // A failure while setting an attribute leaves the new element as it is.
  const auto setAttribute = [&](const std::string& name, const std::optional<XmlValue>& value) {
    // An attribute already present is kept, so when both names are equal the first value wins. An
    // unusable name is skipped without an error.
    if (name.empty() || !IsXmlName(name) || element.attribute(name.c_str())) return;
    // The temporary string lives until the end of this statement, long enough for set_value to
    // copy it. No value gives an empty attribute.
    element.append_attribute(name.c_str()).set_value(value ? XmlValueText(*value).c_str() : "");
  };
  setAttribute(strAttributeName1, AttributeValue1);
  setAttribute(strAttributeName2, AttributeValue2);
}

void XmlDocument::DeleteAttribute(const std::string& StrQuery, const std::string& strAttributeName) {
  const auto set = Select(Root(doc_), StrQuery);
  if (!set || set->empty()) throw XmlError("no node matches " + StrQuery);
  pugi::xml_node node = set->first().node();
  if (node.type() != pugi::node_element) throw XmlError(StrQuery + " is not an element");
  // An element without that attribute is no error: the result is ignored and nothing changes.
  node.remove_attribute(strAttributeName.c_str());
}

}  // namespace dw
