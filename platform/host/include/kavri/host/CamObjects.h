#pragma once
// The objects of a CAM job: the part to make, the stock it is made from, the
// fixtures that hold it, the safety and movement zones and the machine
// coordinate system. Part, stock and fixture refer to body objects of the
// document.

#include "kavri/host/Materials.h"
#include "kavri/host/ObjectInfo.h"
#include "kavri/host/RealParameter.h"
#include "kavri/host/SketchObjects.h"
#include "kavri/host/Values.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kvmath {
enum CartesianCoord : int { X = 0, Y = 1, Z = 2 };
}  // namespace kvmath

namespace Kavri::Cam {

// An object made of other objects of the document (the referenced bodies).
class ReferencingObject : public SelScnObj {
public:
    const std::vector<GenericObjectInfo>& GetReferencedObjects() const { return referenced_; }
    void AddReferencedObject(SelectableObject* object);
    // The placed bodies of one referenced object (empty for an object this
    // one does not refer to).
    std::vector<GeometricBody*> SolidsByRefObj(const GenericObjectInfo& info) const;
    // Every body of every referenced object, owner ids set.
    std::shared_ptr<IEnumerable<PKBodyInfo>> GetPKBodyInfos() const;
    // Each referenced scene object with the placement it is used at (the
    // identity: referenced objects are used where they are).
    std::vector<std::pair<SelScnObj*, KVM::SSE::Matrix4d>> GetReferencedBodiesAndTransform() const;
    std::vector<GeometricBody*> GetSolids() const override;
    bool GetBox(double box[6], bool exact) const override;
    void GetParents(CParentsArray& parents) const override;

private:
    std::vector<GenericObjectInfo> referenced_;
};

// The machining allowance of one object: one common allowance (type 0), or
// separate axial and radial allowances (type 1).
class PartAllowanceData {
public:
    PartAllowanceData() = default;
    static PartAllowanceData Common(const DoubleValue& common);
    static PartAllowanceData AxialRadial(const DoubleValue& axial, const DoubleValue& radial);

    int GetType() const { return type_; }
    const DoubleValue& GetCommonAllowance() const { return common_; }
    const DoubleValue& GetAxialAllowance() const { return axial_; }
    const DoubleValue& GetRadialAllowance() const { return radial_; }
    friend bool operator==(const PartAllowanceData& a, const PartAllowanceData& b);

private:
    int type_ = 0;
    DoubleValue common_{0.0, KVUnits::Millimeter};
    DoubleValue axial_{0.0, KVUnits::Millimeter};
    DoubleValue radial_{0.0, KVUnits::Millimeter};
};

// The part's global allowance and the allowances set for single referenced
// objects (by their index among the part's referenced objects).
class PartAllowanceProp {
public:
    const PartAllowanceData& GetGlobalAllowanceData() const { return global_; }
    void SetGlobalAllowanceData(const PartAllowanceData& data) { global_ = data; }
    bool HasLocalAllowanceData(int index) const { return local_.contains(index); }
    void SetLocalAllowanceData(int index, const PartAllowanceData& data) { local_[index] = data; }
    // The object's own allowance when it has one, else the global one.
    const PartAllowanceData& GetFinalAllowanceData(int index) const;
    // Whether every object ends with the same allowance.
    bool IsAllDataSame() const;

private:
    PartAllowanceData global_;
    std::map<int, PartAllowanceData> local_;
};

class Part : public ReferencingObject {
public:
    int GetGroupType() const override { return GR_Part; }
    PartAllowanceProp& GetAllowanceProp() { return allowance_; }
    const PartAllowanceProp& GetAllowanceProp() const { return allowance_; }
    VisualProperty& GetVisualProperty() { return visual_; }
    const VisualProperty& GetVisualProperty() const { return visual_; }
    // The mass: its solids' volume times the density of its material while
    // the mass is the default (zero without material), else the stored one.
    DoubleValue GetMass() const;
    bool IsMassDefault() const { return mass_.IsMassDefault(); }
    void SetMassDefault(bool isDefault) { mass_.SetMassDefault(isDefault); }
    void SetMass(const DoubleValue& mass) { mass_.SetStoredMass(mass); }

private:
    PartAllowanceProp allowance_;
    VisualProperty visual_{*this};
    MassProp mass_;
};

// How a bounding-body stock encloses what it is made for: as a block (type
// 0) or a cylinder (type 1).
class BaseBoundingParameters {
public:
    int GetType() const { return type_; }
    // The flag asks nothing different here.
    void SetType(int type, bool flag);

private:
    int type_ = 0;
};

class BoundingBodyStockProp {
public:
    BaseBoundingParameters& GetParameters() { return parameters_; }
    const BaseBoundingParameters& GetParameters() const { return parameters_; }
    // How the thickness of a cylinder stock is given (the host's codes).
    int GetThicknessType() const { return thicknessType_; }
    void SetThicknessType(int type) { thicknessType_ = type; }

private:
    BaseBoundingParameters parameters_;
    int thicknessType_ = 0;
};

// The sizes of a stock. A block: dimension 0 its length (X), 1 its width (Y),
// 2 its height (Z); a cylinder: 2 its height, 3 its diameter.
class StockDimensionProp {
public:
    static constexpr int kCount = 4;
    // Zero millimetres outside 0 .. kCount - 1.
    kvaux::RealParameter GetDimension(int index) const;
    // False, with nothing changed, outside 0 .. kCount - 1.
    bool SetDimension(int index, kvaux::RealParameter value);

private:
    std::array<kvaux::RealParameter, kCount> dimensions_{
        kvaux::RealParameter(0.0, L"mm"), kvaux::RealParameter(0.0, L"mm"), kvaux::RealParameter(0.0, L"mm"),
        kvaux::RealParameter(0.0, L"mm")};
};

// Stock kinds: made of bodies (0), a body bounding what it is made for (1),
// a profile extruded (2), a contour revolved (3), a section revolved (4).
namespace StockTypes {
inline constexpr int Body = 0;
inline constexpr int BoundingBody = 1;
inline constexpr int Extrusion = 2;
inline constexpr int ContourRotation = 3;
inline constexpr int SectionRotation = 4;
}  // namespace StockTypes

class Stock;

// The material use of a stock: the mass of the stock and how much of it the
// part uses.
class MaterialUtilStockProp {
public:
    explicit MaterialUtilStockProp(const Stock& stock) : stock_(&stock) {}
    bool GetMaterialUtilState() const { return state_; }
    void SetMaterialUtilState(bool on) { state_ = on; }
    // The material the stock is of: its visual material; null without one.
    Material3DBase* GetFinalMaterial() const;
    bool IsMassDefault() const { return mass_.IsMassDefault(); }
    void SetMassDefault(bool isDefault) { mass_.SetMassDefault(isDefault); }
    const DoubleValue& GetMass() const { return mass_.GetStoredMass(); }
    // The flag asks nothing different here.
    void SetMass(const DoubleValue& mass, bool flag);
    // The objects' volume times the material's density, in kilograms.
    static DoubleValue CalculateMass(const Material3DBase& material, const std::vector<const SelScnObj*>& objects);
    // The part's mass over the stock's; 0 for a stock without mass.
    static double CalculateMaterialUtil(const DoubleValue& partMass, const DoubleValue& stockMass);
    // The objects chosen as the part the utilisation is measured for; when
    // none are chosen the stock's own referenced objects count.
    bool IsPartSelectVisible() const { return !objects_.empty(); }
    std::vector<const SelScnObj*> GetObjects(bool flag) const;
    void SetObjects(std::vector<const SelScnObj*> objects) { objects_ = std::move(objects); }

private:
    const Stock* stock_;
    bool state_ = false;
    MassProp mass_;
    std::vector<const SelScnObj*> objects_;
};

class Stock : public ReferencingObject {
public:
    int GetGroupType() const override { return GR_Stock; }
    VisualProperty& GetVisualProperty() { return visual_; }
    const VisualProperty& GetVisualProperty() const { return visual_; }
    MaterialUtilStockProp& GetMaterialUtilProp() { return materialUtil_; }
    const MaterialUtilStockProp& GetMaterialUtilProp() const { return materialUtil_; }
    int GetStockType() const { return stockType_; }
    // False, with nothing changed, for a type outside 0-4.
    bool ChangeStockType(int type);
    BoundingBodyStockProp& GetBoundingBodyProp() { return bounding_; }
    const BoundingBodyStockProp& GetBoundingBodyProp() const { return bounding_; }
    StockDimensionProp& GetDimensionProp() { return dimensions_; }
    const StockDimensionProp& GetDimensionProp() const { return dimensions_; }
    // The placement the stock's referenced objects are used at: the identity,
    // they are used where they are.
    KVM::SSE::Matrix4d GetFinalTransformation() const { return KVM::SSE::Matrix4d::IDENTITY; }

private:
    int stockType_ = StockTypes::Body;
    BoundingBodyStockProp bounding_;
    StockDimensionProp dimensions_;
    VisualProperty visual_{*this};
    MaterialUtilStockProp materialUtil_{*this};
};

class Fixture : public ReferencingObject {
public:
    int GetGroupType() const override { return GR_Fixture; }
    // The distance tools keep from the fixture.
    const DoubleValue& GetSafetyDistance() const { return safetyDistance_; }
    void SetSafetyDistance(const DoubleValue& distance) { safetyDistance_ = distance; }

private:
    DoubleValue safetyDistance_{0.0, KVUnits::Meter};
};

// The machine coordinate system of a machining.
class MCS : public LCSystem2Dto3D {
public:
    using LCSystem2Dto3D::LCSystem2Dto3D;
    int GetGroupType() const override { return GR_MachineCoordinateSystem; }
};

// Safety zone kinds.
enum class SafetyZoneType : int { Point = 1, Plane = 2 };

class SafetyZoneProp {
public:
    // The coordinate of the zone's position along the axis, when it is set.
    bool GetVarPosition(kvmath::CartesianCoord axis, kvaux::RealParameter& value) const;
    void SetVarPosition(kvmath::CartesianCoord axis, const kvaux::RealParameter& value);
    // Colour as 0xRRGGBB.
    uint32_t GetColor() const { return color_; }
    void SetColor(uint32_t color) { color_ = color; }

private:
    std::array<std::optional<kvaux::RealParameter>, 3> position_;
    uint32_t color_ = 0xFF8000;
};

// How a point zone is drawn: the size of its marker.
class PointSafetyZoneProp {
public:
    const kvaux::RealParameter& GetVisualSize() const { return visualSize_; }
    void SetVisualSize(kvaux::RealParameter size) { visualSize_ = std::move(size); }
    int GetDrawStyle() const { return drawStyle_; }
    void SetDrawStyle(int style) { drawStyle_ = style; }

private:
    kvaux::RealParameter visualSize_{0.01, L"m"};
    int drawStyle_ = 0;
};

// A plane zone's extent: the length along the zone system's X axis, the
// width along its Y axis; and how it is drawn (transparency 0 opaque to 1).
class PlaneSafetyZoneProp {
public:
    const kvaux::RealParameter& GetPlaneWidth() const { return width_; }
    const kvaux::RealParameter& GetPlaneLength() const { return length_; }
    void SetSize(kvaux::RealParameter length, kvaux::RealParameter width);
    double GetTransparency() const { return transparency_; }
    void SetTransparency(double transparency) { transparency_ = transparency; }

private:
    kvaux::RealParameter length_;
    kvaux::RealParameter width_;
    double transparency_ = 0.5;
};

// A point or a plane that tools keep clear of and retract to.
class SafetyZone : public SelScnObj {
public:
    SafetyZone(SafetyZoneType type, const LCSystem& system) : type_(type), system_(system) {}

    int GetGroupType() const override { return GR_SafetyZone; }
    int GetType() const { return static_cast<int>(type_); }
    // The zone's coordinate system: the origin at the zone's position when all
    // three coordinates are set, else at the system's own origin. The flag
    // asks nothing different here.
    LCSystem GetGeomLCS(bool flag) const;
    SafetyZoneProp& GetBaseProp() { return base_; }
    const SafetyZoneProp& GetBaseProp() const { return base_; }
    PointSafetyZoneProp& GetPointProp() { return point_; }
    const PointSafetyZoneProp& GetPointProp() const { return point_; }
    PlaneSafetyZoneProp& GetPlaneProp() { return plane_; }
    const PlaneSafetyZoneProp& GetPlaneProp() const { return plane_; }
    // Points and workplanes the zone is placed by.
    const std::vector<GenericObjectInfo>& GetReferencedObjects() const { return referenced_; }
    void AddReferencedObject(SelectableObject* object) { referenced_.emplace_back(object); }
    bool GetBox(double box[6], bool exact) const override;

private:
    SafetyZoneType type_;
    LCSystem system_;
    SafetyZoneProp base_;
    PointSafetyZoneProp point_;
    PlaneSafetyZoneProp plane_;
    std::vector<GenericObjectInfo> referenced_;
};

// Where movements of a machining begin and end.
class MovementZone : public SelScnObj {
public:
    int GetGroupType() const override { return GR_MovementZone; }
    // The begin and end objects (points), or null.
    SelScnObj* GetBeginPoint() const { return begin_; }
    SelScnObj* GetEndPoint() const { return end_; }
    void SetPoints(SelScnObj* begin, SelScnObj* end) { begin_ = begin; end_ = end; }

private:
    SelScnObj* begin_ = nullptr;
    SelScnObj* end_ = nullptr;
};

}  // namespace Kavri::Cam
