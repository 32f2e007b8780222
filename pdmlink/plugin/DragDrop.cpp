#include "pdmlink/plugin/DragDrop.h"

#include "pdmlink/exchange/CamPdmXmlCreator.h"
#include "pdmlink/exchange/PdmCamCreator.h"
#include "pdmlink/plugin/Doors.h"

#include "kavri/host/Document.h"
#include "kavri/host/Xml.h"
#include "kavri/pdm/KVPDMWorkMix.h"

#include <stdexcept>

namespace Kavri::Cam::Pdm {
using Kavri::Cam::UI::DragDropData;

namespace {
void Refuse(DragDropData& data) {
    data.accepted = false;
    data.effect = UI::DropEffectNone;
}

PdmCamCreator CreatorFor(const std::pair<GUID, GUID>& pair, CKvw32Doc* document, const UI::DragObject& target) {
    if (CKVObject* object = target.AsModelObject())
        return PdmCamCreator(pair.second, pair.first, document, CamObjectRef(object));
    return PdmCamCreator(pair.second, pair.first, document, target.AsSpecialNode());
}
}  // namespace

std::vector<std::pair<GUID, GUID>> GetObjectUuid(const CString& text) {
    std::vector<std::pair<GUID, GUID>> pairs;
    kvaux::xml::Document document;
    if (!document.LoadXml(text.str())) return pairs;
    const kvaux::xml::Node root = document.GetRoot();
    if (!root) return pairs;
    const kvaux::xml::Node objects = root.GetChild(L"Objects");
    if (!objects) return pairs;
    for (const kvaux::xml::Node& element : objects.GetChildren()) {
        if (!element.GetChild(L"ParentHierarchyLink")) continue;
        const auto object = element.GetAttribute(L"Object");
        const auto reference = element.GetAttribute(L"Reference");
        if (!object || !reference) continue;
        try {
            pairs.emplace_back(ToGuid(*reference), ToGuid(*object));
        } catch (const std::exception&) {
            // A malformed pair names nothing; the others still count.
        }
    }
    return pairs;
}

void PdmDragDropExtension::StartDrag(DragDropData& data) {
    RunDoor(L"drag start", nullptr, [&data] {
        if (data.objects.empty()) return;
        CKVObject* object = data.objects.front().AsModelObject();
        if (!object || !KVPDMWorkMix::Instance().Connected()) return;
        CamPdmXmlCreator creator{CamObjectRef(object)};
        creator.SetRecursive(true);
        try {
            if (!IntegrationManager::MakeData(creator)) return;
        } catch (const UncarriedValue& e) {
            data.refusal = e.what();
            return;
        }
        data.text = CString(creator.GetXmlValue());
        data.accepted = true;
    });
}

void PdmDragDropExtension::DragOver(DragDropData& data) {
    CKvw32Doc* document = KVGetActiveDoc();
    RunDoor(
        L"drag over", document,
        [&data, document] {
            if (!document || document->IsChanging() || data.text.IsEmpty()) return Refuse(data);
            if (!KVPDMWorkMix::Instance().Connected()) return;
            const auto pairs = GetObjectUuid(data.text);
            for (const auto& pair : pairs) {
                PdmCamCreator creator = CreatorFor(pair, document, data.target);
                creator.SetCreationTry(true);
                const bool fits = IntegrationManager::MakeData(creator);
                data.accepted = true;
                data.effect = fits ? UI::DropEffectCopy : UI::DropEffectNone;
                if (!fits) return;
            }
        },
        [&data] { Refuse(data); });
}

void PdmDragDropExtension::Dropped(DragDropData& data) {
    CKvw32Doc* document = KVGetActiveDoc();
    RunDoor(
        L"drop", document,
        [&data, document] {
            if (!document || data.text.IsEmpty()) return Refuse(data);
            if (!KVPDMWorkMix::Instance().Connected()) return;
            const auto pairs = GetObjectUuid(data.text);
            if (pairs.empty()) return;
            if (!document->BeginChanges(CString(L"Created cam objects from pdm"))) return Refuse(data);
            for (const auto& pair : pairs) {
                PdmCamCreator creator = CreatorFor(pair, document, data.target);
                creator.SetRecursive(true);
                if (!IntegrationManager::MakeData(creator)) {
                    document->CancelChanges(true);
                    return;
                }
            }
            document->EndChanges(true, false);
            document->Regenerate3D();
        },
        [&data] { Refuse(data); });
}

}  // namespace Kavri::Cam::Pdm
