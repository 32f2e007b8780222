#include "ui/milling/ElementListOperations.h"

#include "engine/framework/ConverterFunctionsElements.h"
#include "kavri/host/Document.h"
#include "kavri/host/GeometricBody.h"
#include "kavri/host/Identification.h"
#include "kavri/kvpk/Accessors.h"

#include <algorithm>

namespace Kavri::Cam::MW::UI::Milling {

ElementIdentity IdentifyElement(const ModelRefValue& value, CKvw32Doc& document) {
    ElementIdentity identity{value.GetReference(), {}};
    const GenericObjectInfo info = value.GetValue(document);
    if (const ShortKVObjectIDArray* chain = info.key.GetChain()) identity.chain = chain->ids;
    return identity;
}

std::vector<int> FindRepeatedElements(const std::vector<ElementIdentity>& identities) {
    std::vector<int> repeated;
    for (size_t i = 0; i < identities.size(); ++i)
        if (std::find(identities.begin(), identities.begin() + static_cast<std::ptrdiff_t>(i), identities[i]) !=
            identities.begin() + static_cast<std::ptrdiff_t>(i))
            repeated.push_back(static_cast<int>(i));
    return repeated;
}

namespace {

// Removes the entries at the ascending indices, last first, so the others keep their places.
bool RemoveAtIndices(const CollectionParameterAccessor& list, const std::vector<int>& indices) {
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) list.RemoveAt(*it);
    return !indices.empty();
}

}  // namespace

bool RemoveDuplicateElements(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document) {
    std::vector<ElementIdentity> identities;
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const BaseValue* item = elements.GetAt(i);
        const ModelRefValue* reference = item ? item->AsModelRef() : nullptr;
        identities.push_back(reference ? IdentifyElement(*reference, document) : ElementIdentity{});
    }
    return RemoveAtIndices(elements, FindRepeatedElements(identities));
}

bool RemoveMissingAndDuplicateElements(CollectionParameterAccessorT<ModelRefValue>& elements, CKvw32Doc& document) {
    std::vector<ElementIdentity> identities;
    std::vector<int> kept;
    std::vector<int> dropped;
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const BaseValue* item = elements.GetAt(i);
        const ModelRefValue* reference = item ? item->AsModelRef() : nullptr;
        if (!reference || !reference->GetValue(document).object) {
            dropped.push_back(i);
            continue;
        }
        identities.push_back(IdentifyElement(*reference, document));
        kept.push_back(i);
    }
    for (int repeated : FindRepeatedElements(identities)) dropped.push_back(kept[static_cast<size_t>(repeated)]);
    std::sort(dropped.begin(), dropped.end());
    return RemoveAtIndices(elements, dropped);
}

bool RemoveDuplicateElements(AggregateCollectionParameterAccessorT<TargetElementParametersAccessor>& elements,
                             CKvw32Doc& document) {
    std::vector<ElementIdentity> identities;
    const int count = elements.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto group = elements.GetAt(i);
        identities.push_back(group ? IdentifyElement(ModelRefValue(group->Element.GetValue()), document)
                                   : ElementIdentity{});
    }
    return RemoveAtIndices(elements, FindRepeatedElements(identities));
}

GenericObjectKey CopiedGeometryKey(const CamGeometryWrap& geometry) {
    const GenericObjectInfo info = geometry.GetInfo();
    CKVObject* object = info.object;
    if (Operation3DBase* operation = object ? object->AsOperation() : nullptr)
        if (auto* body = dynamic_cast<CKVBodyRepresentation*>(operation->GetTopOperation(true)))
            return GenericObjectKey(body);
    return info;
}

void AppendGeometries(CollectionParameterAccessorT<ModelRefValue>& elements,
                      const std::vector<CamGeometryWrap>& geometries) {
    for (const CamGeometryWrap& geometry : geometries) {
        ModelRefValue reference;
        reference.SetValue(CopiedGeometryKey(geometry));
        elements.Add(reference);
    }
}

bool IsEdgeBetweenFaces(const GenericObjectInfo& info) {
    if (!ConverterFunctions::IsEdge(info)) return false;
    const IdentifyElem* element = info.object->AsIdentify();
    const std::optional<PK_EDGE_types_t> types = kvpk::EdgeAccessor(element->GetEntityTag()).GetType();
    return types && types->fins_type == PK_EDGE_fins_type_normal_c;
}

}  // namespace Kavri::Cam::MW::UI::Milling
