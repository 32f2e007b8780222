#include "kavri/host/ModelObject.h"

#include "kavri/host/Document.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {
// A change of an object's texts that a cancelled change scope takes back.
void RecordAttributes(CKvw32Doc* document, const Kavri::Cam::TextAttributes& before, Kavri::Cam::TextAttributes& attributes) {
    if (document) document->RecordUndo([&attributes, before] { attributes = before; });
}
}  // namespace

bool CKVObject::SetTextAttrib(std::wstring_view name, std::wstring_view text, bool) {
    const Kavri::Cam::TextAttributes before = attributes_;
    if (!attributes_.Set(name, text)) return false;
    RecordAttributes(document_, before, attributes_);
    return true;
}

bool CKVObject::DeleteAttrib(std::wstring_view name, bool) {
    const Kavri::Cam::TextAttributes before = attributes_;
    if (!attributes_.Delete(name)) return false;
    RecordAttributes(document_, before, attributes_);
    return true;
}

const CString& CKVObject::GetDescription(bool) const { return description_; }

CString KVObjectID::toString() const { return CString(std::to_wstring(value_)); }

KVObjectID KVObjectID::fromString(const CString& text) {
    const std::string digits = text.ToUtf8();
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return KVObjectID();
    return KVObjectID(value);
}

const char* GroupTypeName(int groupType) {
    switch (groupType) {
        case GR_Loop: return "loop";
        case GR_Edge: return "edge";
        case GR_Workplane: return "workplane";
        case GR_CoordinateSystem: return "coordinate system";
        case GR_Body: return "body";
        case GR_Path3D: return "path";
        case GR_Point3D: return "point";
        case GR_Picture117:
        case GR_Picture336: return "picture";
        case GR_Profile3D: return "profile";
        case GR_TopologyElement: return "picked element";
        case GR_ImportedBody: return "imported body";
        case GR_SafetyZone: return "safety zone";
        case GR_Part: return "part";
        case GR_Stock: return "stock";
        case GR_Fixture: return "fixture";
        case GR_MachineCoordinateSystem: return "machine coordinate system";
        case GR_Hole3D: return "threaded hole";
        case GR_ThreadOperation: return "thread";
        case GR_MovementZone: return "movement zone";
        default: return "object";
    }
}

void SimpleParentsArray::insert(CKVObject* object) {
    if (object && !contains(object)) items_.push_back(object);
}

bool SimpleParentsArray::contains(const CKVObject* object) const {
    return std::find(items_.begin(), items_.end(), object) != items_.end();
}

void CKVObject::GetParents(CParentsArray&) const {}

bool SelScnObj::GetBox(double[6], bool) const { return false; }
