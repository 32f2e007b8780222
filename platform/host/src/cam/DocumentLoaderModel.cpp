// The document loader: part, stock, fixtures, materials, zones and threads.

#include "DocumentLoading.h"

namespace Kavri::Cam::DocumentLoading {

// ---------------------------------------------------------------------------
// Part, stock, fixtures, zones
// ---------------------------------------------------------------------------

void Loader::ReadReferencing(const Place& o, ReferencingObject& target, const std::string& role) {
    const Place bodies = o.Member("bodies");
    bodies.ExpectArray();
    // An empty list is a part, stock or fixture whose geometry is still to
    // come, as one taken from the product-data system (which keeps none).
    for (size_t i = 0; i < bodies.Size(); ++i) {
        auto& body = FindObject<CKVBodyRepresentation>(bodies.At(i), "body");
        CheckBodiesAreVolumes(bodies.At(i), body, role);
        target.AddReferencedObject(&body);
    }
}

// A part, stock or fixture encloses material: wires and sheets with open
// edges enclose none.
void Loader::CheckBodiesAreVolumes(const Place& place, const CKVBodyRepresentation& body, const std::string& role) const {
    const std::string id = place.String();
    for (int i = 0; i < body.GetBodyCount(); ++i) {
        const PK_BODY_t tag = body.GetBody(i)->GetBodyTag();
        PK_BODY_type_t type = PK_BODY_type_unspecified_c;
        PK_BODY_ask_type(tag, &type);
        Kernel::Flush();
        if (type == PK_BODY_type_wire_c || type == PK_BODY_type_acorn_c || type == PK_BODY_type_empty_c)
            place.Fail("the body \"" + id + "\" is " + (type == PK_BODY_type_wire_c ? "a wire" : "without faces") +
                       ", which encloses no material; a " + role + " is made of solids");
        if (type != PK_BODY_type_sheet_c) continue;
        int n = 0;
        PK_EDGE_t* edges = nullptr;
        // The edges that bound one face only, and where the first of them lies.
        size_t open = 0;
        PK_EDGE_t first = PK_ENTITY_null;
        if (PK_BODY_ask_edges(tag, &n, &edges) == PK_ERROR_no_errors) {
            for (int e = 0; e < n; ++e) {
                PK_EDGE_types_t types{};
                if (PK_EDGE_ask_type(edges[e], &types) != PK_ERROR_no_errors ||
                    types.fins_type != PK_EDGE_fins_type_laminar_c)
                    continue;
                if (open++ == 0) first = edges[e];
            }
        }
        const std::string where = open > 0 ? OpenEdgeText(first) : std::string();
        PK_MEMORY_free(edges);
        Kernel::Flush();
        if (open > 0)
            place.Fail("the body \"" + id + "\" is an open sheet, which encloses no material: " + std::to_string(open) +
                       (open == 1 ? " edge bounds" : " of its edges bound") + " one face only" + where + "; a " + role +
                       " is made of solids: close the surface or use a solid, or leave the sheet out of the " + role +
                       " and pick its faces where a machining's strategy takes surfaces (as the elements of"
                       " constant-cusp finishing)");
    }
}

// ", such as the edge from (x, y, z) to (x, y, z) mm", in the document's
// unit; empty when the modeller cannot say.
std::string Loader::OpenEdgeText(PK_EDGE_t edge) const {
    PK_VERTEX_t vertices[2] = {PK_ENTITY_null, PK_ENTITY_null};
    if (PK_EDGE_ask_vertices(edge, vertices) != PK_ERROR_no_errors) return {};
    std::string ends[2];
    for (int k = 0; k < 2; ++k) {
        PK_POINT_t point = PK_ENTITY_null;
        PK_POINT_sf_t sf{};
        if (vertices[k] == PK_ENTITY_null || PK_VERTEX_ask_point(vertices[k], &point) != PK_ERROR_no_errors ||
            PK_POINT_ask(point, &sf) != PK_ERROR_no_errors)
            return {};
        char text[96];
        std::snprintf(text, sizeof text, "(%g, %g, %g)", sf.position.coord[0] / lengthToMetre_,
                      sf.position.coord[1] / lengthToMetre_, sf.position.coord[2] / lengthToMetre_);
        ends[k] = text;
    }
    return ", such as the edge from " + ends[0] + " to " + ends[1] + " " + CString(lengthUnit_->GetSymbol()).ToUtf8();
}

PartAllowanceData Loader::ReadAllowance(const Place& o) const {
    o.ExpectObject({"common", "axial", "radial"});
    const auto length = [this](const Place& p) {
        Coordinate(p);  // within range
        return DoubleValue(p.Number(), lengthUnit_);
    };
    if (auto common = o.OptionalMember("common")) {
        if (o.Has("axial") || o.Has("radial")) o.Fail("an allowance is \"common\", or \"axial\" and \"radial\", not both");
        return PartAllowanceData::Common(length(*common));
    }
    if (!o.Has("axial") || !o.Has("radial")) o.Fail("an allowance is \"common\", or both \"axial\" and \"radial\"");
    return PartAllowanceData::AxialRadial(length(o.Member("axial")), length(o.Member("radial")));
}

void Loader::ReadMaterials(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"name", "density"});
        const Place namePlace = o.Member("name");
        const CString name(namePlace.String());
        if (name.IsEmpty()) namePlace.Fail("a material needs a name");
        if (FindDocumentMaterial(doc_, name)) namePlace.Fail("the material \"" + name.ToUtf8() + "\" is listed twice");
        double density = 0.0;
        if (auto d = o.OptionalMember("density")) {
            density = d->Number();
            if (!(density > 0.0) || !std::isfinite(density))
                d->Fail("a density is a number of kilograms per cubic metre above zero");
        } else if (const Material3DBase* library = GetMaterialLibraryManager().GetMaterialAsName(name, CString(), 0)) {
            density = library->GetDensity();
        } else {
            namePlace.Fail("the host's material library has no \"" + name.ToUtf8() + "\"; give its \"density\"");
        }
        doc_->AddObject(std::make_unique<DocumentMaterial>(doc_, Material3DBase(name, density)), UniqueIdentifier{}, name);
    }
}

const CString& Loader::MaterialNamed(const Place& place) {
    const CString name(place.String());
    if (const DocumentMaterial* held = FindDocumentMaterial(doc_, name)) return held->GetMaterialName();
    const Material3DBase* library = GetMaterialLibraryManager().GetMaterialAsName(name, CString(), 0);
    if (!library) {
        std::vector<std::string> names;
        for (const DocumentMaterial* m : doc_->GetObjectsOf<DocumentMaterial>()) names.push_back(m->GetMaterialName().ToUtf8());
        place.Fail("\"" + name.ToUtf8() + "\" is neither a material of the document (" + QuotedList(names) +
                   ") nor one of the host's material library");
    }
    return doc_->AddObject(std::make_unique<DocumentMaterial>(doc_, *library), UniqueIdentifier{}, name).GetMaterialName();
}

// A mass given in kilograms (it replaces the one computed from the material).
double Loader::Kilograms(const Place& place) {
    const double kg = place.Number();
    if (!(kg >= 0.0)) place.Fail("a mass is a number of kilograms, zero or above");
    if (!(kg <= 1e9)) place.Fail("a mass of " + place.Value().dump() + " kg lies beyond 1e9 kg, the heaviest part this program takes; give the real mass");
    return kg;
}

void Loader::ReadPart(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "bodies", "allowance", "bodyAllowances", "material", "coating", "mass"});
    auto& part = Add(o, std::make_unique<Part>(), "part");
    part_ = &part;
    ReadReferencing(o, part, "part");
    if (auto m = o.OptionalMember("material")) {
        part.GetVisualProperty().SetGenericMaterialDerived(false);
        part.GetVisualProperty().SetMaterial(doc_, MaterialNamed(*m), -1);
    }
    if (auto c = o.OptionalMember("coating")) {
        part.GetVisualProperty().SetCoatingMaterialDerived(false);
        part.GetVisualProperty().SetCoatingMaterial(doc_, MaterialNamed(*c), -1);
    }
    if (auto m = o.OptionalMember("mass")) {
        part.SetMassDefault(false);
        part.SetMass(DoubleValue(Kilograms(*m), KVUnits::Kilogram));
    }
    if (auto a = o.OptionalMember("allowance")) part.GetAllowanceProp().SetGlobalAllowanceData(ReadAllowance(*a));
    if (auto local = o.OptionalMember("bodyAllowances")) {
        local->ExpectAnyObject();
        for (const auto& [id, unused] : local->Value().items()) {
            const Place entry = local->Member(id);
            Json idJson = id;
            const Place idPlace(idJson, entry.Pointer(), fileName_);
            auto& body = FindObject<CKVBodyRepresentation>(idPlace, "body");
            const auto& refs = part.GetReferencedObjects();
            const auto it = std::find_if(refs.begin(), refs.end(), [&body](const auto& r) { return r.object == &body; });
            if (it == refs.end()) entry.Fail("the body \"" + id + "\" is not one of the part's bodies");
            part.GetAllowanceProp().SetLocalAllowanceData(static_cast<int>(it - refs.begin()), ReadAllowance(entry));
        }
    }
}

void Loader::ReadStock(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "bodies", "kind", "size", "thicknessType", "material", "mass"});
    auto& stock = Add(o, std::make_unique<Stock>(), "stock");
    stock_ = &stock;
    ReadReferencing(o, stock, "stock");
    // Kinds: (stock type, bounding type).
    static const std::pair<std::string_view, std::pair<int, int>> kKinds[] = {
        {"body", {StockTypes::Body, 0}},           {"block", {StockTypes::BoundingBody, 0}},
        {"cylinder", {StockTypes::BoundingBody, 1}}, {"extrusion", {StockTypes::Extrusion, 0}},
        {"contourRotation", {StockTypes::ContourRotation, 0}}, {"sectionRotation", {StockTypes::SectionRotation, 0}},
    };
    std::string kind = "body";
    if (auto k = o.OptionalMember("kind")) {
        kind = k->String();
        const auto it = std::find_if(std::begin(kKinds), std::end(kKinds), [&kind](const auto& e) { return e.first == kind; });
        if (it == std::end(kKinds))
            k->Fail("\"" + kind + "\" is no stock kind; the kinds are \"body\", \"block\", \"cylinder\", \"extrusion\", "
                    "\"contourRotation\" and \"sectionRotation\"");
        stock.ChangeStockType(it->second.first);
        stock.GetBoundingBodyProp().GetParameters().SetType(it->second.second, true);
    }
    const bool block = kind == "block", cylinder = kind == "cylinder";
    if (auto size = o.OptionalMember("size")) {
        if (!block && !cylinder) size->Fail("only a \"block\" or \"cylinder\" stock has a size");
        // Dimensions: block 0 length, 1 width, 2 height; cylinder 2 height, 3 diameter.
        const auto set = [&](std::string_view member, int index) {
            const double metres = Size(size->Member(member), "the stock's " + std::string(member));
            stock.GetDimensionProp().SetDimension(index, kvaux::RealParameter(metres * 1000.0, L"mm"));
        };
        if (block) {
            size->ExpectObject({"length", "width", "height"});
            set("length", 0), set("width", 1), set("height", 2);
        } else {
            size->ExpectObject({"diameter", "height"});
            set("height", 2), set("diameter", 3);
        }
    }
    if (auto t = o.OptionalMember("thicknessType")) stock.GetBoundingBodyProp().SetThicknessType(t->Integer());
    if (auto m = o.OptionalMember("material")) {
        stock.GetVisualProperty().SetGenericMaterialDerived(false);
        stock.GetVisualProperty().SetMaterial(doc_, MaterialNamed(*m), -1);
        stock.GetMaterialUtilProp().SetMaterialUtilState(true);
    }
    if (auto m = o.OptionalMember("mass")) {
        stock.GetMaterialUtilProp().SetMassDefault(false);
        stock.GetMaterialUtilProp().SetMass(DoubleValue(Kilograms(*m), KVUnits::Kilogram), true);
    }
}

void Loader::ReadFixtures(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "bodies", "safetyDistance"});
        auto& fixture = Add(o, std::make_unique<Fixture>(), "fixture");
        ReadReferencing(o, fixture, "fixture");
        if (auto d = o.OptionalMember("safetyDistance")) {
            const double distance = Coordinate(*d);
            if (distance < 0) d->Fail("the safety distance must not be negative");
            fixture.SetSafetyDistance(DoubleValue(distance, KVUnits::Meter));
        }
    }
}

namespace {
uint32_t ReadColour(const Place& p) {
    const std::string text = p.String();
    bool ok = text.size() == 7 && text[0] == '#';
    for (size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
    if (!ok) p.Fail("\"" + text + "\" is no colour; write it as \"#RRGGBB\"");
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}
}  // namespace

void Loader::ReadSafetyZones(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "kind", "coordinateSystem", "position", "size", "colour",
                        "transparency", "references"});
        const Place kindPlace = o.Member("kind");
        const std::string kind = kindPlace.String();
        if (kind != "plane" && kind != "point") kindPlace.Fail("\"" + kind + "\" is no kind of safety zone; use \"plane\" or \"point\"");
        LCSystem system;
        if (auto cs = o.OptionalMember("coordinateSystem")) system = FindObject<LCSystem2Dto3D>(*cs, "coordinate system").GetLCSystem();
        auto& zone = Add(o, std::make_unique<SafetyZone>(kind == "plane" ? SafetyZoneType::Plane : SafetyZoneType::Point, system),
                         "safety zone");
        const std::wstring metre = L"m";
        if (auto position = o.OptionalMember("position")) {
            if (position->IsArray()) {
                const Vector3d p = Point3(*position);
                for (int a = 0; a < 3; ++a)
                    zone.GetBaseProp().SetVarPosition(static_cast<kvmath::CartesianCoord>(a), {p[static_cast<size_t>(a)], metre});
            } else {
                position->ExpectObject({"x", "y", "z"});
                const char* names[] = {"x", "y", "z"};
                for (int a = 0; a < 3; ++a)
                    if (auto c = position->OptionalMember(names[a]))
                        zone.GetBaseProp().SetVarPosition(static_cast<kvmath::CartesianCoord>(a), {Coordinate(*c), metre});
            }
        }
        if (auto size = o.OptionalMember("size")) {
            if (kind != "plane") size->Fail("only a plane zone has a size");
            size->ExpectObject({"length", "width"});
            const double length = Size(size->Member("length"), "the length");
            const double width = Size(size->Member("width"), "the width");
            zone.GetPlaneProp().SetSize({length, metre}, {width, metre});
        } else if (kind == "plane") {
            o.Fail("a plane zone needs its \"size\" (length and width)");
        }
        if (auto c = o.OptionalMember("colour")) zone.GetBaseProp().SetColor(ReadColour(*c));
        if (auto t = o.OptionalMember("transparency")) {
            if (kind != "plane") t->Fail("only a plane zone has a transparency");
            if (t->Number() < 0 || t->Number() > 1) t->Fail("the transparency lies between 0 (opaque) and 1");
            zone.GetPlaneProp().SetTransparency(t->Number());
        }
        if (auto refs = o.OptionalMember("references")) {
            refs->ExpectArray();
            for (size_t r = 0; r < refs->Size(); ++r) {
                const Entry& entry = Find(refs->At(r), "point");
                if (!dynamic_cast<Point2Dto3D*>(entry.object) && !dynamic_cast<EuclideanWorkplane*>(entry.object))
                    refs->At(r).Fail("\"" + refs->At(r).String() + "\" is a " + entry.kind + "; a safety zone refers to points and workplanes");
                zone.AddReferencedObject(entry.object->AsSelectableObject());
            }
        }
    }
}

void Loader::ReadMovementZones(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "begin", "end"});
        auto& zone = Add(o, std::make_unique<MovementZone>(), "movement zone");
        Point2Dto3D* begin = o.Has("begin") ? &FindObject<Point2Dto3D>(o.Member("begin"), "point") : nullptr;
        Point2Dto3D* end = o.Has("end") ? &FindObject<Point2Dto3D>(o.Member("end"), "point") : nullptr;
        zone.SetPoints(begin, end);
    }
}

// ---------------------------------------------------------------------------
// Threads
// ---------------------------------------------------------------------------

Thread::Specifications::ThreadInfoEx Loader::ReadThread(const Place& thread) const {
    Thread::Specifications::ThreadInfoEx info;
    info.diameter = Size(thread.Member("diameter"), "the thread's diameter");
    info.pitch = Size(thread.Member("pitch"), "the thread's pitch");
    info.length = Size(thread.Member("length"), "the thread's length");
    auto named = [](const Place& place, const EnumDescriptors& values) {
        const std::string name = place.String();
        if (const EnumDescriptor* entry = values.FindByName(CString(name))) return entry->GetIntValue();
        std::vector<std::string> names;
        for (const auto& e : values) names.push_back(e.GetName().ToUtf8());
        place.Fail("\"" + name + "\" is no " + values.GetName().ToUtf8() + "; use one of " + QuotedList(names));
    };
    if (auto standard = thread.OptionalMember("standard")) info.standard = named(*standard, *Tools2::GetThreadStandardDescr());
    if (auto direction = thread.OptionalMember("direction"))
        info.direction = named(*direction, *Tools2::GetThreadDirectionDescr());
    return info;
}

void Loader::ReadThreads(const Place& list, bool holes) {
    list.ExpectArray();
    const char* kind = holes ? "threaded hole" : "thread";
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        if (holes)
            o.ExpectObject({"id", "name", "attributes", "description", "body", "faces", "thread"});
        else
            o.ExpectObject({"id", "name", "attributes", "description", "body", "faces", "standard", "diameter", "pitch",
                            "length", "direction"});
        const Place threadPlace = holes ? o.Member("thread") : o;
        if (holes) threadPlace.ExpectObject({"standard", "diameter", "pitch", "length", "direction"});
        auto& body = FindObject<CKVBodyRepresentation>(o.Member("body"), "body");
        const std::string bodyId = o.Member("body").String();
        const Place facesPlace = o.Member("faces");
        facesPlace.ExpectArray();
        if (facesPlace.Size() == 0) facesPlace.Fail(std::string("a ") + kind + " needs at least one face of its body");
        const int count = doc_->CountElements(body, IdentifyType::Face);
        GeometricBody* solid = nullptr;
        std::vector<int> tags;
        std::vector<Reference3D2D> references;
        std::set<int> indices;
        for (size_t f = 0; f < facesPlace.Size(); ++f) {
            const Place facePlace = facesPlace.At(f);
            const int index = facePlace.Integer();
            if (index < 0 || index >= count)
                facePlace.Fail("the body \"" + bodyId + "\" has " + std::to_string(count) + " faces (indices 0 to " +
                               std::to_string(count - 1) + "), so there is no face " + std::to_string(index));
            if (!indices.insert(index).second)
                facePlace.Fail("face " + std::to_string(index) + " is listed twice; list each face of the " + kind + " once");
            AddSelScnObj* face = doc_->GetElement(body, IdentifyType::Face, index);
            if (!face) facePlace.Fail("face " + std::to_string(index) + " of the body \"" + bodyId + "\" cannot be picked");
            auto* faceBody = const_cast<GeometricBody*>(face->GetOwnerBody());
            if (solid && faceBody != solid)
                facePlace.Fail("face " + std::to_string(index) + " lies on another solid of \"" + bodyId +
                               "\" than the " + kind + "'s first face; the faces of one " + kind + " lie on one solid");
            solid = faceBody;
            if (Algorithms::ThreadHole3DHelper::GetThreadInfoEx(face->AsIdentify()))
                facePlace.Fail("face " + std::to_string(index) + " of the body \"" + bodyId +
                               "\" carries another thread already; a face carries one thread");
            tags.push_back(face->GetEntity());
            references.emplace_back(doc_, ModelReference{body.GetUID(), ModelElementKind::Face, index});
        }
        const auto info = ReadThread(threadPlace);
        ThreadFeatureBase* feature = nullptr;
        if (holes)
            feature = &Add(o, std::make_unique<Hole3D>(body, *solid, tags), kind);
        else
            feature = &Add(o, std::make_unique<CKVThreadOper>(body, *solid, tags), kind);
        feature->SetThreadProp(ThreadFeatureBase::ThreadProp(info, std::move(references)));
        LayThreadData(*feature);
    }
}

}  // namespace Kavri::Cam::DocumentLoading
