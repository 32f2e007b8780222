#include "kavri/host/DocumentWriter.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CommonGeometries.h"
#include "kavri/host/Materials.h"
#include "kavri/host/ToolLogics.h"

#include "DocumentReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>

namespace Kavri::Cam {
namespace {

using OJson = nlohmann::ordered_json;

// The sections written as the file gave them, in the format's order.
constexpr const char* kKeptBefore[] = {"coordinateSystems", "bodies", "points", "workplanes", "paths", "profiles",
                                       "threads", "threadedHoles"};
constexpr const char* kKeptAfter[] = {"safetyZones", "movementZones"};

// A number as written: 12 significant digits, so that a length converted to
// metres and back reads the same when written again.
double Rounded(double v) {
    if (!std::isfinite(v) || v == 0.0) return v;
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return std::strtod(text, nullptr);
}

class Writer {
public:
    explicit Writer(const CKvw32Doc& document) : doc_(document) {
        unit_ = doc_.GetLinearUnit() ? doc_.GetLinearUnit() : KVUnits::Millimeter.GetUnit();
        lengthToMetre_ = kvtypes::Unit::Convert(1.0, unit_, KVUnits::Meter.GetUnit());
        for (const auto& o : doc_.GetObjects()) Claim(o.get());
        for (const auto& t : doc_.GetTools()) Claim(t.get());
        for (const auto& m : doc_.GetMachinings()) Claim(m.get());
    }

    std::string Run();

private:
    void Claim(const void* object) {
        if (std::string id = doc_.GetDocumentId(object); !id.empty()) used_.insert(id);
    }
    // The object's document id; a new one for objects made since loading.
    std::string IdOf(const void* object, const char* prefix);
    OJson Length(double metres) const { return Rounded(metres / lengthToMetre_); }
    OJson Length(const kvaux::RealParameter& p) const { return Length(p.GetValueAs(KVUnits::Meter.GetUnit())); }
    static OJson Attributes(const CKVObject* object);
    // The object's attributes and description, in place of those the entry has.
    static void PutAttributes(OJson& entry, const CKVObject* object);
    OJson Value(const BaseValue& value);
    OJson StoredValues(const Parameters& set);
    OJson Reference(const ModelReference& reference);
    OJson ObjectRef(const SelectableObject* object, const char* prefix);
    OJson Kept(const std::string& section);
    OJson Materials();
    OJson Allowance(const PartAllowanceData& data) const;
    OJson Bodies(const ReferencingObject& object);
    OJson MaterialOf(const Material3DBase* material) const;
    OJson Parts();
    OJson Stocks();
    OJson Fixtures();
    OJson SharedSets();
    OJson SourceSets(const IGeometrySetOwner& owner);
    OJson Tools();
    OJson AdditionalPart(const ToolAdditionalProp& part) const;
    OJson Machinings();
    OJson Group(MachiningGroup& group, int depth);
    OJson Projects();

    const CKvw32Doc& doc_;
    const kvtypes::Unit* unit_;
    double lengthToMetre_;
    std::map<const void*, std::string> ids_;
    std::set<std::string> used_;
};

std::string Writer::IdOf(const void* object, const char* prefix) {
    if (!object) return {};
    if (const auto it = ids_.find(object); it != ids_.end()) return it->second;
    std::string id = doc_.GetDocumentId(object);
    for (size_t n = 1; id.empty(); ++n) {
        const std::string candidate = std::string(prefix) + "-" + std::to_string(n);
        if (!used_.contains(candidate)) id = candidate;
    }
    used_.insert(id);
    ids_[object] = id;
    return id;
}

OJson Writer::Attributes(const CKVObject* object) {
    OJson out = OJson::object();
    if (!object) return out;
    for (const auto& [name, text] : object->GetTextAttributes().All()) out[CString(name).ToUtf8()] = CString(text).ToUtf8();
    return out;
}

void Writer::PutAttributes(OJson& entry, const CKVObject* object) {
    entry.erase("attributes");
    entry.erase("description");
    if (!object) return;
    if (!object->GetDescription(true).IsEmpty()) entry["description"] = object->GetDescription(true).ToUtf8();
    if (!object->GetTextAttributes().Empty()) entry["attributes"] = Attributes(object);
}

OJson Writer::Kept(const std::string& section) {
    const auto& kept = doc_.GetKeptSections();
    const auto it = kept.find(section);
    if (it == kept.end()) return nullptr;
    OJson list = OJson::parse(it->second);
    if (!list.is_array()) return list;
    // The texts of the objects are the model's, not the file's.
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
        const std::string id = entry["id"].get<std::string>();
        const CKVObject* object = doc_.FindObject(UidOfDocumentId(id));
        if (object && doc_.GetDocumentId(object) == id) {
            PutAttributes(entry, object);
            ids_[object] = id;
        }
    }
    return list;
}

OJson Writer::Reference(const ModelReference& reference) {
    if (reference.IsEmpty()) return nullptr;
    CKVObject* object = doc_.FindObject(reference.object);
    if (!object) return nullptr;
    const std::string id = IdOf(object, "object");
    if (reference.elementKind == ModelElementKind::Object) return OJson{{"object", id}};
    static const char* const kKinds[] = {"", "vertex", "edge", "loop", "face"};
    if (reference.elementKind < ModelElementKind::Vertex || reference.elementKind > ModelElementKind::Face) return nullptr;
    return OJson{{"body", id}, {kKinds[reference.elementKind], reference.elementIndex}};
}

OJson Writer::ObjectRef(const SelectableObject* object, const char* prefix) {
    if (!object) return nullptr;
    return IdOf(object, prefix);
}

OJson Writer::Value(const BaseValue& value) {
    switch (value.GetKind()) {
    case ValueKind::Double: {
        const DoubleValue& d = *value.AsDouble();
        if (!d.HasUnit()) return Rounded(d.GetValue());
        return OJson{{"value", Rounded(d.GetValue())}, {"unit", CString(d.GetUnit()->GetId()).ToUtf8()}};
    }
    case ValueKind::Int: return value.AsInt()->GetValue();
    case ValueKind::Bool: return value.AsBool()->GetValue();
    case ValueKind::String: return value.AsString()->GetValue().ToUtf8();
    case ValueKind::ModelRef: return Reference(value.AsModelRef()->GetReference());
    case ValueKind::Aggregate: return StoredValues(value.AsAggregate()->GetValue());
    case ValueKind::Collection: {
        OJson list = OJson::array();
        const CollectionValue& items = *value.AsCollection();
        for (int i = 0; i < items.GetCount(); ++i)
            list.push_back(items.GetAt(i) ? Value(*items.GetAt(i)) : OJson(nullptr));
        return list;
    }
    }
    return nullptr;
}

OJson Writer::StoredValues(const Parameters& set) {
    OJson out = OJson::object();
    for (const auto& entry : set.GetEntries()) {
        if (!entry.value || !entry.descriptor) continue;
        // A number taken from source is worked out again when the document is
        // read; written, it would be read back as the user's own. One whose
        // default is the user's (an allowance the form's lock left to the
        // part) is written as left to the model.
        const auto* calculated = dynamic_cast<const CalculatedValue*>(entry.value.get());
        if (calculated && calculated->IsFromSource()) {
            const auto* byDefault = dynamic_cast<const CalculatedValue*>(entry.descriptor->GetDefaultValue());
            if (!byDefault || !byDefault->IsFromSource()) {
                out[entry.descriptor->GetSystemName().ToUtf8()] = OJson{{"fromModel", true}};
                continue;
            }
            if (entry.value->AsDouble()) continue;
        }
        OJson v = Value(*entry.value);
        // A reference to an object the model no longer holds is left out.
        if (!v.is_null()) out[entry.descriptor->GetSystemName().ToUtf8()] = std::move(v);
    }
    return out;
}

OJson Writer::Materials() {
    OJson list = OJson::array();
    for (const DocumentMaterial* m : doc_.GetObjectsOf<DocumentMaterial>())
        list.push_back(OJson{{"name", m->GetMaterialName().ToUtf8()}, {"density", Rounded(m->GetDensity())}});
    return list;
}

OJson Writer::Allowance(const PartAllowanceData& data) const {
    auto length = [this](const DoubleValue& v) { return Rounded(v.GetValueAs(unit_)); };
    if (data.GetType() == 0) return OJson{{"common", length(data.GetCommonAllowance())}};
    return OJson{{"axial", length(data.GetAxialAllowance())}, {"radial", length(data.GetRadialAllowance())}};
}

OJson Writer::Bodies(const ReferencingObject& object) {
    OJson list = OJson::array();
    for (const auto& info : object.GetReferencedObjects()) list.push_back(IdOf(info.object, "body"));
    return list;
}

OJson Writer::MaterialOf(const Material3DBase* material) const {
    return material ? OJson(material->GetMaterialName().ToUtf8()) : OJson(nullptr);
}

OJson Writer::Parts() {
    OJson list = OJson::array();
    for (const Part* part : doc_.GetObjectsOf<Part>()) {
        OJson e;
        e["id"] = IdOf(part, "part");
        e["name"] = part->GetName().ToUtf8();
        e["bodies"] = Bodies(*part);
        const PartAllowanceProp& allowance = part->GetAllowanceProp();
        if (!(allowance.GetGlobalAllowanceData() == PartAllowanceData()))
            e["allowance"] = Allowance(allowance.GetGlobalAllowanceData());
        OJson local = OJson::object();
        const auto& refs = part->GetReferencedObjects();
        for (size_t i = 0; i < refs.size(); ++i)
            if (allowance.HasLocalAllowanceData(static_cast<int>(i)))
                local[IdOf(refs[i].object, "body")] = Allowance(allowance.GetFinalAllowanceData(static_cast<int>(i)));
        if (!local.empty()) e["bodyAllowances"] = std::move(local);
        const VisualProperty& visual = part->GetVisualProperty();
        if (!visual.IsGenericMaterialDerived() && visual.GetMaterial()) e["material"] = MaterialOf(visual.GetMaterial());
        if (!visual.IsCoatingMaterialDerived() && visual.GetCoatingMaterial())
            e["coating"] = MaterialOf(visual.GetCoatingMaterial());
        if (!part->IsMassDefault()) e["mass"] = Rounded(part->GetMass().GetValueAs(KVUnits::Kilogram.GetUnit()));
        PutAttributes(e, part);
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::Stocks() {
    OJson list = OJson::array();
    for (const Stock* stock : doc_.GetObjectsOf<Stock>()) {
        OJson e;
        e["id"] = IdOf(stock, "stock");
        e["name"] = stock->GetName().ToUtf8();
        e["bodies"] = Bodies(*stock);
        const int bounding = stock->GetBoundingBodyProp().GetParameters().GetType();
        std::string kind = "body";
        switch (stock->GetStockType()) {
        case StockTypes::BoundingBody: kind = bounding == 1 ? "cylinder" : "block"; break;
        case StockTypes::Extrusion: kind = "extrusion"; break;
        case StockTypes::ContourRotation: kind = "contourRotation"; break;
        case StockTypes::SectionRotation: kind = "sectionRotation"; break;
        default: break;
        }
        e["kind"] = kind;
        const StockDimensionProp& size = stock->GetDimensionProp();
        auto dimension = [&](int index) { return Length(size.GetDimension(index)); };
        auto any = [&](std::initializer_list<int> indices) {
            for (int i : indices)
                if (size.GetDimension(i).GetValue() != 0.0) return true;
            return false;
        };
        if (kind == "block" && any({0, 1, 2}))
            e["size"] = OJson{{"length", dimension(0)}, {"width", dimension(1)}, {"height", dimension(2)}};
        if (kind == "cylinder" && any({2, 3})) e["size"] = OJson{{"diameter", dimension(3)}, {"height", dimension(2)}};
        if (const int t = stock->GetBoundingBodyProp().GetThicknessType(); t != 0) e["thicknessType"] = t;
        const VisualProperty& visual = stock->GetVisualProperty();
        if (!visual.IsGenericMaterialDerived() && visual.GetMaterial()) e["material"] = MaterialOf(visual.GetMaterial());
        const MaterialUtilStockProp& util = stock->GetMaterialUtilProp();
        if (!util.IsMassDefault()) e["mass"] = Rounded(util.GetMass().GetValueAs(KVUnits::Kilogram.GetUnit()));
        PutAttributes(e, stock);
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::Fixtures() {
    OJson list = OJson::array();
    for (const Fixture* fixture : doc_.GetObjectsOf<Fixture>()) {
        OJson e;
        e["id"] = IdOf(fixture, "fixture");
        e["name"] = fixture->GetName().ToUtf8();
        e["bodies"] = Bodies(*fixture);
        if (const double d = fixture->GetSafetyDistance().GetValueAs(KVUnits::Meter.GetUnit()); d != 0.0)
            e["safetyDistance"] = Length(d);
        PutAttributes(e, fixture);
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::SharedSets() {
    OJson list = OJson::array();
    for (const SharedGeometrySet* set : doc_.GetObjectsOf<SharedGeometrySet>()) {
        OJson e;
        e["id"] = IdOf(set, "geometry");
        e["name"] = set->GetName().ToUtf8();
        const GeometrySet& slots = set->GetGeometrySet();
        if (auto* p = slots.GetModelObject(CommonGeometries::PartKind(), true)) e["part"] = ObjectRef(p, "part");
        if (auto* s = slots.GetModelObject(CommonGeometries::StockKind(), true)) e["stock"] = ObjectRef(s, "stock");
        if (auto* f = slots.GetModelObject(CommonGeometries::FixtureKind(), true)) e["fixture"] = ObjectRef(f, "fixture");
        PutAttributes(e, set);
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::SourceSets(const IGeometrySetOwner& owner) {
    OJson sets = OJson::array();
    for (int kind = 0; kind < 2; ++kind) {
        const SharedGeometrySet* set = owner.GetOwnSourceGeometrySet(kind);
        sets.push_back(set ? OJson(IdOf(set, "geometry")) : OJson(nullptr));
    }
    if (sets[1].is_null()) sets.erase(1);
    if (sets[0].is_null() && sets.size() == 1) return nullptr;
    return sets;
}

OJson Writer::AdditionalPart(const ToolAdditionalProp& part) const {
    OJson e;
    if (!part.GetName().IsEmpty()) e["name"] = part.GetName().ToUtf8();
    e["totalLength"] = Length(part.GetCommonLength());
    OJson elements = OJson::array();
    const ToolAdditionalParamsProp* list = part.GetParamsProp();
    for (int i = 0; list && i < list->GetParamsCount(); ++i) {
        const ToolAdditionalParams& item = *list->GetParams(i);
        OJson x;
        if (!item.GetName().IsEmpty()) x["name"] = item.GetName().ToUtf8();
        x["bottomDiameter"] = Length(item.GetBottomDiameter());
        x["topDiameter"] = Length(item.GetTopDiameter());
        x["length"] = Length(item.GetLength());
        if (item.GetRoundingRadius().GetValue() != 0.0) x["radius"] = Length(item.GetRoundingRadius());
        elements.push_back(std::move(x));
    }
    e["elements"] = std::move(elements);
    return e;
}

const CKVObject* TreeObject(const CKvw32Doc& doc, const Tool* tool) {
    for (const ToolObject* o : doc.GetObjectsOf<ToolObject>())
        if (&o->GetTool() == tool) return o;
    return nullptr;
}

const MachiningObject* TreeObject(const CKvw32Doc& doc, const Machining* machining) {
    for (const MachiningObject* o : doc.GetObjectsOf<MachiningObject>())
        if (&o->GetMachining() == machining) return o;
    return nullptr;
}

OJson Writer::Tools() {
    OJson list = OJson::array();
    const auto& factory = Tools2::GetDefaultToolLogicFactory();
    for (const auto& tool : doc_.GetTools()) {
        OJson e;
        e["id"] = IdOf(tool.get(), "tool");
        e["name"] = tool->GetName().ToUtf8();
        std::string logic;
        if (tool->GetLogic()) {
            logic = CString(tool->GetLogic()->GetUID().ToString()).ToUtf8();
            for (const auto& entry : factory.GetEntries())
                if (entry.uid == tool->GetLogic()->GetUID()) logic = CString(entry.name).ToUtf8();
        }
        e["logic"] = logic;
        if (OJson values = StoredValues(tool->GetParameters()); !values.empty()) e["parameters"] = std::move(values);
        if (tool->HasShank()) {
            const ToolShankProp& shank = tool->GetToolShankProp();
            OJson s;
            if (!shank.GetName().IsEmpty()) s["name"] = shank.GetName().ToUtf8();
            s["diameter"] = Length(shank.GetDiameter());
            s["length"] = Length(shank.GetLength());
            s["totalLength"] = Length(shank.GetCommonLength());
            s["coneType"] = shank.GetConeParamType();
            s["coneAngle"] = Rounded(shank.GetConeAngle().GetValueAs(KVUnits::Degree.GetUnit()));
            s["coneLength"] = Length(shank.GetConeLength());
            e["shank"] = std::move(s);
        }
        if (tool->HasHolder()) e["holder"] = AdditionalPart(tool->GetHolderProp());
        if (tool->HasExtension()) e["extension"] = AdditionalPart(tool->GetExtensionProp());
        if (const kvaux::RealParameter& height = tool->GetAssemblyProp().GetToolHeight(); height.GetValue() > 0.0)
            e["toolHeight"] = Length(height);
        PutAttributes(e, TreeObject(doc_, tool.get()));
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::Machinings() {
    OJson list = OJson::array();
    const std::pair<const char*, const UniqueIdentifier*> kinds[] = {
        {"part", &CommonGeometries::PartKind()}, {"stock", &CommonGeometries::StockKind()},
        {"fixture", &CommonGeometries::FixtureKind()}, {"mcs", &CommonGeometries::McsKind()},
        {"safetyZone", &CommonGeometries::SafetyZoneKind()}, {"movementZone", &CommonGeometries::MovementZoneKind()}};
    for (const auto& m : doc_.GetMachinings()) {
        OJson e;
        const std::string id = IdOf(m.get(), "machining");
        e["id"] = id;
        e["name"] = m->GetName().ToUtf8();
        std::string strategy;
        if (!m->GetStrategyId().IsNull()) {
            strategy = CString(m->GetStrategyId().ToString()).ToUtf8();
        } else if (const auto kept = doc_.GetKeptSections().find("strategy:" + doc_.GetDocumentId(m.get()));
                   kept != doc_.GetKeptSections().end()) {
            strategy = OJson::parse(kept->second).get<std::string>();
        }
        e["strategy"] = strategy;
        if (const Tool* tool = m->GetTool().GetReferencedTool()) e["tool"] = IdOf(tool, "tool");
        if (const auto& point = m->GetMillTrackingPoint()) e["toolTrackingPoint"] = {Length(point->x), Length(point->y)};
        OJson geometry = OJson::object();
        for (const auto& [name, kind] : kinds)
            if (const SelectableObject* o = m->GetGeometrySet().GetModelObject(*kind, true)) geometry[name] = IdOf(o, name);
        if (!geometry.empty()) e["geometry"] = std::move(geometry);
        if (OJson values = StoredValues(m->GetParameters()); !values.empty()) e["parameters"] = std::move(values);
        const MachiningObject* tree = TreeObject(doc_, m.get());
        if (tree)
            if (OJson sets = SourceSets(*tree); !sets.is_null()) e["geometrySets"] = std::move(sets);
        PutAttributes(e, tree);
        list.push_back(std::move(e));
    }
    return list;
}

OJson Writer::Group(MachiningGroup& group, int depth) {
    OJson e;
    e["id"] = IdOf(&group, "group");
    e["name"] = group.GetName().ToUtf8();
    OJson machinings = OJson::array();
    for (const Machining* m : group.GetMachiningList()) machinings.push_back(IdOf(m, "machining"));
    if (!machinings.empty()) e["machinings"] = std::move(machinings);
    OJson groups = OJson::array();
    // Groups nest as deep as the loader reads them.
    if (depth < 64)
        for (MachiningGroup* child : group.GetChildGroups()) groups.push_back(Group(*child, depth + 1));
    if (!groups.empty()) e["groups"] = std::move(groups);
    if (OJson sets = SourceSets(group); !sets.is_null()) e["geometrySets"] = std::move(sets);
    PutAttributes(e, &group);
    return e;
}

OJson Writer::Projects() {
    OJson list = OJson::array();
    for (MachiningProject* project : doc_.GetObjectsOf<MachiningProject>()) {
        OJson e;
        e["id"] = IdOf(project, "project");
        e["name"] = project->GetName().ToUtf8();
        OJson machinings = OJson::array();
        for (const Machining* m : project->GetMachiningList()) machinings.push_back(IdOf(m, "machining"));
        if (!machinings.empty()) e["machinings"] = std::move(machinings);
        OJson groups = OJson::array();
        for (MachiningGroup* group : project->GetMachiningGroups().GetAll()) groups.push_back(Group(*group, 1));
        if (!groups.empty()) e["groups"] = std::move(groups);
        if (OJson sets = SourceSets(*project); !sets.is_null()) e["geometrySets"] = std::move(sets);
        PutAttributes(e, project);
        list.push_back(std::move(e));
    }
    return list;
}

std::string Writer::Run() {
    OJson root;
    root["format"] = "kavricam-job";
    root["version"] = kDocumentFormatVersion;
    if (OJson units = Kept("units"); !units.is_null())
        root["units"] = std::move(units);
    else
        root["units"] = OJson{{"length", CString(unit_->GetId()).ToUtf8()}, {"angle", "deg"}};
    auto put = [&root](const char* name, OJson value) {
        if (!value.is_null() && !value.empty()) root[name] = std::move(value);
    };
    for (const char* section : kKeptBefore) put(section, Kept(section));
    put("materials", Materials());
    put("parts", Parts());
    put("stocks", Stocks());
    put("fixtures", Fixtures());
    put("sharedGeometrySets", SharedSets());
    for (const char* section : kKeptAfter) put(section, Kept(section));
    put("tools", Tools());
    put("machinings", Machinings());
    put("projects", Projects());
    return root.dump(2) + "\n";
}

}  // namespace

std::string WriteDocumentText(const CKvw32Doc& document) { return Writer(document).Run(); }

void SaveDocument(const CKvw32Doc& document, const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string name = file.filename().string();
    if (name.empty()) throw DocumentError(file.string(), "", "give the name of the document file to write");
    bool hasFiles = false;
    for (const auto& o : document.GetObjects()) hasFiles = hasFiles || o->GetGroupType() == GR_ImportedBody;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    if (hasFiles) {
        const fs::path own = fs::weakly_canonical(document.GetFolder().empty() ? fs::path(".") : document.GetFolder(), ec);
        if (folder != own)
            throw DocumentError(name, "",
                                "the document's bodies are read from files of its folder " + own.string() +
                                    "; save it into that folder, or copy the files along and open it from there");
    }
    const std::string text = WriteDocumentText(document);
    // A temporary name of the same folder, so that the rename replaces the
    // file in one step.
    std::random_device random;
    const fs::path temporary = folder / ("." + name + "." + std::to_string(random()) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            throw DocumentError(name, "", "cannot write into " + folder.string() + "; check that the folder exists and may be written");
        }
    }
    fs::rename(temporary, folder / name, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw DocumentError(name, "", "cannot replace the file: " + ec.message());
    }
}

}  // namespace Kavri::Cam
