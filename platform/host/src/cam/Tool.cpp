#include "kavri/host/Tool.h"

#include "kavri/host/GeometricBody.h"
#include "kavri/host/ToolLogics.h"

namespace kvaux {

double RealParameter::GetValueAs(const kvtypes::Unit* unit) const {
    const kvtypes::Unit* own = kvtypes::Unit::Find(unitId_);
    if (!own || !unit || own->GetType() != unit->GetType()) return value_;
    return kvtypes::Unit::Convert(value_, own, unit);
}

}  // namespace kvaux

namespace Kavri::Cam {

ToolAdditionalParams& ToolAdditionalParams::operator=(const ToolAdditionalParams& other) {
    if (this == &other) return *this;
    name_ = other.name_;
    bottomDiameter_ = other.bottomDiameter_;
    topDiameter_ = other.topDiameter_;
    length_ = other.length_;
    roundingRadius_ = other.roundingRadius_;
    return *this;
}

ToolAdditionalParamsProp::ToolAdditionalParamsProp(const ToolAdditionalParamsProp& other) : document_(other.document_) {
    for (const auto& item : other.items_) {
        auto copy = std::make_unique<ToolAdditionalParams>(document_);
        *copy = *item;
        items_.push_back(std::move(copy));
    }
}

ToolAdditionalParamsProp& ToolAdditionalParamsProp::operator=(const ToolAdditionalParamsProp& other) {
    if (this == &other) return *this;
    // The elements join this list's document.
    std::vector<std::unique_ptr<ToolAdditionalParams>> items;
    for (const auto& item : other.items_) {
        auto copy = std::make_unique<ToolAdditionalParams>(document_);
        *copy = *item;
        items.push_back(std::move(copy));
    }
    items_ = std::move(items);
    return *this;
}

ToolAdditionalParams* ToolAdditionalParamsProp::GetParams(int index) const {
    if (index < 0 || index >= GetParamsCount()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

ToolAdditionalParams* ToolAdditionalParamsProp::AddParam() {
    items_.push_back(std::make_unique<ToolAdditionalParams>(document_));
    return items_.back().get();
}

ToolPartData* BaseToolProp::Data() const { return owner_ ? &owner_->GetPartData(slot_) : nullptr; }

bool ToolAdditionalProp::IsPresent() const { return Data() && Data()->present; }
int ToolAdditionalProp::GetCreateType() const { return Data() ? Data()->createType : 1; }

Geometry2D::Curve ToolAdditionalProp::GetContour(bool closed) const {
    if (!Data()) return {};
    Geometry2D::Curve curve = Data()->contour;
    if (closed && !curve.IsEmpty()) {
        const auto& first = curve.GetAt(0).GetStart();
        const auto& last = curve.GetAt(curve.GetCount() - 1).GetEnd();
        if (first != last) curve.AddLine(last, first);
    }
    return curve;
}

kvaux::RealParameter ToolAdditionalProp::GetCommonLength() const { return Data() ? Data()->length : kvaux::RealParameter(); }
void ToolAdditionalProp::SetCommonLength(kvaux::RealParameter length) {
    if (Data()) Data()->length = std::move(length);
}
CString ToolAdditionalProp::GetName() const { return Data() ? Data()->name : CString(); }
void ToolAdditionalProp::SetName(CString name) {
    if (Data()) Data()->name = std::move(name);
}

void ToolAdditionalProp::Set(Geometry2D::Curve contour, kvaux::RealParameter length) {
    if (!Data()) return;
    Data()->present = true;
    Data()->contour = std::move(contour);
    Data()->length = std::move(length);
}

ToolAdditionalParamsProp* ToolAdditionalProp::GetParamsProp() const {
    if (!Data() || slot_ == Slot::Shank) return nullptr;
    return &Data()->params;
}

void ToolAdditionalProp::CopyTo(Tool* target) const {
    if (!Data() || !target) return;
    ToolPartData& into = target->GetPartData(slot_);
    if (&into == Data()) return;
    into = *Data();
}

void ToolShankProp::SetNeedShank(bool need) {
    if (Data()) Data()->present = need;
}
kvaux::RealParameter ToolShankProp::GetLength() const { return Data() ? Data()->partLength : kvaux::RealParameter(); }
void ToolShankProp::SetLength(kvaux::RealParameter length) {
    if (Data()) Data()->partLength = std::move(length);
}
int ToolShankProp::GetConeParamType() const { return Data() ? Data()->coneType : 0; }
void ToolShankProp::SetConeParamType(int type) {
    if (Data()) Data()->coneType = type;
}
kvaux::RealParameter ToolShankProp::GetConeAngle() const { return Data() ? Data()->coneAngle : kvaux::RealParameter(0.0, L"rad"); }
void ToolShankProp::SetConeAngle(kvaux::RealParameter angle) {
    if (Data()) Data()->coneAngle = std::move(angle);
}
kvaux::RealParameter ToolShankProp::GetConeLength() const { return Data() ? Data()->coneLength : kvaux::RealParameter(); }
void ToolShankProp::SetConeLength(kvaux::RealParameter length) {
    if (Data()) Data()->coneLength = std::move(length);
}
kvaux::RealParameter ToolShankProp::GetDiameter() const { return Data() ? Data()->diameter : kvaux::RealParameter(); }
void ToolShankProp::SetDiameter(kvaux::RealParameter diameter) {
    if (Data()) Data()->diameter = std::move(diameter);
}

void ToolShankProp::Set(Geometry2D::Curve contour, kvaux::RealParameter length) {
    if (Data()) Data()->partLength = length;
    ToolAdditionalProp::Set(std::move(contour), std::move(length));
}

void Tool::SetDocument(CKvw32Doc* document) {
    document_ = document;
    holder_.params.SetDocument(document);
    extension_.params.SetDocument(document);
}

ToolPartData& Tool::GetPartData(BaseToolProp::Slot slot) {
    switch (slot) {
    case BaseToolProp::Slot::Shank: return shank_;
    case BaseToolProp::Slot::Holder: return holder_;
    case BaseToolProp::Slot::Extension: break;
    }
    return extension_;
}

void Tool::SetLogic(std::shared_ptr<IToolLogic> logic) {
    logic_ = std::move(logic);
    parameters_.SetType(logic_ ? logic_->GetParametersType() : nullptr);
}

Geometry2D::Curve Tool::GetContour() const {
    Geometry2D::Curve contour;
    for (uint32_t side : {ToolPartSide::Cutting, ToolPartSide::NonCutting}) {
        // A request names its tool without const; the logic only reads it.
        ToolGeometryRequest request(const_cast<Tool*>(this), 0, ToolGeometryParts::Contour, side);
        if (!request.Fill()) continue;
        for (const auto& segment : request.contour) contour.Add(segment->Clone());
    }
    return contour;
}

ToolGeometryRequest::ToolGeometryRequest(Tool* tool_, uint64_t context_, uint32_t partMask_, uint32_t side_)
    : tool(tool_), context(context_), partMask(partMask_), side(side_) {}

ToolGeometryRequest::~ToolGeometryRequest() = default;

bool ToolGeometryRequest::Fill() {
    if (!tool || !tool->GetLogic()) return false;
    return tool->GetLogic()->FillGeometry(*this);
}

namespace Tools {

double ExtensionHeightAsMounted(const Tool& tool) {
    const ToolExtensionProp& extension = tool.GetExtensionProp();
    if (!extension.HasExtension()) return 0.0;
    const kvaux::RealParameter& given = tool.GetAssemblyProp().GetExtensionHeight();
    const double height = given.GetValueAs(KVUnits::Meter);
    if (height > 0.0) return height;
    return extension.GetContour(true).GetBoundRect().Height();
}

DoubleValue GetMillDiameter(const Tool& tool) {
    const auto* logic = dynamic_cast<const Tools2::ToolLogicBase*>(tool.GetLogic());
    if (!logic) return DoubleValue(0.0, KVUnits::Meter);
    return DoubleValue(logic->GetCuttingDiameter(tool.GetParameters()), KVUnits::Meter);
}

}  // namespace Tools

}  // namespace Kavri::Cam
