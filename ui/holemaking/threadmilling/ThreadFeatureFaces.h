#pragma once
// What a picked hole feature or thread feature gives the thread-milling
// rows: the thread's faces in order and, for a thread feature, the thread's
// own sizes. Faces the document no longer resolves stay in the list as null,
// so a caller sees where the thread had them.

#include "kavri/host/Values.h"
#include "kavri/scene/PickFilters.h"

#include <optional>
#include <vector>

class SelectableObject;
class CKvw32Doc;

namespace Kavri::Cam::UI {
class IStrategyFormContext;
}

namespace Kavri::Cam::MW::HoleMaking {

struct ThreadFaceSource {
    std::vector<SelectableObject*> faces;
    // The thread feature's nominal diameter, length and pitch; none for the
    // faces of a hole feature, whose sizes come from each face's measures.
    bool isThreadFeature = false;
    std::optional<DoubleValue> diameter;
    std::optional<DoubleValue> length;
    std::optional<DoubleValue> pitch;
};

// Measure properties of a face: the thread's diameter, pitch and length.
inline constexpr int kThreadDiameterMeasure = 202;
inline constexpr int kThreadPitchMeasure = 203;
inline constexpr int kThreadLengthMeasure = 245;

// The faces of a hole feature (those with a thread length) or of a thread
// feature; nothing when the object is neither.
std::optional<ThreadFaceSource> FindThreadFaces(SelectableObject* object, Cam::UI::IStrategyFormContext& context);

// The document's bodies with threaded holes, for the threaded-hole pick filter.
Pemlo::ThreadHolesMap FindThreadHoleBodies(CKvw32Doc* document);

// A measure property of a face, or nothing when the face has none.
std::optional<DoubleValue> FaceMeasure(const SelectableObject* face, int key);

}  // namespace Kavri::Cam::MW::HoleMaking
