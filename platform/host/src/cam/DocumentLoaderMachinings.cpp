// The document loader: tools, machinings, their geometry sets, groups and projects.

#include "DocumentLoading.h"

namespace Kavri::Cam::DocumentLoading {

// ---------------------------------------------------------------------------
// Tools and machinings
// ---------------------------------------------------------------------------

std::pair<ModelReference, int> Loader::ReadReference(const Place& place) {
    if (place.IsString() || (place.IsObject() && place.Has("object"))) {
        const Place idPlace = place.IsString() ? place : place.Member("object");
        if (!place.IsString()) place.ExpectObject({"object"});
        const Entry& entry = Find(idPlace, "object");
        if (!entry.object) idPlace.Fail("\"" + idPlace.String() + "\" is a " + entry.kind + ", which is no model object");
        return {ModelReference{entry.object->GetUID(), ModelElementKind::Object, -1}, entry.object->GetGroupType()};
    }
    if (!place.IsObject() || !place.Has("body"))
        place.Fail("expected an object id or a pick such as { \"body\": \"plate\", \"face\": 3 }");
    place.ExpectObject({"body", "face", "edge", "loop", "vertex"});
    auto& body = FindObject<CKVBodyRepresentation>(place.Member("body"), "body");
    const std::pair<const char*, IdentifyType> kinds[] = {
        {"face", IdentifyType::Face}, {"edge", IdentifyType::Edge}, {"loop", IdentifyType::Loop}, {"vertex", IdentifyType::Vertex}};
    std::optional<std::pair<Place, IdentifyType>> element;
    for (const auto& [name, type] : kinds) {
        if (auto p = place.OptionalMember(name)) {
            if (element) place.Fail("a pick names one element: a face, an edge, a loop or a vertex");
            element.emplace(*p, type);
        }
    }
    if (!element) place.Fail("a pick names a \"face\", \"edge\", \"loop\" or \"vertex\" of the body by its index");
    const int index = element->first.Integer();
    const int count = doc_->CountElements(body, element->second);
    const std::string kind = IdentifyTypeName(element->second);
    const std::string plural = PluralOf(kind);
    const std::string bodyId = place.Member("body").String();
    if (count == 0)
        element->first.Fail("the body \"" + bodyId + "\" has no " + plural + ", so there is no " + kind + " " +
                            std::to_string(index) + " to pick");
    if (index < 0 || index >= count)
        element->first.Fail("the body \"" + bodyId + "\" has " + std::to_string(count) + " " + (count == 1 ? kind : plural) +
                            (count == 1 ? " (index 0)" : " (indices 0 to " + std::to_string(count - 1) + ")") +
                            ", so there is no " + kind + " " + std::to_string(index));
    ModelReference reference{body.GetUID(), ModelElementKind::FromIdentifyType(element->second), index};
    if (!doc_->Resolve(reference)) element->first.Fail("the element cannot be picked");
    return {reference, GR_TopologyElement};
}

ValueContext Loader::Values() {
    return ValueContext{lengthUnit_, angleUnit_, [this](const Place& p) { return ReadReference(p); }, nullptr, {}};
}

void Loader::ReadTools(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "logic", "parameters", "shank", "holder", "extension",
                        "toolHeight"});
        const Place idPlace = o.Member("id");
        const std::string id = idPlace.Id();
        const Place logicPlace = o.Member("logic");
        const std::string logicText = logicPlace.String();
        const auto& factory = Tools2::GetDefaultToolLogicFactory();
        std::shared_ptr<IToolLogic> logic = factory.Create(CString(logicText));
        if (!logic) {
            if (auto uid = UniqueIdentifier::TryFromString(CString(logicText).str())) logic = factory.Create(*uid);
        }
        if (!logic) {
            std::vector<std::string> names;
            for (const auto& e : factory.GetEntries()) names.push_back(CString(e.name).ToUtf8());
            logicPlace.Fail("\"" + logicText + "\" is no tool logic; the logics are " + QuotedList(names));
        }
        auto tool = std::make_unique<Tool>();
        tool->SetUID(UidOfDocumentId(id));
        tool->SetName(o.Has("name") ? CString(o.Member("name").String()) : CString(id));
        tool->SetLogic(std::move(logic));
        if (auto parameters = o.OptionalMember("parameters")) {
            parameters->ExpectAnyObject();
            for (const auto& [name, unused] : parameters->Value().items())
                SetNamedValue(tool->GetParameters(), name, parameters->Member(name), Values());
        }
        CheckTool(o, *tool);
        ReadToolParts(o, *tool);
        Register(idPlace, id, {"tool", nullptr, tool.get()});
        result_.ids[tool.get()] = id;
        Tool& added = doc_->AddTool(std::move(tool));
        doc_->SetDocumentId(&added, id);
        // A tool's texts are kept by its object in the CAM tree.
        if (o.Has("attributes") || o.Has("description"))
            ReadTexts(o, doc_->AddObject(std::make_unique<ToolObject>(added), UniqueIdentifier{}, added.GetName()));
    }
}

// Shank, holder and extension of a tool; each has a profile of revolution
// made from its sizes, standing on the height 0 of the part.
void Loader::ReadToolParts(const Place& o, Tool& tool) {
    if (auto s = o.OptionalMember("shank")) {
        s->ExpectObject({"name", "diameter", "length", "totalLength", "coneType", "coneAngle", "coneLength"});
        ToolShankProp& shank = tool.GetToolShankProp();
        const double diameter = Size(s->Member("diameter"), "the shank's diameter");
        const double length = Size(s->Member("length"), "the shank's length");
        shank.Set(Geometry2D::Curve::Polyline({{0.0, 0.0}, {diameter / 2, 0.0}, {diameter / 2, length}, {0.0, length}}),
                  kvaux::RealParameter(length, L"m"));
        shank.SetDiameter(kvaux::RealParameter(diameter, L"m"));
        if (auto total = s->OptionalMember("totalLength")) shank.SetCommonLength(kvaux::RealParameter(Size(*total, "the shank's total length"), L"m"));
        if (auto n = s->OptionalMember("name")) shank.SetName(CString(n->String()));
        if (auto c = s->OptionalMember("coneType")) shank.SetConeParamType(c->Integer());
        if (auto a = s->OptionalMember("coneAngle")) {
            const double degrees = a->Number();
            if (!(degrees >= 0.0 && degrees < 180.0)) a->Fail("a cone angle lies from 0 to below 180 degrees");
            shank.SetConeAngle(kvaux::RealParameter(degrees, L"deg"));
        }
        if (auto l = s->OptionalMember("coneLength")) {
            const double metres = Coordinate(*l);
            if (metres < 0) l->Fail("the cone length must not be negative");
            shank.SetConeLength(kvaux::RealParameter(metres, L"m"));
        }
    }
    if (auto h = o.OptionalMember("holder")) ReadAdditionalPart(*h, tool.GetHolderProp());
    if (auto e = o.OptionalMember("extension")) ReadAdditionalPart(*e, tool.GetExtensionProp());
    if (auto h = o.OptionalMember("toolHeight"))
        tool.GetAssemblyProp().SetToolHeight(kvaux::RealParameter(Size(*h, "the tool's height out of its holder"), L"m"));
}

// A holder or an extension: its elements one above the other, each a section
// from its bottom diameter to its top diameter over its length.
void Loader::ReadAdditionalPart(const Place& o, ToolAdditionalProp& part) {
    o.ExpectObject({"name", "totalLength", "elements"});
    const Place list = o.Member("elements");
    list.ExpectArray();
    if (list.Size() == 0) list.Fail("name at least one element");
    std::vector<Vector2d> outline{{0.0, 0.0}};
    double height = 0.0;
    ToolAdditionalParamsProp& elements = *part.GetParamsProp();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place e = list.At(i);
        e.ExpectObject({"name", "bottomDiameter", "topDiameter", "length", "radius"});
        const double bottom = Size(e.Member("bottomDiameter"), "an element's bottom diameter");
        const double top = Size(e.Member("topDiameter"), "an element's top diameter");
        const double length = Size(e.Member("length"), "an element's length");
        ToolAdditionalParams* element = elements.AddParam();
        if (auto n = e.OptionalMember("name")) element->SetName(CString(n->String()));
        element->SetBottomDiameter(kvaux::RealParameter(bottom, L"m"));
        element->SetTopDiameter(kvaux::RealParameter(top, L"m"));
        element->SetLength(kvaux::RealParameter(length, L"m"));
        if (auto r = e.OptionalMember("radius")) {
            const double radius = Coordinate(*r);
            if (radius < 0) r->Fail("a rounding radius must not be negative");
            element->SetRoundingRadius(kvaux::RealParameter(radius, L"m"));
        }
        if (outline.back().x != bottom / 2 || outline.back().y != height) outline.emplace_back(bottom / 2, height);
        height += length;
        outline.emplace_back(top / 2, height);
    }
    outline.emplace_back(0.0, height);
    double total = height;
    if (auto t = o.OptionalMember("totalLength")) total = Size(*t, "the total length");
    part.Set(Geometry2D::Curve::Polyline(outline), kvaux::RealParameter(total, L"m"));
    if (auto n = o.OptionalMember("name")) part.SetName(CString(n->String()));
}

// A groove blade longer than its leaning sides reach: named with its limit.
void Loader::CheckGrooveBlade(const std::function<Place(const std::string&)>& placeOf,
                              const Parameters& parameters) const {
    const double longest = ToolLogics::GrooveTurningCutter::LongestBlade(parameters);
    ToolLogics::ParallelogramGrooveParametersAccessor blade(const_cast<Parameters*>(&parameters));
    const double length = blade.InsertLength.GetValueAs(KVUnits::Meter);
    if (!(length >= longest)) return;
    char angles[64];
    std::snprintf(angles, sizeof angles, "FirstAngle %g\u00b0 and SecondAngle %g\u00b0",
                  blade.FirstAngle.GetValueAs(KVUnits::Degree), blade.SecondAngle.GetValueAs(KVUnits::Degree));
    const std::string limit = LengthText(std::floor(longest / lengthToMetre_ * 100.0) / 100.0 * lengthToMetre_);
    placeOf("InsertLength")
        .Fail("a groove blade's InsertLength " + LengthText(length) + " is longer than its sides reach: leaning in by " +
              angles + " from its front, InsertWidth " + LengthText(blade.InsertWidth.GetValueAs(KVUnits::Meter)) +
              " wide, they meet " + limit + " from it; give an InsertLength below " + limit + ", or smaller angles");
}

// An insert's corner is rounded inside the circle its sides touch: a corner
// radius of half that circle or more leaves no corner (and no side) to cut with.
template <class PlaceOf>
void Loader::CheckInsertCorners(const Parameters& parameters, const PlaceOf& placeOf) const {
    const std::wstring plate = ToolLogics::PlateKindPrefix(parameters);
    if (plate.empty()) return;
    const auto lengthOf = [&](const std::wstring& name) -> std::optional<double> {
        for (const auto& d : parameters.GetType()->GetDescriptors())
            if (d->GetSystemName() == CString(name.c_str()))
                if (const BaseValue* v = parameters.GetValueOrDefaultSafe(*d); v && v->AsDouble())
                    return v->AsDouble()->GetValueAs(KVUnits::Meter.GetUnit());
        return std::nullopt;
    };
    const std::optional<double> radius = lengthOf(plate + L"RadiusCorner");
    const std::optional<double> circle = lengthOf(plate + L"InscribedCircle");
    // An insert of no size is told as such by the insert's own check.
    if (!radius || !circle || !(*circle > 0) || *radius < *circle / 2) return;
    const std::string name = CString((plate + L"RadiusCorner").c_str()).ToUtf8();
    placeOf(name).Fail("the tool's " + name + " of " + LengthText(*radius) + " is not below half its " +
                       CString((plate + L"InscribedCircle").c_str()).ToUtf8() + ", " + LengthText(*circle / 2) +
                       ": the rounded corner would leave no cutting edge; give a corner radius below " +
                       LengthText(*circle / 2));
}

// A tool's sizes: no length below zero or beyond the modelled range, a
// cutting part of some diameter and length and teeth, a turning tool with
// an insert whose corners fit it.
void Loader::CheckTool(const Place& o, const Tool& tool) const {
    const Parameters& parameters = tool.GetParameters();
    const std::optional<Place> written = o.OptionalMember("parameters");
    const auto placeOf = [&](const std::string& name) {
        return written && written->Has(name) ? written->Member(name) : (written ? *written : o);
    };
    for (const auto& d : parameters.GetType()->GetDescriptors()) {
        const BaseValue* v = parameters.GetValueOrDefaultSafe(*d);
        const DoubleValue* length = v ? v->AsDouble() : nullptr;
        // A drill's point is a cone: its angle lies between a needle and a flat end.
        if (length && d->GetSystemName() == CString(L"PointAngle") && length->HasUnit() &&
            length->GetUnit()->GetType() == kvtypes::UnitType::Angle) {
            const double degrees = length->GetValueAs(KVUnits::Degree.GetUnit());
            char text[32];
            std::snprintf(text, sizeof text, "%g", degrees);
            if (!(degrees > 0.0 && degrees < 180.0))
                placeOf("PointAngle").Fail(std::string("a point angle of ") + text +
                                           " degrees makes no drill point; give it above 0 and below 180 degrees (118 is usual)");
        }
        if (!length || !length->HasUnit() || length->GetUnit()->GetType() != kvtypes::UnitType::Length) continue;
        const double metres = length->GetValueAs(KVUnits::Meter.GetUnit());
        const std::string name = d->GetSystemName().ToUtf8();
        if (metres < 0) placeOf(name).Fail("the tool's " + name + " must not be negative");
        if (!(metres <= kMaxLength))
            placeOf(name).Fail("the tool's " + name + " lies beyond " + LengthText(kMaxLength) + "; give its real size");
    }
    try {
        if (const auto* milling = dynamic_cast<const Tools2::ToolLogicBase*>(tool.GetLogic())) {
            if (!(milling->GetCuttingDiameter(parameters) >= kMinSize))
                placeOf("Diameter").Fail("the tool's cutting diameter must be at least " + LengthText(kMinSize) +
                                         "; give its diameter");
            const Geometry2D::Curve profile = milling->GetCuttingProfile(parameters);
            if (profile.IsEmpty() || !(profile.GetBoundRect().Height() >= kMinSize))
                placeOf("CuttingLength").Fail("the tool's cutting part must be at least " + LengthText(kMinSize) +
                                              " long; give its cutting length");
            // The feed per tooth the regimes take is shared among the teeth.
            for (const auto& d : parameters.GetType()->GetDescriptors()) {
                const BaseValue* v = d->GetSystemName() == CString(L"Teeth") ? parameters.GetValueOrDefaultSafe(*d) : nullptr;
                if (const IntValue* teeth = v ? v->AsInt() : nullptr; teeth && teeth->GetValue() < 1)
                    placeOf("Teeth").Fail("the tool's Teeth is " + std::to_string(teeth->GetValue()) +
                                          ": a mill has at least 1 tooth, and its feed per tooth means nothing "
                                          "without one; give its number of teeth");
            }
        } else if (const auto* turning = dynamic_cast<const ToolLogics::TurningToolLogic*>(tool.GetLogic())) {
            CheckInsertCorners(parameters, placeOf);
            if (turning->GetGeometry(parameters).insert.IsEmpty()) {
                if (dynamic_cast<const ToolLogics::GrooveTurningCutter*>(turning)) CheckGrooveBlade(placeOf, parameters);
                (written ? *written : o).Fail("these sizes make no insert; check the sizes of the insert's plate kind");
            }
        }
    } catch (const DocumentError&) {
        throw;
    } catch (const std::exception& e) {
        (written ? *written : o).Fail(std::string("these values describe no tool (") + e.what() + "); check them");
    }
}

// The point a path guides is a point of the tool's cutting part: off the
// axis by no more than the cutting radius, up from the tip by no more than
// the cutting part's length.
void Loader::CheckTrackingPoint(const Place& place, const Tool& tool, const KVM::SSE::Vector2d& point) const {
    const auto* milling = dynamic_cast<const Tools2::ToolLogicBase*>(tool.GetLogic());
    if (!milling) return;
    const Parameters& parameters = tool.GetParameters();
    const double radius = milling->GetCuttingDiameter(parameters) / 2;
    const Geometry2D::Curve profile = milling->GetCuttingProfile(parameters);
    const double length = profile.IsEmpty() ? 0.0 : profile.GetBoundRect().Height();
    if (!(std::abs(point.x) <= radius + 1e-9))
        place.At(0).Fail("the tracking point lies " + LengthText(std::abs(point.x)) +
                         " off the tool's axis, beyond its cutting radius of " + LengthText(radius) +
                         "; give a point of the tool's cutting part");
    if (!(point.y >= -1e-9 && point.y <= length + 1e-9))
        place.At(1).Fail("the tracking point lies " + LengthText(point.y) +
                         " up the tool from its tip, outside its cutting part of " + LengthText(length) +
                         "; give a height from 0 to " + LengthText(length));
}

void Loader::ReadMachinings(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) ReadMachining(list.At(i));
}

void Loader::ReadMachining(const Place& o) {
    o.ExpectObject({"id", "name", "attributes", "description", "strategy", "tool", "toolTrackingPoint", "geometry",
                    "parameters", "geometrySets"});
    const Place idPlace = o.Member("id");
    const std::string id = idPlace.Id();
    auto machining = std::make_unique<Machining>();
    machining->SetUID(UidOfDocumentId(id));
    machining->SetName(o.Has("name") ? CString(o.Member("name").String()) : CString(id));
    machining->GetGeometrySet().SetType(CommonGeometries::GetGeometrySetType());
    Machining& m = doc_->AddMachining(std::move(machining));
    Register(idPlace, id, {"machining", nullptr, nullptr});
    result_.ids[&m] = id;
    doc_->SetDocumentId(&m, id);
    machiningsById_[id] = &m;

    const Place strategyPlace = o.Member("strategy");
    const std::string strategy = strategyPlace.String();
    result_.strategyNames[&m] = strategy;
    if (options_.strategies) {
        const StrategyEntry* entry = options_.strategies->Find(CString(strategy));
        if (entry) {
            result_.knownStrategyNames[&m] = entry->name.ToUtf8();
            if (entry->parametersType) m.GetParameters().SetType(entry->parametersType);
            m.SetStrategy(entry->uid, entry->create ? entry->create() : nullptr);
        } else if (auto uid = UniqueIdentifier::TryFromString(CString(strategy).str())) {
            // A strategy of a plug-in that is not loaded: the machining is kept
            // with its values as written, and is not calculated.
            m.SetStrategy(*uid, nullptr);
        } else {
            std::vector<std::string> names;
            for (const auto& n : options_.strategies->GetNames()) names.push_back(n.ToUtf8());
            strategyPlace.Fail("\"" + strategy + "\" is no strategy; the strategies are " + QuotedList(names));
        }
    } else if (auto uid = UniqueIdentifier::TryFromString(CString(strategy).str())) {
        m.SetStrategy(*uid, nullptr);
    } else {
        // Kept as written, to be written again.
        doc_->KeepSection("strategy:" + id, Json(strategy).dump());
    }

    if (auto toolPlace = o.OptionalMember("tool")) {
        const Entry& entry = Find(*toolPlace, "tool");
        if (!entry.tool) toolPlace->Fail("\"" + toolPlace->String() + "\" is a " + entry.kind + ", not a tool; the document's tools are " + QuotedList(IdsOfKind("tool")));
        m.SetToolReference(std::make_unique<DirectToolReference>(entry.tool));
    }
    if (auto point = o.OptionalMember("toolTrackingPoint")) {
        const Tool* tool = m.GetTool().GetReferencedTool();
        if (!tool) point->Fail("a tracking point is a point of the machining's tool; name the \"tool\" first");
        if (dynamic_cast<const ToolLogics::TurningToolLogic*>(tool->GetLogic()))
            point->Fail("a turning tool tracks the tip of its insert; leave the tracking point out");
        m.SetMillTrackingPoint(Point2(*point));
        CheckTrackingPoint(*point, *tool, *m.GetMillTrackingPoint());
    }
    SelectGeometry(o, m);
    if (auto parameters = o.OptionalMember("parameters")) {
        parameters->ExpectAnyObject();
        // Plain numbers the strategy counts in millimetres follow the document's length unit.
        ValueContext values = Values();
        values.root = &m.GetParameters();
        values.millimetreUnitText = [&m](const ParameterFullId& id) {
            return m.GetStrategy() ? m.GetStrategy()->GetValueUnitText(m, id, KVUnits::Millimeter) : CString();
        };
        for (const auto& [path, unused] : parameters->Value().items()) {
            const Place value = parameters->Member(path);
            SetValueByPath(m.GetParameters(), SplitPath(path, value), value, values);
            result_.parameterPaths[&m].push_back(path);
        }
        // The flag a written total or percentage sets is the document's too.
        for (std::string& flag : SettleSpeedGroups(m.GetParameters(), *parameters))
            result_.parameterPaths[&m].push_back(std::move(flag));
        for (std::string& mode : SettlePercentFeeds(m.GetParameters(), *parameters))
            result_.parameterPaths[&m].push_back(std::move(mode));
        // A lead repeating a default is taken from source, not the document's.
        SettleLeadGroups(m.GetParameters(), *parameters);
        // A count typed gives the step the form would give it.
        for (std::string& path : SettleStrategyValues(m, *parameters)) result_.parameterPaths[&m].push_back(std::move(path));
    }
    if (o.Has("attributes") || o.Has("description") || o.Has("geometrySets")) {
        // Texts and shared geometry of a machining are kept by its object in the CAM tree.
        auto& tree = doc_->AddObject(std::make_unique<MachiningObject>(m), UniqueIdentifier{}, m.GetName());
        ReadTexts(o, tree);
        ReadSourceSets(o, tree);
    }
}

void Loader::ReadTexts(const Place& object, CKVObject& target) const {
    if (auto attributes = object.OptionalMember("attributes")) ReadAttributes(*attributes, target);
    if (auto description = object.OptionalMember("description")) target.SetDescription(CString(description->String()));
}

void Loader::ReadAttributes(const Place& object, CKVObject& target) const {
    object.ExpectAnyObject();
    for (const auto& [name, unused] : object.Value().items()) {
        const Place text = object.Member(name);
        const CString wideName(name);
        if (!TextAttributes::IsValidName(wideName.str()))
            text.Fail("\"" + name + "\" is no attribute name; names are 1 to 64 letters, digits and '_'");
        if (!target.SetTextAttrib(wideName.str(), CString(text.String()).str(), false))
            text.Fail("the attribute's text is longer than " + std::to_string(TextAttributes::kMaxTextLength) +
                      " characters; shorten it");
    }
}

void Loader::ReadSourceSets(const Place& o, IGeometrySetOwner& owner) const {
    const auto sets = o.OptionalMember("geometrySets");
    if (!sets) return;
    sets->ExpectArray();
    if (sets->Size() > 2) sets->Fail("an object takes its geometry from at most two shared sets (kinds 0 and 1)");
    for (size_t kind = 0; kind < sets->Size(); ++kind) {
        const Place p = sets->At(kind);
        if (p.Value().is_null()) continue;
        owner.SetSourceGeometrySet(&FindObject<SharedGeometrySet>(p, "shared geometry set"), static_cast<int>(kind));
    }
}

void Loader::ReadSharedSets(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "part", "stock", "fixture"});
        auto& set = Add(o, std::make_unique<SharedGeometrySet>(*doc_), "shared geometry set");
        GeometrySet& slots = set.GetGeometrySet();
        if (auto p = o.OptionalMember("part")) slots.SetModelObject(CommonGeometries::PartKind(), &FindObject<Part>(*p, "part"));
        if (auto p = o.OptionalMember("stock")) slots.SetModelObject(CommonGeometries::StockKind(), &FindObject<Stock>(*p, "stock"));
        if (auto p = o.OptionalMember("fixture"))
            slots.SetModelObject(CommonGeometries::FixtureKind(), &FindObject<Fixture>(*p, "fixture"));
    }
}

void Loader::TakeMachinings(const Place& o, std::vector<Machining*>& members) {
    const auto list = o.OptionalMember("machinings");
    if (!list) return;
    list->ExpectArray();
    for (size_t i = 0; i < list->Size(); ++i) {
        const Place p = list->At(i);
        const std::string id = p.String();
        const auto it = machiningsById_.find(id);
        if (it == machiningsById_.end()) {
            std::vector<std::string> ids;
            for (const auto& [known, unused] : machiningsById_) ids.push_back(known);
            p.Fail("no machining has the id \"" + id + "\"; the document's machinings are " + QuotedList(ids));
        }
        if (!placedMachinings_.insert(it->second).second)
            p.Fail("the machining \"" + id + "\" stands in another project or group already; a machining stands in one");
        members.push_back(it->second);
    }
}

void Loader::ReadGroup(const Place& o, MachiningGroup& group, int depth) {
    if (auto groups = o.OptionalMember("groups")) {
        groups->ExpectArray();
        if (depth >= 64 && groups->Size() > 0) groups->Fail("groups nest at most 64 deep");
        for (size_t i = 0; i < groups->Size(); ++i) {
            const Place g = groups->At(i);
            g.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
            auto& child = Add(g, std::make_unique<MachiningGroup>(*doc_), "machining group");
            group.GetChildGroups().push_back(&child);
            TakeMachinings(g, child.GetMachiningList());
            ReadSourceSets(g, child);
            ReadGroup(g, child, depth + 1);
        }
    }
}

void Loader::ReadProjects(const Place& list) {
    list.ExpectArray();
    for (size_t i = 0; i < list.Size(); ++i) {
        const Place o = list.At(i);
        o.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
        auto& project = Add(o, std::make_unique<MachiningProject>(*doc_), "machining project");
        TakeMachinings(o, project.GetMachiningList());
        ReadSourceSets(o, project);
        if (auto groups = o.OptionalMember("groups")) {
            groups->ExpectArray();
            for (size_t g = 0; g < groups->Size(); ++g) {
                const Place go = groups->At(g);
                go.ExpectObject({"id", "name", "attributes", "description", "machinings", "groups", "geometrySets"});
                auto& group = Add(go, std::make_unique<MachiningGroup>(*doc_), "machining group");
                project.GetGroupList().push_back(&group);
                TakeMachinings(go, group.GetMachiningList());
                ReadSourceSets(go, group);
                ReadGroup(go, group, 2);
            }
        }
    }
}

void Loader::SelectGeometry(const Place& o, Machining& m) {
    GeometrySet& set = m.GetGeometrySet();
    std::optional<Place> geometry = o.OptionalMember("geometry");
    if (geometry) geometry->ExpectObject({"part", "stock", "fixture", "mcs", "safetyZone", "movementZone"});
    auto select = [&](const char* key, const UniqueIdentifier& kind, const std::string& kindText, auto* typeTag,
                      SelectableObject* fallback) {
        using T = std::remove_pointer_t<decltype(typeTag)>;
        if (geometry) {
            if (auto p = geometry->OptionalMember(key)) {
                set.SetModelObject(kind, &FindObject<T>(*p, kindText));
                return;
            }
        }
        if (fallback) set.SetModelObject(kind, fallback);
    };
    const auto machines = doc_->GetObjectsOf<MCS>();
    if (machines.size() > 1 && !(geometry && geometry->Has("mcs")))
        o.Fail("the document has " + std::to_string(machines.size()) +
               " machine coordinate systems; name the one this machining uses in \"geometry\": { \"mcs\": ... }");
    select("part", CommonGeometries::PartKind(), "part", static_cast<Part*>(nullptr), part_);
    select("stock", CommonGeometries::StockKind(), "stock", static_cast<Stock*>(nullptr), stock_);
    select("fixture", CommonGeometries::FixtureKind(), "fixture", static_cast<Fixture*>(nullptr), nullptr);
    select("mcs", CommonGeometries::McsKind(), "machine coordinate system", static_cast<MCS*>(nullptr),
           machines.size() == 1 ? machines.front() : nullptr);
    select("safetyZone", CommonGeometries::SafetyZoneKind(), "safety zone", static_cast<SafetyZone*>(nullptr), nullptr);
    select("movementZone", CommonGeometries::MovementZoneKind(), "movement zone", static_cast<MovementZone*>(nullptr), nullptr);
}

}  // namespace Kavri::Cam::DocumentLoading
