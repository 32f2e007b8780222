#pragma once
// The link a CAM object keeps to its product-data object, and the small URI
// parser that reads it back:
//   tarsk://SERVER/OpenReferenceWindow/?refId=REFERENCE&objId=OBJECT
// with both ids in decimal.

#include "kavri/pdm/Objects.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Kavri::Cam::Pdm {

// A parsed URI. Parsing never fails on the structure of the text: parts that
// are missing stay empty, and a component whose escapes are malformed is
// empty as a whole. Escapes that decode to bytes that are no UTF-8 raise
// std::range_error.
class Uri {
public:
    explicit Uri(std::wstring_view text);

    std::wstring GetScheme() const { return scheme_; }
    std::wstring GetPath() const { return path_; }
    const std::wstring& GetUserName() const { return userName_; }
    const std::optional<std::wstring>& GetPassword() const { return password_; }
    const std::wstring& GetHost() const { return host_; }
    uint16_t GetPort() const { return port_; }
    const std::wstring& GetQuery() const { return query_; }
    const std::wstring& GetFragment() const { return fragment_; }

    // The value of each named query parameter, in the order of the names: the
    // last pair with exactly that name wins; absent names give no value.
    template <class... Names>
    std::array<std::optional<std::wstring>, sizeof...(Names)> GetQueryParameters(Names&&... names) const {
        const std::array<std::wstring_view, sizeof...(Names)> wanted{std::wstring_view(names)...};
        std::array<std::optional<std::wstring>, sizeof...(Names)> values;
        FindQueryParameters(wanted.data(), values.data(), wanted.size());
        return values;
    }

private:
    void FindQueryParameters(const std::wstring_view* names, std::optional<std::wstring>* values, size_t count) const;

    std::wstring scheme_;
    std::wstring userName_;
    std::wstring host_;
    uint16_t port_ = 0;
    std::wstring path_;
    std::wstring query_;
    std::wstring fragment_;
    std::optional<std::wstring> password_;
};

// The link to the object `objectId` of the reference `referenceId` on the
// server (address as the connection reports it, host[:port]).
std::wstring GetUriFromObjectId(int referenceId, int objectId, std::wstring_view server);

// The link of a product-data object; empty when the object is null, has no
// reference, or its reference has no open connection.
std::wstring getPdmUri(const Kavri::Tarsk::Model::ReferenceObjectPtr& object);

// (reference id, object id) of a link; nothing when the text is no link
// (another scheme or path, an id missing or not a whole 32-bit decimal, a
// malformed escape). Escaped bytes that are no UTF-8 raise std::range_error.
std::optional<std::pair<int, int>> GetObjectIdFromUri(std::wstring_view text);

}  // namespace Kavri::Cam::Pdm
