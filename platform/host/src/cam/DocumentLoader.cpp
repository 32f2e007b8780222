#include "DocumentLoading.h"

namespace Kavri::Cam {

using namespace DocumentReading;
using KVM::SSE::Vector2d;
using KVM::SSE::Vector3d;

DocumentError::DocumentError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(PrintableText(file) + ": " + (pointer.empty() ? std::string() : PrintableText(pointer) + ": ") +
                         PrintableText(message)),
      file_(PrintableText(file)), pointer_(PrintableText(pointer)), message_(PrintableText(message)) {}

std::string LoadedDocument::IdOf(const void* object) const {
    const auto it = ids.find(object);
    return it == ids.end() ? std::string() : it->second;
}

UniqueIdentifier UidOfDocumentId(const std::string& id) {
    // Two FNV-1a hashes with different offsets fill the 16 bytes.
    auto fnv = [&id](uint64_t hash) {
        for (unsigned char c : id) {
            hash ^= c;
            hash *= 1099511628211ULL;
        }
        return hash;
    };
    const uint64_t a = fnv(14695981039346656037ULL);
    const uint64_t b = fnv(a ^ 0x9E3779B97F4A7C15ULL);
    UniqueIdentifier uid;
    for (int i = 0; i < 8; ++i) {
        uid.bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(a >> (8 * i));
        uid.bytes[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(b >> (8 * i));
    }
    return uid;
}

namespace DocumentLoading {

LoadedDocument Loader::Run() {
    const std::string text = ReadDocumentFile(file_, fileName_);
    if (const std::string kind = GeometryFileKind(text, file_); !kind.empty()) {
        const std::string name = PrintableText(file_.filename().string());
        if (kind == "IGES")
            FailFile("this is an IGES geometry file, not a job document; a job document (*.kcam.json) reads its solids "
                     "from STEP, BREP or STL files named under \"bodies\" (docs/document-format.md): write the solid as "
                     "STEP and name that file there");
        const std::string article = kind == "STL" ? "an " : "a ";
        FailFile("this is " + article + kind + " geometry file, not a job document; a job document (*.kcam.json) "
                 "beside it names it under \"bodies\", as { \"id\": \"part\", \"file\": \"" + name +
                 "\" }, for a part or stock to take (docs/document-format.md)");
    }
    // Ctrl-C ends the parse and the reading of the values at their next
    // tick; the loading's share done is that of the array elements read.
    auto stopWhenAsked = [this] {
        if (watch_.interrupted && watch_.interrupted()) FailFile("the reading of the document was interrupted");
    };
    auto report = [this](const char* phase, size_t done, size_t total) {
        if (watch_.progress) watch_.progress(fileName_, phase, static_cast<int>(std::min<size_t>(99, done * 100 / std::max<size_t>(total, 1))));
    };
    size_t elements = 0;
    const Json json = ParseDocumentText(
        text, fileName_,
        [&](size_t parsed) {
            stopWhenAsked();
            report("reading", parsed, text.size());
        },
        elements);
    VisitCounter visits;
    visits.tick = [&](size_t visited) {
        stopWhenAsked();
        report("loading", visited, elements);
    };
    const Place root(json, "", fileName_, &visits);
    root.ExpectObject({"format", "version", "units", "coordinateSystems", "bodies", "points", "workplanes", "paths",
                       "profiles", "threads", "threadedHoles", "materials", "part", "stock", "parts", "stocks",
                       "fixtures", "sharedGeometrySets", "safetyZones", "movementZones", "tools", "machinings",
                       "projects"});
    const Place format = root.Member("format");
    if (format.String() != kFormatName)
        format.Fail("this is no job document: \"format\" must be \"" + std::string(kFormatName) + "\"");
    const Place version = root.Member("version");
    if (version.Integer() < 1 || version.Integer() > kDocumentFormatVersion)
        version.Fail("this program reads versions 1 to " + std::to_string(kDocumentFormatVersion) +
                     " of the job format, not " + std::to_string(version.Integer()));

    result_.file = file_;
    result_.document = std::make_unique<CKvw32Doc>(file_.parent_path());
    doc_ = result_.document.get();
    ReadUnits(root);
    // What the model keeps only as read is written again as the file gave it.
    for (const char* kept : {"units", "coordinateSystems", "bodies", "points", "workplanes", "paths", "profiles",
                             "threads", "threadedHoles", "safetyZones", "movementZones"})
        if (auto p = root.OptionalMember(kept)) doc_->KeepSection(kept, p->Value().dump());
    auto section = [&root](std::string_view name, auto&& read) {
        if (auto p = root.OptionalMember(name)) read(*p);
    };
    section("coordinateSystems", [this](const Place& p) { ReadCoordinateSystems(p); });
    section("bodies", [this](const Place& p) { ReadBodies(p); });
    section("points", [this](const Place& p) { ReadPoints(p); });
    section("workplanes", [this](const Place& p) { ReadWorkplanes(p); });
    section("paths", [this](const Place& p) { ReadPaths(p); });
    section("profiles", [this](const Place& p) { ReadProfiles(p); });
    section("threads", [this](const Place& p) { ReadThreads(p, false); });
    section("threadedHoles", [this](const Place& p) { ReadThreads(p, true); });
    section("materials", [this](const Place& p) { ReadMaterials(p); });
    section("part", [this](const Place& p) { ReadPart(p); });
    section("parts", [this](const Place& p) { ReadList(p, &Loader::ReadPart); });
    section("stock", [this](const Place& p) { ReadStock(p); });
    section("stocks", [this](const Place& p) { ReadList(p, &Loader::ReadStock); });
    section("fixtures", [this](const Place& p) { ReadFixtures(p); });
    section("sharedGeometrySets", [this](const Place& p) { ReadSharedSets(p); });
    section("safetyZones", [this](const Place& p) { ReadSafetyZones(p); });
    section("movementZones", [this](const Place& p) { ReadMovementZones(p); });
    section("tools", [this](const Place& p) { ReadTools(p); });
    section("machinings", [this](const Place& p) { ReadMachinings(p); });
    section("projects", [this](const Place& p) { ReadProjects(p); });
    if (watch_.progress) watch_.progress(fileName_, "loading", 100);
    return std::move(result_);
}

void Loader::ReadUnits(const Place& root) {
    lengthUnit_ = KVUnits::Millimeter.GetUnit();
    angleUnit_ = KVUnits::Degree.GetUnit();
    if (auto units = root.OptionalMember("units")) {
        units->ExpectObject({"length", "angle"});
        auto read = [](const Place& p, kvtypes::UnitType type, std::vector<std::string> allowed) {
            const std::string id = p.String();
            const kvtypes::Unit* unit = kvtypes::Unit::Find(CString(id).str());
            if (!unit || unit->GetType() != type)
                p.Fail("\"" + id + "\" is no unit for this; use one of " + QuotedList(allowed));
            return unit;
        };
        if (auto p = units->OptionalMember("length"))
            lengthUnit_ = read(*p, kvtypes::UnitType::Length, {"mm", "cm", "m", "in"});
        if (auto p = units->OptionalMember("angle")) angleUnit_ = read(*p, kvtypes::UnitType::Angle, {"deg", "rad"});
    }
    lengthToMetre_ = kvtypes::Unit::Convert(1.0, lengthUnit_, KVUnits::Meter.GetUnit());
    angleToRadian_ = kvtypes::Unit::Convert(1.0, angleUnit_, KVUnits::Radian.GetUnit());
    doc_->SetLinearUnit(lengthUnit_);
    result_.angleUnit = angleUnit_;
}

void Loader::Register(const Place& idPlace, const std::string& id, Entry entry) {
    if (const auto it = entries_.find(id); it != entries_.end())
        idPlace.Fail("the id \"" + id + "\" is already used by a " + it->second.kind + "; ids must be unique");
    entries_[id] = std::move(entry);
    order_.push_back(id);
}

// The ids of one kind; "object" lists every model object.
std::vector<std::string> Loader::IdsOfKind(const std::string& kind) const {
    std::vector<std::string> ids;
    for (const auto& id : order_) {
        const Entry& entry = entries_.at(id);
        if (entry.kind == kind || (kind == "object" && entry.object)) ids.push_back(id);
    }
    return ids;
}

const Entry& Loader::Find(const Place& idPlace, const std::string& wantedKind) const {
    const std::string id = idPlace.String();
    const auto it = entries_.find(id);
    if (it == entries_.end())
        idPlace.Fail("no " + wantedKind + " has the id \"" + id + "\"; the document's " + PluralOf(wantedKind) + " are " +
                     QuotedList(IdsOfKind(wantedKind)));
    return it->second;
}

}  // namespace DocumentLoading

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options,
                            const DocumentReadWatch& watch) {
    return DocumentLoading::Loader(file, options, watch).Run();
}

LoadedDocument LoadDocument(const std::filesystem::path& file, const DocumentLoadOptions& options) {
    return LoadDocument(file, options, DocumentReadWatch{});
}

}  // namespace Kavri::Cam
