// Values of CAM objects by parameter key: where each kind keeps the value of
// each key, read as a copy and written back.

#include "pdmlink/model/CamObjectManager.h"

#include "pdmlink/model/CamConsts.h"
#include "pdmlink/model/CamObjectTools.h"
#include "pdmlink/model/HostObjects.h"

#include "kavri/host/CamModel.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/CamProject.h"
#include "kavri/host/Document.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Materials.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/Tool.h"

namespace Kavri::Cam::Pdm {
namespace {

using namespace HostObjects;
using ValueHolder = CamObjectManager::ValueHolder;
namespace Keys = CamConsts;

ValueHolder Owned(std::unique_ptr<BaseValue> value) {
    return ValueHolder(value.release(), [](BaseValue* v) { delete v; });
}
ValueHolder Nothing() { return Owned(nullptr); }
ValueHolder CopyOf(const BaseValue* value) { return value ? Owned(value->Copy()) : Nothing(); }
ValueHolder Text(const CString& text) { return Owned(std::make_unique<StringValue>(text)); }
ValueHolder Number(double value, const kvtypes::Unit* unit) { return Owned(std::make_unique<DoubleValue>(value, unit)); }
ValueHolder Integer(int value) { return Owned(std::make_unique<IntValue>(value)); }

ValueHolder Real(const kvaux::RealParameter& value) {
    return Number(value.GetValue(), kvtypes::Unit::Find(value.GetUnitId()));
}

// A number written into a tool part keeps its own unit.
std::optional<kvaux::RealParameter> AsReal(const BaseValue& value) {
    const DoubleValue* number = value.AsDouble();
    if (!number) return std::nullopt;
    return kvaux::RealParameter(number->GetValue(), number->GetUnit() ? number->GetUnit()->GetId() : std::wstring());
}

const CString* AsText(const BaseValue& value) {
    const StringValue* text = value.AsString();
    return text ? &text->GetValue() : nullptr;
}

// The name a host object shows: a tool's and a machining's own.
CString NameOf(const CKVObject& object) {
    if (const Tool* tool = AsTool(&object)) return tool->GetName();
    if (const Machining* machining = AsMachining(&object)) return machining->GetName();
    return object.GetName();
}

void SetNameOf(CKVObject& object, const CString& name) {
    if (Tool* tool = AsTool(&object)) tool->SetName(name);
    else if (Machining* machining = AsMachining(&object)) machining->SetName(name);
    object.SetName(name);
}

// A stock's dimension n in millimetres (its plain number when its unit is unknown).
ValueHolder Dimension(const Stock& stock, int n) {
    const kvaux::RealParameter d = stock.GetDimensionProp().GetDimension(n);
    const kvtypes::Unit* unit = kvtypes::Unit::Find(d.GetUnitId());
    const double mm = unit && unit->GetType() == kvtypes::UnitType::Length ? d.GetValueAs(KVUnits::Millimeter) : d.GetValue();
    return Number(mm, KVUnits::Millimeter);
}

ValueHolder StockSize(const Stock& stock, std::wstring_view key) {
    const int type = stock.GetStockType();
    const int bounding = stock.GetBoundingBodyProp().GetParameters().GetType();
    const bool block = type != StockTypes::BoundingBody || bounding == 0;
    const bool cylinder = type == StockTypes::BoundingBody && bounding == 1;
    if (!block && !cylinder) return Nothing();
    if (key == Keys::StockInfo::Height) return Dimension(stock, 2);
    if (key == Keys::StockInfo::Length) return Dimension(stock, block ? 0 : 3);
    return Dimension(stock, block ? 1 : 3);
}

// Length, width and height: the extents of the object's box in the global
// frame (X, Y, Z), in metres; nothing for an object without extent.
ValueHolder Measured(const SelScnObj& object, std::wstring_view key) {
    double box[6];
    if (!object.GetBox(box, true)) return Nothing();
    const int axis = key == Keys::PartInfo::Length ? 0 : key == Keys::PartInfo::Width ? 1 : 2;
    return Number(box[3 + axis] - box[axis], KVUnits::Meter);
}

bool IsSize(std::wstring_view key) {
    return key == Keys::PartInfo::Length || key == Keys::PartInfo::Width || key == Keys::PartInfo::Height;
}

// The weight of an object without material: zero in the mass unit.
ValueHolder NoWeight() { return Number(0.0, kvtypes::UnitByNumber(20)); }

CString MaterialName(const Material3DBase* material) { return material ? material->GetMaterialName() : CString(); }

// The stock's mass: computed from its material while it is the default.
DoubleValue StockMass(const Stock& stock, const Material3DBase& material) {
    const MaterialUtilStockProp& util = stock.GetMaterialUtilProp();
    if (util.IsMassDefault()) return MaterialUtilStockProp::CalculateMass(material, {&stock});
    return util.GetMass();
}

// The part the stock's use is measured for: the objects chosen, else the
// objects the stock is made for.
std::vector<const SelScnObj*> UtilisationObjects(const Stock& stock) {
    const MaterialUtilStockProp& util = stock.GetMaterialUtilProp();
    if (util.IsPartSelectVisible()) return util.GetObjects(false);
    std::vector<const SelScnObj*> objects;
    for (const GenericObjectInfo& info : stock.GetReferencedObjects())
        if (const SelScnObj* owner = info.GetGeometryOwner()) objects.push_back(owner);
    return objects;
}

// Gives the object's visual property the material (or coating) of that name:
// the document's own, or one the document takes from the library first.
bool AssignMaterial(CKVObject& object, VisualProperty& visual, bool coating, const CString& name) {
    const Material3DBase* current = coating ? visual.GetCoatingMaterial() : visual.GetMaterial();
    if (current && current->GetMaterialName() == name) return true;
    CKvw32Doc* document = object.GetDocumentPtr();
    if (!document) return false;
    // The first object of that name decides whether the document holds it.
    bool held = false;
    for (const auto& other : document->GetObjects()) {
        if (other->GetName() != name) continue;
        held = other->GetGroupType() == GR_Material;
        break;
    }
    if (!held) {
        const Material3DBase* library = GetMaterialLibraryManager().GetMaterialAsName(name, CString(), 0);
        if (!library) return false;
        auto material = std::make_unique<DocumentMaterial>(document, *library);
        KVDocRegenContext regeneration(document, true, false, false);
        material->Initialize(regeneration);
        document->AddObject(std::move(material), UniqueIdentifier{}, name);
    }
    if (coating) {
        visual.SetCoatingMaterialDerived(false);
        return visual.SetCoatingMaterial(document, name, -1);
    }
    visual.SetGenericMaterialDerived(false);
    return visual.SetMaterial(document, name, -1);
}

// A machining keeps its exchanged values in the groups of its parameter
// set: the nested sets of its aggregate values, in order.
const BaseValue* NestedValue(const Parameters& parameters, const UniqueIdentifier& id) {
    for (const auto& entry : parameters.GetEntries()) {
        const BaseValue* value = parameters.GetValueOrDefaultSafe(*entry.descriptor);
        const AggregateValue* group = value ? value->AsAggregate() : nullptr;
        if (!group) continue;
        if (const BaseValue* found = ParameterValue(group->GetValue(), id)) return found;
    }
    return nullptr;
}

bool SetNestedValue(Parameters& parameters, const UniqueIdentifier& id, const BaseValue& value) {
    for (const auto& entry : parameters.GetEntries()) {
        if (BaseValue* stored = parameters.GetValue(*entry.descriptor)) {
            AggregateValue* group = stored->AsAggregate();
            if (group && group->GetValue().TrySetValue(id, value)) return true;
            continue;
        }
        // A group still at its default takes the value into a copy of it.
        const BaseValue* fallback = parameters.GetValueOrDefaultSafe(*entry.descriptor);
        if (!fallback || !fallback->AsAggregate()) continue;
        AggregateValue group(*fallback->AsAggregate());
        if (!group.GetValue().TrySetValue(id, value)) continue;
        parameters.SetValue(entry.descriptor, group);
        return true;
    }
    return false;
}

ValueHolder ReadToolPart(const CamObjectRef& ref, std::wstring_view key) {
    switch (ref.index()) {
    case 1: {
        const auto& shank = std::get<1>(ref);
        if (!shank || !shank->GetOwner()) return Nothing();
        if (key == Keys::AnyObjectInfo::Name) return Text(shank->GetName());
        if (key == Keys::ToolShankInfo::ConeType) return Integer(shank->GetConeParamType());
        if (key == Keys::ToolShankInfo::ConeAngle) return Real(shank->GetConeAngle());
        if (key == Keys::ToolShankInfo::ConeLength) return Real(shank->GetConeLength());
        if (key == Keys::ToolShankInfo::Diameter) return Real(shank->GetDiameter());
        if (key == Keys::ToolShankInfo::Length) return Real(shank->GetLength());
        if (key == Keys::ToolShankInfo::TotalLength) return Real(shank->GetCommonLength());
        return Nothing();
    }
    case 2:
    case 3: {
        const ToolAdditionalProp* part = ref.index() == 2 ? static_cast<const ToolAdditionalProp*>(std::get<2>(ref).get())
                                                          : std::get<3>(ref).get();
        if (!part || !part->GetOwner()) return Nothing();
        if (key == Keys::AnyObjectInfo::Name) return Text(part->GetName());
        const std::wstring_view length = ref.index() == 2 ? Keys::ToolHolderInfo::TotalLength : Keys::ToolExtensionInfo::TotalLength;
        if (key == length) return Real(part->GetCommonLength());
        return Nothing();
    }
    default: {
        const auto& item = std::get<4>(ref).first;
        if (!item) return Nothing();
        if (key == Keys::AnyObjectInfo::Name) return Text(item->GetName());
        if (key == Keys::ToolItemInfo::DownDiameter) return Real(item->GetBottomDiameter());
        if (key == Keys::ToolItemInfo::UpDiameter) return Real(item->GetTopDiameter());
        if (key == Keys::ToolItemInfo::ConeLength) return Real(item->GetLength());
        if (key == Keys::ToolItemInfo::Radius) return Real(item->GetRoundingRadius());
        return Nothing();
    }
    }
}

bool WriteToolPart(const CamObjectRef& ref, std::wstring_view key, const BaseValue& value) {
    const CString* text = AsText(value);
    const auto real = AsReal(value);
    switch (ref.index()) {
    case 1: {
        const auto& shank = std::get<1>(ref);
        if (!shank || !shank->GetOwner()) return false;
        if (key == Keys::AnyObjectInfo::Name) return text && (shank->SetName(*text), true);
        if (key == Keys::ToolShankInfo::ConeType) {
            const IntValue* number = value.AsInt();
            return number && (shank->SetConeParamType(number->GetValue()), true);
        }
        if (!real) return false;
        if (key == Keys::ToolShankInfo::ConeAngle) return shank->SetConeAngle(*real), true;
        if (key == Keys::ToolShankInfo::ConeLength) return shank->SetConeLength(*real), true;
        if (key == Keys::ToolShankInfo::Diameter) return shank->SetDiameter(*real), true;
        if (key == Keys::ToolShankInfo::Length) return shank->SetLength(*real), true;
        if (key == Keys::ToolShankInfo::TotalLength) return shank->SetCommonLength(*real), true;
        return false;
    }
    case 2:
    case 3: {
        ToolAdditionalProp* part = ref.index() == 2 ? static_cast<ToolAdditionalProp*>(std::get<2>(ref).get())
                                                    : std::get<3>(ref).get();
        if (!part || !part->GetOwner()) return false;
        // The total length of a holder or an extension follows from its
        // elements and is not written.
        if (key == Keys::AnyObjectInfo::Name) return text && (part->SetName(*text), true);
        return false;
    }
    default: {
        const auto& item = std::get<4>(ref).first;
        if (!item) return false;
        if (key == Keys::AnyObjectInfo::Name) return text && (item->SetName(*text), true);
        if (!real) return false;
        if (key == Keys::ToolItemInfo::DownDiameter) return item->SetBottomDiameter(*real), true;
        if (key == Keys::ToolItemInfo::UpDiameter) return item->SetTopDiameter(*real), true;
        if (key == Keys::ToolItemInfo::ConeLength) return item->SetLength(*real), true;
        if (key == Keys::ToolItemInfo::Radius) return item->SetRoundingRadius(*real), true;
        return false;
    }
    }
}

}  // namespace

CamObjectManager::ValueHolder CamObjectManager::GetValue(std::wstring_view key) const {
    if (ref_.index() != 0) return ReadToolPart(ref_, key);
    const CKVObject* object = std::get<0>(ref_);
    if (!object) return Nothing();
    if (key == Keys::AnyObjectInfo::Name) return Text(NameOf(*object));

    if (const Tool* tool = AsTool(object)) {
        if (key == Keys::ToolInfo::ToolType) return Text(CString(type_));
        if (key == Keys::ToolInfo::ToolKind) {
            if (!tool->GetLogic()) return Nothing();
            return Integer(static_cast<int>(tool->GetLogic()->GetInfo().ToolClass));
        }
        const auto& shoulders = ToolShoulders();
        if (const auto it = shoulders.find({type_, key}); it != shoulders.end()) {
            const BaseValue* shoulder = ParameterValue(tool->GetParameters(), it->second.first);
            const BoolValue* on = shoulder ? shoulder->AsBool() : nullptr;
            if (on && on->GetValue() != it->second.second) return Number(0.0, KVUnits::Millimeter);
        }
        const UniqueIdentifier id = GetParamId(key);
        return id.IsNull() ? Nothing() : CopyOf(ParameterValue(tool->GetParameters(), id));
    }
    if (AsProject(object)) {
        if (key == Keys::MachiningProjectInfo::Description) return Text(object->GetDescription(true));
        return Nothing();
    }
    if (const MachiningGroup* group = AsGroup(object)) {
        if (key == Keys::MachiningGroupInfo::Description) return Text(object->GetDescription(true));
        if (key == Keys::MachiningGroupInfo::OrderNo && object->GetDocumentPtr())
            return Owned(std::make_unique<IntValue>(GetTreeOrder(*object->GetDocumentPtr(), group)));
        return Nothing();
    }
    if (const Machining* machining = AsMachining(object)) {
        if (key == Keys::MachiningInfo::MachiningType) return Text(CString(type_));
        if (key == Keys::MachiningInfo::Description) return Text(object->GetDescription(true));
        if (key == Keys::MachiningInfo::OrderNo)
            return machining->GetDocument()
                       ? Owned(std::make_unique<IntValue>(GetTreeOrder(*machining->GetDocument(), machining)))
                       : Nothing();
        const UniqueIdentifier id = GetParamId(key);
        return id.IsNull() ? Nothing() : CopyOf(NestedValue(machining->GetParameters(), id));
    }
    if (const Stock* stock = AsStock(object)) {
        if (key == Keys::StockInfo::StockType) return Text(CString(type_));
        if (key == Keys::StockInfo::Description) return Text(object->GetDescription(true));
        const Material3DBase* material = stock->GetMaterialUtilProp().GetFinalMaterial();
        if (key == Keys::StockInfo::Weight) {
            if (!material) return NoWeight();
            const DoubleValue mass = StockMass(*stock, *material);
            return Number(mass.GetValue(), mass.GetUnit());
        }
        if (key == Keys::StockInfo::UtilizationRate) {
            if (!material) return Number(0.0, nullptr);
            const DoubleValue part = MaterialUtilStockProp::CalculateMass(*material, UtilisationObjects(*stock));
            return Number(MaterialUtilStockProp::CalculateMaterialUtil(part, StockMass(*stock, *material)), nullptr);
        }
        if (key == Keys::StockInfo::Material) return Text(MaterialName(material));
        if (IsSize(key)) return StockSize(*stock, key);
        if (key == Keys::CylinderStocknfo::SubType) {
            const auto& bounding = stock->GetBoundingBodyProp();
            if (stock->GetStockType() != StockTypes::BoundingBody || bounding.GetParameters().GetType() != 1)
                return Nothing();
            return Integer(bounding.GetThicknessType());
        }
        return Nothing();
    }
    if (const Part* part = AsPart(object)) {
        const VisualProperty& visual = part->GetVisualProperty();
        if (key == Keys::PartInfo::Weight) {
            if (!visual.GetMaterial()) return NoWeight();
            const DoubleValue mass = part->GetMass();
            return Number(mass.GetValue(), mass.GetUnit());
        }
        if (key == Keys::PartInfo::Description) return Text(object->GetDescription(true));
        if (key == Keys::PartInfo::Material) return Text(MaterialName(visual.GetMaterial()));
        if (key == Keys::PartInfo::Coating) return Text(MaterialName(visual.GetCoatingMaterial()));
        if (IsSize(key)) return Measured(*part, key);
        return Nothing();
    }
    if (const Fixture* fixture = AsFixture(object)) {
        if (key == Keys::FixtureInfo::Description) return Text(object->GetDescription(true));
        if (IsSize(key)) return Measured(*fixture, key);
        return Nothing();
    }
    if (const SharedGeometrySet* set = AsSharedSet(object)) {
        if (key == Keys::SharedGeometrySetInfo::Description) return Text(object->GetDescription(true));
        if (IsSize(key)) return Measured(*set, key);
        return Nothing();
    }
    return Nothing();
}

bool CamObjectManager::SetValue(std::wstring_view key, const BaseValue& value) {
    // A cancelled change scope of the document restores what was there.
    RecordState(ref_);
    if (ref_.index() != 0) return WriteToolPart(ref_, key, value);
    CKVObject* object = std::get<0>(ref_);
    if (!object) return false;
    const CString* text = AsText(value);
    if (key == Keys::AnyObjectInfo::Name) {
        if (!text) return false;
        SetNameOf(*object, *text);
        return true;
    }
    if (Tool* tool = AsTool(object)) {
        const UniqueIdentifier id = GetParamId(key);
        if (id.IsNull() || !tool->GetParameters().TrySetValue(id, value)) return false;
        const auto& shoulders = ToolShoulders();
        if (const auto it = shoulders.find({type_, key}); it != shoulders.end() && value.AsDouble()) {
            const bool on = it->second.second && value.AsDouble()->GetValue() > 0.0;
            tool->GetParameters().TrySetValue(it->second.first, BoolValue(on));
        }
        return true;
    }
    const bool hasDescription = AsProject(object) || AsGroup(object) || AsMachining(object) || AsStock(object) ||
                                AsPart(object) || AsFixture(object) || AsSharedSet(object);
    if (hasDescription && key == Keys::MachiningInfo::Description) {
        if (!text) return false;
        object->SetDescription(*text);
        return true;
    }
    if (MachiningGroup* group = AsGroup(object); group && key == Keys::MachiningGroupInfo::OrderNo) {
        // An object that stands in no project or group has no order to set.
        const IntValue* order = value.AsInt();
        return order && object->GetDocumentPtr() && SetTreeOrder(*object->GetDocumentPtr(), group, order->GetValue());
    }
    if (Machining* machining = AsMachining(object)) {
        if (key == Keys::MachiningInfo::OrderNo) {
            const IntValue* order = value.AsInt();
            return order && machining->GetDocument() && SetTreeOrder(*machining->GetDocument(), machining, order->GetValue());
        }
        const UniqueIdentifier id = GetParamId(key);
        return !id.IsNull() && SetNestedValue(machining->GetParameters(), id, value);
    }
    if (Stock* stock = AsStock(object)) {
        MaterialUtilStockProp& util = stock->GetMaterialUtilProp();
        if (key == Keys::StockInfo::Weight) {
            const DoubleValue* mass = value.AsDouble();
            if (!mass || (!util.IsMassDefault() && !mass->IsValueNotEqual(util.GetMass()))) return false;
            util.SetMassDefault(false);
            util.SetMass(*mass, true);
            return true;
        }
        if (key == Keys::StockInfo::Material) {
            if (!text) return false;
            util.SetMaterialUtilState(true);
            return AssignMaterial(*object, stock->GetVisualProperty(), false, *text);
        }
        if (key == Keys::CylinderStocknfo::SubType) {
            const IntValue* number = value.AsInt();
            if (!number) return false;
            auto& bounding = stock->GetBoundingBodyProp();
            if (bounding.GetThicknessType() != number->GetValue()) bounding.SetThicknessType(number->GetValue());
            return true;
        }
        return false;
    }
    if (Part* part = AsPart(object)) {
        if (key == Keys::PartInfo::Weight) {
            const DoubleValue* mass = value.AsDouble();
            if (!mass || (!part->IsMassDefault() && !mass->IsValueNotEqual(part->GetMass()))) return false;
            part->SetMassDefault(false);
            part->SetMass(*mass);
            return true;
        }
        if (key == Keys::PartInfo::Material || key == Keys::PartInfo::Coating) {
            if (!text) return false;
            return AssignMaterial(*object, part->GetVisualProperty(), key == Keys::PartInfo::Coating, *text);
        }
    }
    return false;
}

}  // namespace Kavri::Cam::Pdm
