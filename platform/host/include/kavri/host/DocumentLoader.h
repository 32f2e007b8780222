#pragma once
// Loads a job document (*.kcam.json, docs/document-format.md) into a host
// document: coordinate systems, bodies, sketch objects, part, stock,
// fixtures, zones, tools and machinings with their parameter values.

#include "kavri/host/Document.h"
#include "kavri/host/Strategy.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kavri::Cam {

// The version of the format this program writes; it reads this one and
// every earlier one.
inline constexpr int kDocumentFormatVersion = 2;
// The largest document file read, in bytes (64 MiB).
inline constexpr std::uintmax_t kMaxDocumentBytes = 64u * 1024u * 1024u;
// The deepest nesting of arrays and objects in a document.
inline constexpr int kMaxDocumentNesting = 256;

// A document that cannot be loaded: the file, the place in it (a JSON
// pointer, empty for the whole file) and what is wrong. Control characters
// of the three are escaped, so the message always prints as one line.
class DocumentError : public std::runtime_error {
public:
    DocumentError(std::string file, std::string pointer, std::string message);
    const std::string& GetFile() const { return file_; }
    const std::string& GetPointer() const { return pointer_; }
    const std::string& GetMessage() const { return message_; }

private:
    std::string file_;
    std::string pointer_;
    std::string message_;
};

// A strategy the program knows: its identifier, its name and the type of
// its parameter set; `create` (optional) makes the strategy object.
struct StrategyEntry {
    UniqueIdentifier uid;
    CString name;
    std::shared_ptr<const ParametersType> parametersType;
    std::function<std::unique_ptr<IStrategy>()> create;
};

class IStrategyCatalog {
public:
    virtual ~IStrategyCatalog() = default;
    // The strategy with this name or identifier text, or null.
    virtual const StrategyEntry* Find(const CString& nameOrId) const = 0;
    virtual std::vector<CString> GetNames() const = 0;
};

struct DocumentLoadOptions {
    // Null: strategies are kept as written and parameter values are stored
    // by name with the kinds the document gives them.
    const IStrategyCatalog* strategies = nullptr;
};

// What a loaded document says beyond the model itself.
struct LoadedDocument {
    std::unique_ptr<CKvw32Doc> document;
    std::filesystem::path file;
    const kvtypes::Unit* angleUnit = nullptr;
    // The document id of every object, tool and machining.
    std::map<const void*, std::string> ids;
    // The strategy of each machining as the document names it.
    std::map<const Machining*, std::string> strategyNames;
    // The strategy's own name, for machinings whose strategy the program knows.
    std::map<const Machining*, std::string> knownStrategyNames;
    // The stored parameter paths of each machining, in document order.
    std::map<const Machining*, std::vector<std::string>> parameterPaths;

    std::string IdOf(const void* object) const;
};

// Throws DocumentError for every problem of the file or its contents.
LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options = {});

// The model identifier of a document id (stable: the same id gives the same
// identifier on every load).
UniqueIdentifier UidOfDocumentId(const std::string& id);

}  // namespace Kavri::Cam
