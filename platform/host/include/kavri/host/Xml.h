#pragma once
// The host's XML text library: a document of elements, attributes and text.
// Texts are wide at this interface and UTF-8 inside; escaping and encoding
// are the library's. Numbers are written in the C locale whatever the user's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
class xml_document;
}  // namespace pugi

namespace kvaux::xml {

// A handle on one element of a document; a null handle answers every query
// with nothing and ignores every change. Valid while its document lives.
class Node {
public:
    Node() = default;
    explicit Node(pugi::xml_node_struct* node) : node_(node) {}

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    std::wstring GetName() const;
    // The first child element with that name (exact case); null when none.
    Node GetChild(std::wstring_view name) const;
    // Child elements in document order; all of them when name is empty.
    std::vector<Node> GetChildren(std::wstring_view name = {}) const;
    std::optional<std::wstring> GetAttribute(std::wstring_view name) const;
    // The element's text content (its first text child); empty when none.
    std::wstring GetText() const;

    // Appends a child element; null when this handle is null.
    Node AddChild(std::wstring_view name);
    // Appends an attribute, or sets it when the element already has it.
    // Both refuse (false, nothing changed) a value XML cannot carry
    // (FirstUncarried); every other value is written so that a reader gets it
    // back exactly.
    bool SetAttribute(std::wstring_view name, std::wstring_view value);
    bool SetText(std::wstring_view text);
    // Appends a copy of the whole subtree of source (which may belong to
    // another document) as the last child; the copy, null on failure.
    Node CloneTree(const Node& source);

    // The element and its subtree as text; nothing for a null handle.
    std::optional<std::wstring> GetXml() const;

    pugi::xml_node_struct* Raw() const { return node_; }

private:
    pugi::xml_node_struct* node_ = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Replaces the content by the parsed text; false (document left empty)
    // when the text is not well-formed XML.
    bool LoadXml(std::wstring_view text);
    // The document element; null when there is none.
    Node GetRoot() const;
    // Makes the document element when there is none; the existing one otherwise.
    Node AddRoot(std::wstring_view name);
    // The whole document, declaration included.
    std::wstring GetXml() const;

private:
    std::unique_ptr<pugi::xml_document> doc_;
};

// Whether an XML 1.0 document can hold the character: all but the controls
// below U+0020 other than tab, line feed and carriage return, the
// surrogates, U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t code);
// The index of the text's first character XML cannot hold; none when it
// holds them all.
std::optional<size_t> FirstUncarried(std::wstring_view text);

// "%f" in the C locale: fixed notation, six digits after the point.
std::wstring FormatFixed(double value);

}  // namespace kvaux::xml
