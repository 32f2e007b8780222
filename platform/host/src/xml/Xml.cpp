#include "kavri/host/Xml.h"

#include <charconv>
#include <cwchar>
#include <sstream>

#include <pugixml.hpp>

#include "kavri/win/PrintableText.h"
#include "kavri/win/Utf16.h"

namespace kvaux::xml {

namespace {

std::string Narrow(std::wstring_view text) { return Kavri::Win::ToUtf8(text); }
std::wstring Widen(const char* text) { return Kavri::Win::FromUtf8(text ? text : ""); }

pugi::xml_node Wrap(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

bool Carried(std::wstring_view text) {
    return !FirstUncarried(text);
}

// The written text with every character that would act on a terminal or hide
// itself (carriage return, DEL, C1 controls, zero-width and bidirectional
// marks) as a character reference: the value a reader gets stays the same,
// and a carriage return is not turned into a line feed by the reader. The
// writer's own line breaks and tabs stay; those of values it already writes
// as references where a reader would change them.
std::wstring Referenced(const std::string& written) {
    const std::wstring text = Kavri::Win::FromUtf8(written);
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const auto code = static_cast<char32_t>(c);
        if (code == U'\n' || code == U'\t' || !Kavri::Win::IsEscapedCharacter(code)) {
            out += c;
            continue;
        }
        wchar_t reference[16];
        std::swprintf(reference, 16, L"&#x%X;", static_cast<unsigned>(code));
        out += reference;
    }
    return out;
}

}  // namespace

std::wstring Node::GetName() const { return Widen(Wrap(node_).name()); }

Node Node::GetChild(std::wstring_view name) const {
    if (!node_) return {};
    return Node(Wrap(node_).child(Narrow(name).c_str()).internal_object());
}

std::vector<Node> Node::GetChildren(std::wstring_view name) const {
    std::vector<Node> result;
    if (!node_) return result;
    const std::string wanted = Narrow(name);
    for (pugi::xml_node child : Wrap(node_).children()) {
        if (child.type() != pugi::node_element) continue;
        if (!wanted.empty() && wanted != child.name()) continue;
        result.emplace_back(child.internal_object());
    }
    return result;
}

std::optional<std::wstring> Node::GetAttribute(std::wstring_view name) const {
    if (!node_) return std::nullopt;
    pugi::xml_attribute attribute = Wrap(node_).attribute(Narrow(name).c_str());
    if (!attribute) return std::nullopt;
    return Widen(attribute.value());
}

std::wstring Node::GetText() const { return node_ ? Widen(Wrap(node_).text().get()) : std::wstring(); }

Node Node::AddChild(std::wstring_view name) {
    if (!node_ || name.empty()) return {};
    return Node(Wrap(node_).append_child(Narrow(name).c_str()).internal_object());
}

bool Node::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (!node_ || name.empty()) return false;
    pugi::xml_node node = Wrap(node_);
    const std::string key = Narrow(name);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!Carried(value)) return false;
    if (!attribute) attribute = node.append_attribute(key.c_str());
    return attribute && attribute.set_value(Narrow(value).c_str());
}

bool Node::SetText(std::wstring_view text) {
    return node_ && Carried(text) && Wrap(node_).text().set(Narrow(text).c_str());
}

Node Node::CloneTree(const Node& source) {
    if (!node_ || !source.node_) return {};
    return Node(Wrap(node_).append_copy(Wrap(source.node_)).internal_object());
}

std::optional<std::wstring> Node::GetXml() const {
    if (!node_) return std::nullopt;
    std::ostringstream out;
    Wrap(node_).print(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return Referenced(out.str());
}

Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;

bool Document::LoadXml(std::wstring_view text) {
    const std::string bytes = Narrow(text);
    pugi::xml_parse_result parsed = doc_->load_buffer(bytes.data(), bytes.size(), pugi::parse_default,
                                                      pugi::encoding_utf8);
    if (!parsed) {
        doc_->reset();
        return false;
    }
    return true;
}

Node Document::GetRoot() const { return Node(doc_->document_element().internal_object()); }

Node Document::AddRoot(std::wstring_view name) {
    if (Node root = GetRoot()) return root;
    if (name.empty()) return {};
    return Node(doc_->append_child(Narrow(name).c_str()).internal_object());
}

std::wstring Document::GetXml() const {
    std::ostringstream out;
    doc_->save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return Referenced(out.str());
}

bool IsXmlCharacter(char32_t code) {
    if (code < 0x20) return code == U'\t' || code == U'\n' || code == U'\r';
    return (code < 0xD800 || (code > 0xDFFF && code < 0xFFFE)) || (code >= 0x10000 && code <= 0x10FFFF);
}

std::optional<size_t> FirstUncarried(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsXmlCharacter(static_cast<char32_t>(text[i]))) return i;
    return std::nullopt;
}

std::wstring FormatFixed(double value) {
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    if (error != std::errc()) return {};
    return std::wstring(buffer, end);
}

}  // namespace kvaux::xml
