#include "kavri/host/ModelPrinter.h"

#include "DocumentReader.h"
#include "KernelHelpers.h"

#include "kavri/host/CommonGeometries.h"
#include "kavri/host/DecimalText.h"
#include "kavri/host/ThreadHoles.h"
#include "kavri/host/ToolLogics.h"

#include <cmath>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>

namespace Kavri::Cam {
namespace {

using KVM::SSE::Vector3d;

// Text from the document (names, ids, texts) with its control characters escaped.
std::string PrintableUtf8(const std::string& text) { return DocumentReading::PrintableText(text); }
std::string Quoted(const CString& text) { return "\"" + PrintableUtf8(text.ToUtf8()) + "\""; }

// A turning cutter holds the parameters of all its plate kinds, named after
// the kind ("Rhombic.InscribedCircle"); only those of the kind PlateType
// chooses describe the tool. Some kinds point the way another kind's
// direction says (the document format names them). Answers whether a
// parameter of the set is to be shown.
std::function<bool(const std::string&)> ParametersOfPlate(const Parameters& set) {
    const auto plateType = set.GetType()->FindDescriptorByName(CString(L"PlateType"));
    const BaseValue* value = plateType ? set.GetValueOrDefaultSafe(*plateType) : nullptr;
    const EnumDescriptor* entry = value && value->AsInt() && plateType->GetEnumValues()
                                      ? plateType->GetEnumValues()->FindByValue(value->AsInt()->GetValue())
                                      : nullptr;
    bool kinds = false;
    for (const auto& d : set.GetType()->GetDescriptors()) kinds = kinds || d->GetSystemName().ToUtf8().find('.') != std::string::npos;
    if (!entry || !kinds) return [](const std::string&) { return true; };
    const std::string plate = entry->GetName().ToUtf8();
    const std::string sharedDirection = plate == "Parallelogram" ? "TwoEdge.Direction"
                                        : plate == "Triangle" || plate == "Circle" || plate == "Polygonal"
                                            ? "Rhombic.Direction"
                                            : "";
    return [plate, sharedDirection](const std::string& name) {
        const size_t dot = name.find('.');
        return dot == std::string::npos || name.compare(0, dot, plate) == 0 || name == sharedDirection;
    };
}

std::string Plural(int count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

class Printer {
public:
    Printer(std::ostream& out, const LoadedDocument& loaded, const ModelPrintOptions& options)
        : out_(out), loaded_(loaded), doc_(*loaded.document), options_(options) {
        unit_ = doc_.GetLinearUnit();
        unitText_ = CString(unit_->GetSymbol()).ToUtf8();
    }

    void Run();

private:
    double Len(double metres) const { return kvtypes::Unit::Convert(metres, KVUnits::Meter.GetUnit(), unit_); }
    std::string Point(const Vector3d& p) const { return "(" + DecimalText(Len(p.x)) + ", " + DecimalText(Len(p.y)) + ", " + DecimalText(Len(p.z)) + ")"; }
    static std::string Dir(const Vector3d& d) { return "(" + DecimalText(d.x) + ", " + DecimalText(d.y) + ", " + DecimalText(d.z) + ")"; }
    std::string Box(const double b[6]) const {
        return Point({b[0], b[1], b[2]}) + " to " + Point({b[3], b[4], b[5]}) + " " + unitText_;
    }
    std::string Label(const CKVObject& o) const;
    std::string RefText(const ModelReference& reference) const;
    std::string ValueText(const BaseValue& value) const;
    void PrintSet(const Parameters& set, const std::string& indent) const;

    void Systems();
    void Bodies();
    void Elements(const CKVBodyRepresentation& body);
    void Sketches();
    void Threads();
    void Job();
    void Tools();
    void ToolParts(const Tool& tool) const;
    void Machinings();

    std::ostream& out_;
    const LoadedDocument& loaded_;
    CKvw32Doc& doc_;
    ModelPrintOptions options_;
    const kvtypes::Unit* unit_;
    std::string unitText_;
};

std::string Printer::Label(const CKVObject& o) const {
    std::string id = loaded_.IdOf(&o);
    if (id.empty()) id = o.GetName().ToUtf8();
    const std::string name = o.GetName().ToUtf8();
    return name == id ? PrintableUtf8(id) : PrintableUtf8(id) + " \"" + PrintableUtf8(name) + "\"";
}

std::string Printer::RefText(const ModelReference& reference) const {
    if (reference.IsEmpty()) return "(none)";
    const CKVObject* object = doc_.FindObject(reference.object);
    if (!object) return "(unresolved " + CString(reference.object.ToString()).ToUtf8() + ")";
    const std::string id = loaded_.IdOf(object);
    if (reference.elementKind == ModelElementKind::Object) return id;
    return id + "." + IdentifyTypeName(static_cast<IdentifyType>(reference.elementKind - 1)) + "[" +
           std::to_string(reference.elementIndex) + "]";
}

std::string Printer::ValueText(const BaseValue& value) const {
    switch (value.GetKind()) {
        case ValueKind::Double: {
            const auto& d = *value.AsDouble();
            return DecimalText(d.GetValue()) + (d.HasUnit() ? " " + CString(d.GetUnit()->GetSymbol()).ToUtf8() : "");
        }
        case ValueKind::Int: return std::to_string(value.AsInt()->GetValue());
        case ValueKind::Bool: return value.AsBool()->GetValue() ? "true" : "false";
        case ValueKind::String: return "\"" + PrintableUtf8(value.AsString()->GetValue().ToUtf8()) + "\"";
        case ValueKind::ModelRef: return RefText(value.AsModelRef()->GetReference());
        case ValueKind::Collection: {
            std::string text = "[";
            const auto& list = *value.AsCollection();
            for (int i = 0; i < list.GetCount(); ++i) text += (i ? ", " : "") + ValueText(*list.GetAt(i));
            return text + "]";
        }
        case ValueKind::Aggregate: {
            std::string text;
            for (const auto& entry : value.AsAggregate()->GetValue().GetEntries())
                if (entry.value)
                    text += (text.empty() ? "" : ", ") + PrintableUtf8(entry.descriptor->GetSystemName().ToUtf8()) + " = " +
                            ValueText(*entry.value);
            return "{" + text + "}";
        }
    }
    return "?";
}

void Printer::PrintSet(const Parameters& set, const std::string& indent) const {
    for (const auto& entry : set.GetEntries()) {
        if (!entry.value) continue;
        const std::string name = PrintableUtf8(entry.descriptor->GetSystemName().ToUtf8());
        if (const auto* group = entry.value->AsAggregate()) {
            out_ << indent << name << ":\n";
            PrintSet(group->GetValue(), indent + "  ");
        } else {
            out_ << indent << name << " = " << ValueText(*entry.value) << "\n";
        }
    }
}

void Printer::Run() {
    out_ << "Document " << PrintableUtf8(loaded_.file.filename().string()) << " (format " << kDocumentFormatVersion << ", lengths "
         << unitText_ << ", angles " << CString(loaded_.angleUnit->GetSymbol()).ToUtf8() << ")\n";
    Systems();
    Bodies();
    Sketches();
    Threads();
    Job();
    Tools();
    Machinings();
}

void Printer::Systems() {
    const auto systems = doc_.GetObjectsOf<LCSystem2Dto3D>();
    if (systems.empty()) return;
    out_ << "  Coordinate systems\n";
    for (const auto* cs : systems) {
        const LCSystem& l = cs->GetLCSystem();
        out_ << "    " << Label(*cs) << (dynamic_cast<const MCS*>(cs) ? " (machine)" : "") << ": origin "
             << Point(l.GetOrigin()) << " " << unitText_ << ", X " << Dir(l.GetXAxis()) << ", Z " << Dir(l.GetZAxis())
             << "\n";
    }
}

void Printer::Bodies() {
    const auto bodies = doc_.GetObjectsOf<CKVBodyRepresentation>();
    if (bodies.empty()) return;
    out_ << "  Bodies\n";
    for (auto* body : bodies) {
        out_ << "    " << Label(*body) << ": " << (body->GetBodyCount() == 1 ? std::string("1 body") : std::to_string(body->GetBodyCount()) + " bodies");
        for (int i = 0; i < body->GetBodyCount(); ++i) out_ << (i ? ", " : " (") << BodyTypeName(body->GetBody(i)->GetBodyType());
        out_ << (body->GetBodyCount() ? ")" : "") << ", " << doc_.CountElements(*body, IdentifyType::Face) << " faces, "
             << doc_.CountElements(*body, IdentifyType::Edge) << " edges, "
             << doc_.CountElements(*body, IdentifyType::Vertex) << " vertices";
        double box[6];
        if (body->GetBox(box, true)) out_ << ", box " << Box(box);
        out_ << "\n";
        if (options_.elements) Elements(*body);
    }
}

void Printer::Elements(const CKVBodyRepresentation& body) {
    auto& mutableBody = const_cast<CKVBodyRepresentation&>(body);
    for (IdentifyType type : {IdentifyType::Face, IdentifyType::Loop, IdentifyType::Edge, IdentifyType::Vertex}) {
        const int count = doc_.CountElements(body, type);
        for (int i = 0; i < count; ++i) {
            AddSelScnObj* element = doc_.GetElement(mutableBody, type, i);
            if (!element) continue;
            out_ << "      " << IdentifyTypeName(type) << " " << i;
            const PK_ENTITY_t tag = element->GetEntity();
            PK_CLASS_t klass = PK_CLASS_null;
            if (type == IdentifyType::Face) {
                PK_SURF_t surf = PK_ENTITY_null;
                if (PK_FACE_ask_surf(tag, &surf) == PK_ERROR_no_errors) PK_ENTITY_ask_class(surf, &klass);
            } else if (type == IdentifyType::Edge) {
                PK_CURVE_t curve = PK_ENTITY_null;
                if (PK_EDGE_ask_curve(tag, &curve) == PK_ERROR_no_errors) PK_ENTITY_ask_class(curve, &klass);
            }
            Kernel::Flush();
            const char* kind = klass == PK_CLASS_plane    ? "plane"
                               : klass == PK_CLASS_cyl    ? "cylinder"
                               : klass == PK_CLASS_cone   ? "cone"
                               : klass == PK_CLASS_sphere ? "sphere"
                               : klass == PK_CLASS_torus  ? "torus"
                               : klass == PK_CLASS_line   ? "line"
                               : klass == PK_CLASS_circle ? "circle"
                               : klass == PK_CLASS_null   ? nullptr
                                                          : "free-form";
            if (kind) out_ << " " << kind;
            double box[6];
            if (element->GetBox(box, true)) {
                if (type == IdentifyType::Vertex) {
                    out_ << " at " << Point({box[0], box[1], box[2]}) << " " << unitText_;
                } else {
                    out_ << ", box " << Box(box);
                }
            }
            out_ << "\n";
        }
    }
}

void Printer::Sketches() {
    const auto points = doc_.GetObjectsOf<Point2Dto3D>();
    const auto planes = doc_.GetObjectsOf<EuclideanWorkplane>();
    const auto paths = doc_.GetObjectsOf<Path2Dto3D>();
    const auto profiles = doc_.GetObjectsOf<Profile2Dto3D>();
    if (points.empty() && planes.empty() && paths.empty() && profiles.empty()) return;
    out_ << "  Sketch objects\n";
    for (const auto* p : points) out_ << "    point " << Label(*p) << " at " << Point(p->GetPoint()) << " " << unitText_ << "\n";
    for (const auto* w : planes) {
        const LCSystem& l = w->GetCommonWorkplanesProp().GetLCSystem();
        out_ << "    workplane " << Label(*w) << ": origin " << Point(l.GetOrigin()) << " " << unitText_ << ", normal "
             << Dir(l.GetZAxis()) << "\n";
    }
    for (const auto* p : paths) {
        double box[6];
        out_ << "    path " << Label(*p) << ": " << Plural(p->GetCurve().GetCount(), "segment") << ", "
             << (p->GetPath3D().IsClosed() ? "closed" : "open");
        if (p->GetBox(box, true)) out_ << ", box " << Box(box);
        out_ << "\n";
    }
    for (const auto* p : profiles) {
        double box[6];
        out_ << "    profile " << Label(*p) << ": " << Plural(static_cast<int>(p->GetCurves().GetCurves().size()), "curve");
        if (p->GetBox(box, true)) out_ << ", box " << Box(box);
        out_ << "\n";
    }
}

void Printer::Threads() {
    std::vector<const ThreadFeatureBase*> features;
    for (const auto* t : doc_.GetObjectsOf<CKVThreadOper>()) features.push_back(t);
    for (const auto* h : doc_.GetObjectsOf<Hole3D>()) features.push_back(h);
    if (features.empty()) return;
    out_ << "  Threads\n";
    for (const ThreadFeatureBase* f : features) {
        const auto& prop = f->GetThreadProp();
        const auto* standard = Tools2::GetThreadStandardDescr()->FindByValue(prop.GetStandardId());
        const auto* direction = Tools2::GetThreadDirectionDescr()->FindByValue(prop.GetDirection());
        out_ << "    " << (dynamic_cast<const Hole3D*>(f) ? "threaded hole " : "thread ") << Label(*f) << ": "
             << (standard ? standard->GetName().ToUtf8() : std::to_string(prop.GetStandardId())) << " "
             << DecimalText(Len(prop.GetInfo().diameter)) << " x " << DecimalText(Len(prop.GetInfo().pitch)) << " " << unitText_
             << ", length " << DecimalText(Len(prop.GetInfo().length)) << " " << unitText_ << ", "
             << (direction ? direction->GetName().ToUtf8() : std::to_string(prop.GetDirection())) << "-hand, on";
        for (const auto& face : prop.GetFaces()) out_ << " " << RefText(face.GetReference());
        out_ << "\n";
    }
}

void Printer::Job() {
    auto referenced = [this](const ReferencingObject& o) {
        std::string text;
        for (const auto& r : o.GetReferencedObjects()) text += (text.empty() ? "" : ", ") + loaded_.IdOf(r.object);
        return text;
    };
    auto allowance = [this](const PartAllowanceData& a) {
        if (a.GetType() == 0) return "common " + DecimalText(a.GetCommonAllowance().GetValueAs(unit_)) + " " + unitText_;
        return "axial " + DecimalText(a.GetAxialAllowance().GetValueAs(unit_)) + " " + unitText_ + ", radial " +
               DecimalText(a.GetRadialAllowance().GetValueAs(unit_)) + " " + unitText_;
    };
    for (const auto* part : doc_.GetObjectsOf<Part>()) {
        out_ << "  Part " << Label(*part) << ": " << referenced(*part) << "; allowance "
             << allowance(part->GetAllowanceProp().GetGlobalAllowanceData());
        const auto& refs = part->GetReferencedObjects();
        for (size_t i = 0; i < refs.size(); ++i)
            if (part->GetAllowanceProp().HasLocalAllowanceData(static_cast<int>(i)))
                out_ << "; " << loaded_.IdOf(refs[i].object) << ": "
                     << allowance(part->GetAllowanceProp().GetFinalAllowanceData(static_cast<int>(i)));
        out_ << "\n";
    }
    for (const auto* stock : doc_.GetObjectsOf<Stock>()) out_ << "  Stock " << Label(*stock) << ": " << referenced(*stock) << "\n";
    for (const auto* fixture : doc_.GetObjectsOf<Fixture>())
        out_ << "  Fixture " << Label(*fixture) << ": " << referenced(*fixture) << "; safety distance "
             << DecimalText(fixture->GetSafetyDistance().GetValueAs(unit_)) << " " << unitText_ << "\n";
    for (const auto* zone : doc_.GetObjectsOf<SafetyZone>()) {
        double box[6];
        zone->GetBox(box, true);
        std::ostringstream colour;
        colour << "#" << std::hex << std::setw(6) << std::setfill('0') << zone->GetBaseProp().GetColor();
        out_ << "  Safety zone " << Label(*zone) << ": " << (zone->GetType() == 2 ? "plane" : "point") << " at "
             << Point(zone->GetGeomLCS(false).GetOrigin()) << " " << unitText_;
        if (zone->GetType() == 2)
            out_ << ", " << DecimalText(Len(zone->GetPlaneProp().GetPlaneLength().GetValueAs(KVUnits::Meter))) << " x "
                 << DecimalText(Len(zone->GetPlaneProp().GetPlaneWidth().GetValueAs(KVUnits::Meter))) << " " << unitText_;
        out_ << ", colour " << colour.str();
        for (const auto& r : zone->GetReferencedObjects()) out_ << ", placed by " << loaded_.IdOf(r.object);
        out_ << "\n";
    }
    for (const auto* zone : doc_.GetObjectsOf<MovementZone>()) {
        out_ << "  Movement zone " << Label(*zone) << ": begin "
             << (zone->GetBeginPoint() ? loaded_.IdOf(zone->GetBeginPoint()) : "(none)") << ", end "
             << (zone->GetEndPoint() ? loaded_.IdOf(zone->GetEndPoint()) : "(none)") << "\n";
    }
}

void Printer::Tools() {
    if (doc_.GetTools().empty()) return;
    out_ << "  Tools\n";
    for (const auto& tool : doc_.GetTools()) {
        const auto info = tool->GetLogic()->GetInfo();
        const char* toolClass = info.ToolClass == 1 ? "milling" : info.ToolClass == 3 ? "axial" : "turning";
        out_ << "    " << loaded_.IdOf(tool.get()) << " " << Quoted(tool->GetName()) << ": " << PrintableUtf8(info.Name.ToUtf8())
             << " (" << toolClass << ")";
        const Parameters& p = tool->GetParameters();
        const auto shown = ParametersOfPlate(p);
        for (const auto& d : p.GetType()->GetDescriptors()) {
            const BaseValue* v = p.GetValueOrDefaultSafe(*d);
            if (!v || v->GetKind() == ValueKind::ModelRef || !shown(d->GetSystemName().ToUtf8())) continue;
            const EnumDescriptor* entry = d->GetEnumValues() && v->AsInt() ? d->GetEnumValues()->FindByValue(v->AsInt()->GetValue()) : nullptr;
            out_ << ", " << d->GetSystemName().ToUtf8() << " " << (entry ? entry->GetName().ToUtf8() : ValueText(*v));
        }
        out_ << "\n";
        if (info.ToolClass != static_cast<uint32_t>(ToolClass::Turning)) ToolParts(*tool);
    }
}

// The parts of a milling or axial tool one on the other from its tip, as the
// simulation mounts them: the flutes, the non-cutting part up to the working
// length, the shank, then the extension and the holder from the height the
// tool stands out of them (its whole length when none is given).
void Printer::ToolParts(const Tool& tool) const {
    std::vector<std::pair<std::string, std::pair<double, double>>> parts;
    auto profile = [&](uint32_t side) -> std::optional<KVRect> {
        ToolGeometryRequest request(const_cast<Tool*>(&tool), 0, ToolGeometryParts::Contour, side);
        if (!request.Fill() || request.contour.IsEmpty()) return std::nullopt;
        return request.contour.GetBoundRect();
    };
    const std::optional<KVRect> cutting = profile(ToolPartSide::Cutting);
    const std::optional<KVRect> nonCutting = profile(ToolPartSide::NonCutting);
    double top = 0.0;
    if (cutting) parts.push_back({"cutting", {cutting->lower, cutting->upper}}), top = cutting->upper;
    if (nonCutting) parts.push_back({"non-cutting", {nonCutting->lower, nonCutting->upper}}), top = std::max(top, nonCutting->upper);
    if (tool.GetToolShankProp().HasShank()) {
        const double length = tool.GetToolShankProp().GetLength().GetValueAs(KVUnits::Meter);
        parts.push_back({"shank", {top, top + length}});
        top += length;
    }
    const double height = tool.GetAssemblyProp().GetToolHeight().GetValueAs(KVUnits::Meter);
    double base = height > 0.0 ? height : top;
    auto mounted = [&](const char* name, const ToolAdditionalProp& part) {
        parts.push_back({name, {base, base + part.GetContour(true).GetBoundRect().Height()}});
    };
    if (tool.GetExtensionProp().HasExtension()) {
        mounted("extension", tool.GetExtensionProp());
        base += Tools::ExtensionHeightAsMounted(tool);
    }
    if (tool.GetHolderProp().HasHolder()) mounted("holder", tool.GetHolderProp());
    if (parts.empty()) return;
    out_ << "      parts from the tip:";
    const char* separator = " ";
    for (const auto& [name, span] : parts) {
        out_ << separator << name << " " << DecimalText(Len(span.second - span.first)) << " " << unitText_ << " ("
             << DecimalText(Len(span.first)) << " to " << DecimalText(Len(span.second)) << ")";
        separator = ", ";
    }
    out_ << "\n";
}

void Printer::Machinings() {
    if (doc_.GetMachinings().empty()) return;
    out_ << "  Machinings\n";
    for (const auto& m : doc_.GetMachinings()) {
        // The identifier once, with the name when the program knows the
        // strategy; otherwise the strategy as the document writes it.
        std::string strategy = PrintableUtf8(loaded_.strategyNames.at(m.get()));
        if (!m->GetStrategyId().IsNull()) {
            strategy = "{" + CString(m->GetStrategyId().ToString()).ToUtf8() + "}";
            if (const auto known = loaded_.knownStrategyNames.find(m.get()); known != loaded_.knownStrategyNames.end())
                strategy += " " + PrintableUtf8(known->second);
        }
        out_ << "    " << loaded_.IdOf(m.get()) << " " << Quoted(m->GetName()) << ": strategy " << strategy;
        const Tool* tool = m->GetTool().GetReferencedTool();
        out_ << ", tool " << (tool ? loaded_.IdOf(tool) : "(none)") << "\n";
        const GeometrySet& set = m->GetGeometrySet();
        const std::pair<const char*, const UniqueIdentifier*> kinds[] = {
            {"part", &CommonGeometries::PartKind()},         {"stock", &CommonGeometries::StockKind()},
            {"fixture", &CommonGeometries::FixtureKind()},   {"mcs", &CommonGeometries::McsKind()},
            {"safety zone", &CommonGeometries::SafetyZoneKind()}, {"movement zone", &CommonGeometries::MovementZoneKind()}};
        std::string selected;
        for (const auto& [name, kind] : kinds)
            if (const SelectableObject* o = set.GetModelObject(*kind, true))
                selected += (selected.empty() ? "" : ", ") + std::string(name) + " " + loaded_.IdOf(o);
        out_ << "      geometry: " << (selected.empty() ? "(none)" : selected) << "\n";
        PrintSet(m->GetParameters(), "      ");
    }
}

}  // namespace

void PrintModel(std::ostream& out, const LoadedDocument& loaded, const ModelPrintOptions& options) {
    Printer(out, loaded, options).Run();
}

}  // namespace Kavri::Cam
