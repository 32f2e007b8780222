#include "ui/milling/StartPointMarkers.h"

#include "engine/framework/ConverterFunctionsLcs.h"
#include "kavri/geometry/Algorithms.h"
#include "kavri/host/CamObjects.h"
#include "kavri/host/Document.h"
#include "kavri/host/ModelAlgorithms.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Text.h"
#include "kavri/kvpk/Accessors.h"
#include "kavri/kvpk/Error.h"
#include "kavri/scene/DocumentScene.h"
#include "kavri/scene/Labels.h"

#include <set>

namespace Kavri::Cam::MW::UI::Milling {

using KVM::SSE::Vector3d;

void SetStartPointValue(TargetElementParametersAccessor& row, int wire, const DoubleValue& value) {
    if (wire < 0) return;
    while (row.StartPoints.GetCount() <= wire)
        row.StartPoints.Add(AggregateValue(Parameters(StartPointParametersAccessor::GetType())));
    if (const auto point = row.StartPoints.GetAt(wire)) point->Value.SetValue(value);
}

void SetStartPointValue(TargetElementList& list, int element, int wire, const DoubleValue& value) {
    if (element < 0 || element >= list.GetCount()) return;
    if (const auto row = list.GetAt(element)) SetStartPointValue(*row, wire, value);
}

namespace {

void AppendPieces(std::vector<kvpk::SharedEntityPtr>& out, int body, const KVM::SSE::Matrix4d& placement) {
    for (auto& piece : Algorithms::WireOutlineCalculator::GetDisjoinWires(body, placement))
        if (piece) out.emplace_back(std::move(piece));
}

// Every item the host titles "translate to point", from the last to the first.
void RemoveTranslateToPoint(mnp3d::PopupMenu& menu) {
    const std::wstring title = Kavri::I18n::Translate(L"Manipulators.PointOnPath.PopupMenu.TranslateToPoint.Full").str();
    for (int i = menu.GetItemCount() - 1; i >= 0; --i)
        if (menu.GetItemText(i) == title) menu.RemoveItem(i);
}

}  // namespace

std::vector<kvpk::SharedEntityPtr> GetDisjointWires(const GenericObjectInfo& info) {
    std::vector<kvpk::SharedEntityPtr> wires;
    if (!info.object) return wires;
    if (auto* profile = dynamic_cast<Profile2Dto3D*>(info.object)) {
        for (auto& curve : Algorithms::WireOutlineCalculator::Get(*profile))
            if (curve) wires.emplace_back(std::move(curve));
        return wires;
    }
    if (const IdentifyElem* element = info.object->AsIdentify()) {
        if (kvpk::UniqueEntityPtr<int> outline = Algorithms::WireOutlineCalculator::Get(*element))
            AppendPieces(wires, outline.get(), KVM::SSE::Matrix4d::IDENTITY);
        return wires;
    }
    if (const auto bodies = GeometryHelper::GetBodyInfosEnum(info))
        for (const PKBodyInfo& body : bodies) AppendPieces(wires, body.body.GetEntity(), body.placement);
    return wires;
}

uint64_t ObjectKeyOf(const GenericObjectInfo& info) {
    return info.object ? info.object->GetObjectID().GetValue() : 0;
}

CString StartPointLabelText(const Vector3d& modelPoint, const MCS* mcs, const CKvw32Doc& document) {
    const Vector3d local = ConverterFunctions::GetLcs(mcs).GlobalToLocal(modelPoint);
    const kvtypes::Unit* unit = document.GetLinearUnit() ? document.GetLinearUnit() : KVUnits::Millimeter.GetUnit();
    auto shown = [unit](double metres) { return kvtypes::Unit::Convert(metres, KVUnits::Meter.GetUnit(), unit); };
    return FormatString(L"X=%.2f\nY=%.2f\nZ=%.2f", shown(local.x), shown(local.y), shown(local.z));
}

StartPointMarkers::StartPointMarkers(CKvw32Doc& document, ListAccess list, McsAccess mcs)
    : document_(document), list_(std::move(list)), mcs_(std::move(mcs)) {}

StartPointMarkers::~StartPointMarkers() { Clear(); }

void StartPointMarkers::Clear() {
    RemoveLabel();
    entries_.clear();
}

void StartPointMarkers::Update(mnp3d::IManipHost* host) {
    // What the list holds now, per picked object.
    std::map<uint64_t, std::vector<Entry>> listed;
    list_([&](TargetElementList& list) {
        const int count = list.GetCount();
        for (int i = 0; i < count; ++i) {
            const auto row = list.GetAt(i);
            if (!row) continue;
            const GenericObjectInfo info = row->Element.GetObjectInfo(document_);
            if (!info.object) continue;
            const std::vector<kvpk::SharedEntityPtr> wires = GetDisjointWires(info);
            for (int j = 0; j < static_cast<int>(wires.size()); ++j) {
                Entry entry;
                entry.wire = wires[static_cast<size_t>(j)];
                entry.element = i;
                entry.wireIndex = j;
                kvpk::WireAccessor wire(entry.wire.GetEntity());
                entry.closed = wire.GetInfo().closed;
                entry.reverse = row->Reverse.GetValue();
                if (!entry.closed) {
                    entry.position = wire.FindLength() * 1000.0;
                } else if (j < row->StartPoints.GetCount()) {
                    if (const auto stored = row->StartPoints.GetAt(j))
                        entry.position = stored->Value.GetValueAs(KVUnits::Millimeter);
                }
                // A wire that cannot be measured stands at 0; its failure is not the caller's.
                kvpk::concurrency::Manager::flushLastError(false);
                listed[ObjectKeyOf(info)].push_back(std::move(entry));
            }
        }
    });

    for (auto it = entries_.begin(); it != entries_.end();)
        it = listed.count(it->first) ? std::next(it) : entries_.erase(it);
    if (!host) return;

    for (auto& [key, fresh] : listed) {
        if (entries_.count(key)) continue;
        std::vector<Entry>& kept = entries_[key];
        for (Entry& entry : fresh) {
            entry.marker = std::make_shared<mnp3d::PointOnPathManip>(host);
            mnp3d::PointOnPathManip* marker = entry.marker.get();
            marker->SetWire(entry.wire, kWireMethod, true);
            mnp3d::PositionElem* handle = marker->GetPositionElem();
            handle->SetDraggable(entry.closed);
            handle->SetClickable(entry.closed);
            handle->SetParts(kHandleParts);
            handle->SetColor(kHandleColor);
            handle->SetVisible(true);
            if (!translateToPoint_) RemoveTranslateToPoint(handle->GetPopupMenu());
            if (entry.closed || entry.reverse) marker->SetPosition(entry.position, -1, true);
            const int element = entry.element;
            const int wireIndex = entry.wireIndex;
            const double position = entry.position;
            list_([&](TargetElementList& list) {
                SetStartPointValue(list, element, wireIndex, DoubleValue(position, KVUnits::Millimeter));
            });
            const uint64_t objectKey = key;
            mnp3d::Manip::ElemEvent::Connect(marker->EvOnDrag3D(), [this, marker](mnp3d::DragElem*) { ShowLabel(marker); });
            mnp3d::Manip::ElemEvent::Connect(marker->EvOnEndDrag3D(), [this, marker, objectKey, wireIndex](mnp3d::DragElem*) {
                Commit(marker, objectKey, wireIndex);
            });
            kept.push_back(std::move(entry));
        }
    }
}

void StartPointMarkers::SetVisible(bool visible) {
    for (auto& [key, entries] : entries_)
        for (Entry& entry : entries)
            if (entry.marker) entry.marker->SetVisible(visible);
}

void StartPointMarkers::OnRowReversed(int element) {
    uint64_t key = 0;
    list_([&](TargetElementList& list) {
        if (element < 0 || element >= list.GetCount()) return;
        if (const auto row = list.GetAt(element)) key = ObjectKeyOf(row->Element.GetObjectInfo(document_));
    });
    const auto found = entries_.find(key);
    if (!key || found == entries_.end()) return;
    for (Entry& entry : found->second) {
        if (entry.closed) continue;
        entry.reverse = !entry.reverse;
        if (!entry.marker) continue;
        if (entry.reverse)
            entry.marker->SetPosition(entry.position, -1, true);
        else
            entry.marker->ResetPosition(0, nullptr, 0);
    }
}

void StartPointMarkers::RefreshDirections() {
    list_([&](TargetElementList& list) {
        const int count = list.GetCount();
        for (int i = 0; i < count; ++i) {
            const auto row = list.GetAt(i);
            if (!row) continue;
            const auto found = entries_.find(ObjectKeyOf(row->Element.GetObjectInfo(document_)));
            if (found == entries_.end()) continue;
            const bool reverse = row->Reverse.GetValue();
            for (Entry& entry : found->second) {
                entry.reverse = reverse;
                if (entry.closed || !entry.marker) continue;
                // A negative length counts from the wire's end: forwards the
                // handle mirrors its place onto the start side.
                entry.marker->SetPosition(reverse ? entry.position : -entry.marker->GetDynamicPosition(), -1, true);
            }
        }
    });
}

void StartPointMarkers::ShowLabel(mnp3d::PointOnPathManip* marker) {
    const Vector3d point = marker->GetDynamicGeom().GetModelPoint();
    const CString text = StartPointLabelText(point, mcs_ ? mcs_() : nullptr, document_);
    if (!label_) {
        auto* label = new CKV3dActiveTextLabel();
        label->SetBackgroundColor(kLabelColor);
        label->SetTransparentColor(kLabelColor);
        label->SetTransparency(kLabelTransparency);
        labelHandle_ = CLabelManager::GetLabelManager().AddLabel(AbstractIntIdentifier(0, kLabelIdentity, 0, 0, 0),
                                                                 Kavri::Scene::DocumentScene::Of(&document_), label, true);
        label_ = label;
    }
    label_->SetAnchorAndOffset({static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)}, 40,
                               -100);
    label_->SetText(text);
}

void StartPointMarkers::RemoveLabel() {
    if (!label_) return;
    CLabelManager::GetLabelManager().RemoveLabel(&document_, labelHandle_, false);
    label_ = nullptr;
    labelHandle_ = 0;
}

void StartPointMarkers::Commit(mnp3d::PointOnPathManip* marker, uint64_t key, int wireIndex) {
    RemoveLabel();
    const DoubleValue value(marker->GetDynamicPosition(), KVUnits::Millimeter);
    list_([&](TargetElementList& list) {
        const int count = list.GetCount();
        for (int i = 0; i < count; ++i)
            if (const auto row = list.GetAt(i); row && ObjectKeyOf(row->Element.GetObjectInfo(document_)) == key)
                SetStartPointValue(*row, wireIndex, value);
    });
    // The stored place of a closed wire follows the drop.
    if (const auto found = entries_.find(key); found != entries_.end())
        for (Entry& entry : found->second)
            if (entry.marker.get() == marker) entry.position = value.GetValue();
}

}  // namespace Kavri::Cam::MW::UI::Milling
