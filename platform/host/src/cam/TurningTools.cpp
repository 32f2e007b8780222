#include "kavri/host/TurningTools.h"

#include "kavri/host/Machining.h"

#include "../parameters/ParameterTable.h"
#include "ToolAccessorBinding.h"
#include "ToolBodies.h"
#include "TurningInserts.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Kavri::Cam::ToolLogics {
namespace {

using Geometry2D::Curve;
using KVM::SSE::Matrix3d;
using KVM::SSE::Vector2d;
namespace Shapes = TurningShapes;

constexpr double kDegree = std::numbers::pi / 180.0;

// ---------------------------------------------------------------------------
// Parameter tables
// ---------------------------------------------------------------------------

using HostTypes::Kind;
enum class Enum { None, PlateType, Side, Direction, Holder, Radius, Hand };

struct TurningMember {
    const wchar_t* name;
    const wchar_t* uid;  // null: the type's identifier with the last word 0x100 + the position
    Kind kind;
    double value;  // default: millimetres, degrees, an integer or 0/1
    Enum values = Enum::None;
};

constexpr Kind L = Kind::Length;
constexpr Kind A = Kind::Angle;
constexpr Kind I = Kind::Int;

std::shared_ptr<EnumDescriptors> Descriptors(const wchar_t* name, std::vector<EnumDescriptor> entries) {
    return std::make_shared<EnumDescriptors>(CString(name), CString(L"kavricam-host"), std::move(entries));
}

std::shared_ptr<EnumDescriptors> EnumOf(Enum values) {
    static const auto plate = Descriptors(L"PlateType", {{L"TwoEdge", L"Two-edge bit", IntValue(0)},
                                                         {L"Rhombic", L"Rhombic insert", IntValue(1)},
                                                         {L"Parallelogram", L"Parallelogram insert", IntValue(2)},
                                                         {L"Triangle", L"Triangular insert", IntValue(3)},
                                                         {L"Circle", L"Round insert", IntValue(4)},
                                                         {L"Polygonal", L"Polygonal insert", IntValue(5)}});
    static const auto side = Descriptors(L"ToolSide", {{L"Right", L"Right hand", IntValue(1)},
                                                       {L"Left", L"Left hand", IntValue(2)}});
    static const auto direction = Descriptors(L"ToolDirection", {{L"Axial", L"Along the axis", IntValue(1)},
                                                                 {L"Radial", L"At the axis", IntValue(2)},
                                                                 {L"RadialTurned", L"At the axis, turned over", IntValue(3)}});
    static const auto holder = Descriptors(L"HolderType", {{L"Square", L"Square shank", IntValue(0)},
                                                           {L"Round", L"Round bar", IntValue(1)}});
    static const auto radius = Descriptors(L"RadiusType", {{L"Same", L"Both corners the first radius", IntValue(0)},
                                                           {L"Separate", L"Each corner its own radius", IntValue(1)}});
    static const auto hand = Descriptors(L"ThreadHand", {{L"Right", L"Right-hand threads", IntValue(1)},
                                                         {L"Left", L"Left-hand threads", IntValue(-1)},
                                                         {L"Both", L"Both hands", IntValue(0)}});
    switch (values) {
        case Enum::PlateType: return plate;
        case Enum::Side: return side;
        case Enum::Direction: return direction;
        case Enum::Holder: return holder;
        case Enum::Radius: return radius;
        case Enum::Hand: return hand;
        case Enum::None: break;
    }
    return nullptr;
}

// The turning cutter: the parameters of every plate kind, with the host's
// identifiers. Parameters two plate kinds share appear once, under the name
// of the first kind that has them: the parallelogram insert shares the
// two-edge bit's direction, the triangular, round and polygonal inserts the
// rhombic insert's. The rhombic insert's clearance angle is its entering
// angle parameter. Values a drawing does not need (shape codes, sharpening
// angles, edge lengths that follow from the other sizes) are kept as given.
const std::vector<TurningMember> kTurningCutterMembers{
    {L"PlateType", L"a65ca893-be15-4c84-b885-5842d77f4ec5", I, 1, Enum::PlateType},
    {L"ToolSide", L"a0670d1e-bdbc-4c9b-bb47-3d9d7f05f373", I, 1, Enum::Side},

    {L"TwoEdge.Direction", L"26b7f070-35f7-4984-aa92-47bad774867a", I, 2, Enum::Direction},
    {L"TwoEdge.MainAngle", L"e5b110a2-cdd7-42e3-bdbf-78cdfa3189be", A, 90},
    {L"TwoEdge.AuxiliaryAngle", L"dc392c86-2c5b-4d30-953c-2e66f33fdd58", A, 10},
    {L"TwoEdge.SharpeningAngle", L"7315851c-9970-45fc-b2a6-d2c53c4d97da", A, 60},
    {L"TwoEdge.RearAngle", L"6075df88-0b00-48dd-a16f-18e36f930a14", A, 6},
    {L"TwoEdge.RearEdgeLength", L"4c6d4d06-1c7e-4508-b179-1dc97024c031", L, 8},
    {L"TwoEdge.FrontEdgeLength", L"ca369af7-52e4-48d4-a6d4-c3abc4207833", L, 12},
    {L"TwoEdge.RadiusCorner", L"68ebcecc-9f27-44dc-b9c0-c8014c364997", L, 0.4},
    {L"TwoEdge.ThicknessPlate", L"f919b9e6-86dd-4b13-aed6-c30ad9b098ea", L, 6},
    {L"TwoEdge.HolderType", L"46d556fd-427b-4671-8262-8d19ad75415b", I, 0, Enum::Holder},
    {L"TwoEdge.HolderLength", L"f11d654b-9bd1-4821-b3dd-a9b31788cfdf", L, 150},
    {L"TwoEdge.HolderWidth", L"84e6f656-d829-481a-a0db-74090008c643", L, 20},
    {L"TwoEdge.HolderExtension", L"6024384a-f83b-4582-8682-ee29f0f166d1", L, 3},
    {L"TwoEdge.HolderWorkingLength", L"ee57d4a9-5bee-4f83-8d95-c098d7f20b71", L, 30},
    {L"TwoEdge.HolderWorkingWidth", L"6cce4035-cd15-4fb0-aace-1fd123b7a8ba", L, 25},
    {L"TwoEdge.HolderDiameter", L"93c88869-5359-4926-8438-e3ce6b3d670b", L, 20},
    {L"TwoEdge.HolderThickness", L"86b2240b-ab36-4711-93f2-c75aded2e8bb", L, 20},

    {L"Rhombic.Direction", L"30caabd0-5f21-4373-bca4-ccf61cde7b47", I, 2, Enum::Direction},
    {L"Rhombic.Shape", L"340d04a4-c1c2-4a5e-b4a0-b8811847e33d", I, 0},
    {L"Rhombic.InscribedCircle", L"7e321499-b6bd-47fe-8d1d-299d50fd3338", L, 12.7},
    {L"Rhombic.SharpeningAngle", L"e7bce924-f023-4e19-bd6d-814a015c5a5b", A, 80},
    {L"Rhombic.CuttingLength", L"f4c0c36e-0ae0-4b35-b73c-c8f73edf14b2", L, 12.9},
    {L"Rhombic.EnteringAngle", L"6e1f031d-bc32-44a3-ae87-3450a6508090", A, 95},
    {L"Rhombic.RadiusCorner", L"303d70bb-8814-4500-9fcd-5fc6c4b6212f", L, 0.8},
    {L"Rhombic.ThicknessPlate", L"ca2343bd-11a8-4dbf-b3a9-1dd783d35bcf", L, 4.76},
    {L"Rhombic.HolderType", L"6144631f-97d5-431e-9ac3-a2ba8e123d78", I, 0, Enum::Holder},
    {L"Rhombic.HolderLength", L"8d854b37-bb83-413e-a167-668e84a458d3", L, 150},
    {L"Rhombic.HolderWidth", L"093681e1-789d-4366-af69-4526ede8ed27", L, 20},
    {L"Rhombic.HolderExtension", L"0c233344-1737-4dbb-b164-e5b5fb38ecd6", L, 3},
    {L"Rhombic.HolderWorkingLength", L"33bcac7a-4318-49fd-b4de-fad8693056ce", L, 30},
    {L"Rhombic.HolderWorkingWidth", L"58cc6ec1-2d39-4983-b232-91f2ddcf34de", L, 25},
    {L"Rhombic.HolderDiameter", L"2b741d0f-c6dd-4988-b4ed-980bf6e01f9c", L, 20},
    {L"Rhombic.HolderThickness", L"c4f1c7b5-3b78-4961-9631-f66a74b80cbb", L, 20},

    {L"Parallelogram.Shape", L"236fc422-a479-4417-90e9-3e3a09f7f0f6", I, 0},
    {L"Parallelogram.InsertLength", L"5d2cd47e-2467-45f6-8451-16088eb1cdcc", L, 16},
    {L"Parallelogram.InsertWidth", L"3a8eb7a7-33f2-4e43-8fb4-77ded1bfdcf6", L, 9.525},
    {L"Parallelogram.SharpeningAngle", L"0ed480dd-ae9b-49fa-91da-22446de27a14", A, 55},
    {L"Parallelogram.PlaneAngle", L"4bbdd916-2175-4b16-b9fe-200e17051d22", A, 93},
    {L"Parallelogram.RearAngle", L"718f4b5c-8e98-4e57-8177-8aace720f0ea", A, 5},
    {L"Parallelogram.InsertCornerRadius", L"0d58e1a6-c7bc-46ca-8b4f-445f4ad8d407", L, 0.4},
    {L"Parallelogram.InsertThickness", L"94472b18-54e1-4936-8672-5d336e4bee4d", L, 4.76},
    {L"Parallelogram.HolderType", L"40ca1b97-eae1-4b88-b244-2e9d33bb4ac8", I, 0, Enum::Holder},
    {L"Parallelogram.HolderLength", L"833427ef-013a-459d-8ff2-65dc749e2eaa", L, 150},
    {L"Parallelogram.HolderWidth", L"f13c2740-4f43-4959-9803-27ebef6c600b", L, 20},
    {L"Parallelogram.HolderExtension", L"b86abb70-084a-4f6c-9d6d-fe7710cf468a", L, 3},
    {L"Parallelogram.HolderWorkingLength", L"92154766-f788-4b6a-810e-9fc128da68b4", L, 30},
    {L"Parallelogram.HolderWorkingWidth", L"aa6aece6-2eb5-4651-af38-411c144026fd", L, 25},
    {L"Parallelogram.HolderDiameter", L"12944f60-9dcb-4960-a3f7-c5445f51389c", L, 20},
    {L"Parallelogram.HolderThickness", L"60092182-fb97-49d0-9ff0-bed3576bb120", L, 20},

    {L"Triangle.Shape", L"eb4ae686-a9f6-405d-ad55-0f2657e29290", I, 0},
    {L"Triangle.InscribedCircle", L"e4c884e0-4b51-4078-ace2-82d6df685f5d", L, 9.525},
    {L"Triangle.SharpeningAngle", L"c3e49aa7-0e35-4aa4-a3a3-8989ba5adcff", A, 60},
    {L"Triangle.PlaneAngle", L"ca959eb7-e867-4b65-83ce-4232bd989375", A, 93},
    {L"Triangle.RearAngle", L"7d663691-d687-4c8d-9e66-e606fc269bb1", A, 7},
    {L"Triangle.RadiusCorner", L"733cb7e2-2b3f-4033-ae12-d61da0682128", L, 0.4},
    {L"Triangle.ThicknessPlate", L"a5299fee-cf83-4360-b7f3-c20be2b43909", L, 3.97},
    {L"Triangle.HolderType", L"e14cb611-e7b8-4505-a585-6410de30b351", I, 0, Enum::Holder},
    {L"Triangle.HolderLength", L"8d582786-3e13-493b-9135-3337b97baecd", L, 150},
    {L"Triangle.HolderWidth", L"ce0aa36b-7036-4a8a-9807-d48d04bf5bcd", L, 20},
    {L"Triangle.HolderExtension", L"81eef5d0-4301-4960-b6b0-925d314f8c59", L, 3},
    {L"Triangle.HolderWorkingLength", L"67318daf-7178-489e-a359-947ae611895b", L, 30},
    {L"Triangle.HolderWorkingWidth", L"7a839fe5-2a6f-4d10-ac59-869a40ade01a", L, 25},
    {L"Triangle.HolderDiameter", L"0a4a0d98-ac0f-40ab-affa-41180e58756c", L, 20},
    {L"Triangle.HolderThickness", L"04d6ba00-ecc2-4998-a061-add35945fd4a", L, 20},

    {L"Circle.InscribedCircle", L"03825c5c-b07e-4b2a-b1cc-862b59091612", L, 12},
    {L"Circle.ThicknessLength", L"e3b00183-ee10-40ec-9def-a1c1980a9545", L, 0},
    {L"Circle.EnteringAngle", L"2a7a461a-f168-4e49-84d6-790be19c258e", A, 90},
    {L"Circle.RearAngle", L"6db8f5f4-a2e7-48e6-a461-41d4549a59a1", A, 7},
    {L"Circle.ThicknessPlate", L"024264e8-d4bc-46e1-b449-14f78cd8c090", L, 4.76},
    {L"Circle.HolderType", L"6013f295-fa95-44a0-b75b-a74b89329fb3", I, 0, Enum::Holder},
    {L"Circle.HolderLength", L"84bd23fc-bc9c-4710-839e-f1ecb0877dee", L, 150},
    {L"Circle.HolderWidth", L"066f82fb-394a-44f7-aa31-2dfa1426c51d", L, 20},
    {L"Circle.HolderExtension", L"8e4df41a-7e21-4721-9b36-409319a313bc", L, 3},
    {L"Circle.HolderWorkingLength", L"984dbb63-a91d-45ed-8af0-75001bab6d36", L, 30},
    {L"Circle.HolderWorkingWidth", L"34a11864-9510-4cb8-87e4-046147120ab0", L, 25},
    {L"Circle.HolderDiameter", L"0ba5c8f7-7fe7-4032-a57b-bc0aeb48bbce", L, 20},
    {L"Circle.HolderThickness", L"dfc67e3d-1f65-4ece-948d-4c7ee1da1b84", L, 20},

    {L"Polygonal.Shape", L"350df20d-0e30-4b87-b2a6-17da1f6156c9", I, 5},  // the number of corners
    {L"Polygonal.InscribedCircle", L"7957eccd-cce7-457b-a7b2-1d8862c06c3d", L, 12.7},
    {L"Polygonal.EdgeLength", L"edcd9427-ae93-47a6-8338-19780d9e5be8", L, 9.2},
    {L"Polygonal.PlaneAngle", L"195b30b0-4abb-47af-b55e-926b7345a849", A, 70},
    {L"Polygonal.RearAngle", L"9c1ff041-bb4f-48c4-ad32-958927e0d341", A, 7},
    {L"Polygonal.RadiusCorner", L"8d2432da-73cd-4973-910f-f3abfd2b8c49", L, 0.8},
    {L"Polygonal.ThicknessPlate", L"a31e136c-4d9d-4917-8456-87d41931726c", L, 4.76},
    {L"Polygonal.HolderType", L"715d6f16-4785-464c-bf70-92fbb0b1ec66", I, 0, Enum::Holder},
    {L"Polygonal.HolderLength", L"a29fb230-9027-4cd8-bdd0-37b964182366", L, 150},
    {L"Polygonal.HolderWidth", L"130b28d8-63fe-42ba-85ad-2fdbdc5e6783", L, 20},
    {L"Polygonal.HolderExtension", L"8a21ecb9-23df-4886-a1b8-b465344ed45b", L, 3},
    {L"Polygonal.PlateFromHolderExtension", L"232e7caf-7ad8-431b-9471-4f2b49fc15fa", L, 0},
    {L"Polygonal.HolderWorkingLength", L"fb98e8fd-c920-4d22-8b0e-e20b8464f3af", L, 30},
    {L"Polygonal.HolderWorkingWidth", L"0aaa7352-dcac-4f61-a3fb-5fd8a12eee0a", L, 25},
    {L"Polygonal.HolderDiameter", L"ab0461e5-1981-4b5c-aafb-e40098fecaff", L, 20},
    {L"Polygonal.HolderThickness", L"9ed09887-52d6-4cac-a5d5-00606a3f9c1f", L, 20},
};

// The groove cutter, in the order of ParallelogramGrooveParametersAccessor.
const std::vector<TurningMember> kGrooveMembers{
    {L"PlateType", L"4b3e1232-1431-445e-86de-eff8fd435365", I, 0},
    {L"ToolSide", L"a21e9956-316d-493c-8cf1-03026c1a286b", I, 1, Enum::Side},
    {L"Direction", L"cdd70405-8ce2-4a78-955e-05078f4fe7bb", I, 2, Enum::Direction},
    {L"InsertLength", L"71d0df49-472a-4117-8b71-cd31cccc1115", L, 20},
    {L"InsertWidth", L"2f872724-c188-4d7f-9233-5fcd37a83863", L, 3},
    {L"FirstAngle", L"e2eec339-f33e-4d6b-b7f1-6b19c6274403", A, 2},
    {L"SecondAngle", L"ac99e175-0c5e-48e0-a66f-972c2066f3c3", A, 2},
    {L"PlaneAngle", L"ba6aa78f-dcc1-4691-b38f-564115c23e8c", A, 90},
    {L"ApexAngle", L"6e11216e-a773-43cc-b5c1-7af53afa2d4d", A, 90},
    {L"RearAngle", L"8d7bf036-327a-4f2e-9504-2f0066c31e88", A, 7},
    {L"RadiusType", L"e4870a25-e24e-4239-a9f4-72dc59dfa138", I, 0, Enum::Radius},
    {L"FirstRadius", L"c436888e-5781-43f3-9470-99f670c3840a", L, 0.2},
    {L"SecondRadius", L"878314bb-978a-46fc-8ec9-92ab66227bab", L, 0.2},
    {L"InsertThickness", L"804732dd-5ffc-4269-ab06-c9635c2bb433", L, 3},
    {L"HolderType", L"a8a0522d-f121-4b96-80f3-b3239b88018b", I, 0, Enum::Holder},
    {L"HolderLength", L"28f48d02-70c7-4b43-95ab-43949094c87e", L, 150},
    {L"HolderWidth", L"77e9dd72-4202-4cb8-bd43-b79f8586cf99", L, 20},
    {L"HolderWorkingLength", L"822f548d-de16-4f22-bf77-cf8b5291932e", L, 30},
    {L"HolderWorkingWidth", L"959016c7-7dfb-4a33-b1b3-cad64fd82b3d", L, 23},
    {L"CutterExtension", L"2c8f1b4e-8dd4-451b-b38b-ad5c5bb91dbd", L, 15},
    {L"HolderDiameter", L"d2602e71-1259-400b-b457-cc54281c684b", L, 20},
    {L"HolderThickness", L"4cdc3ca7-ab07-4660-b2eb-7388eeb9691e", L, 20},
};

// The thread cutter, in the order of ThreadCutterParametersAccessor.
const std::vector<TurningMember> kThreadMembers{
    {L"Hand", nullptr, I, 1, Enum::Hand},
    {L"ToolSide", nullptr, I, 1, Enum::Side},
    {L"ProfileAngle", nullptr, I, 60},
    {L"Direction", nullptr, I, 2, Enum::Direction},
    {L"InsertLength", nullptr, L, 16},
    {L"InsertWidth", nullptr, L, 6},
    {L"Depth", nullptr, L, 1.5},
    {L"RadiusCorner", nullptr, L, 0.1},
    {L"InsertThickness", nullptr, L, 3.5},
    {L"Angle", nullptr, A, 90},
    {L"RearAngle", nullptr, A, 7},
    {L"HolderType", nullptr, I, 0, Enum::Holder},
    {L"HolderLength", nullptr, L, 150},
    {L"PitchRange", nullptr, Kind::Bool, 0},
    {L"MinPitch", nullptr, L, 1},
    {L"MaxPitch", nullptr, L, 2},
    {L"HolderWidth", nullptr, L, 20},
    {L"HolderWorkingLength", nullptr, L, 30},
    {L"HolderWorkingWidth", nullptr, L, 25},
    {L"HolderExtension", nullptr, L, 3},
    {L"HolderDiameter", nullptr, L, 20},
    {L"HolderThickness", nullptr, L, 20},
};

std::shared_ptr<const ParametersType> BuildTurningType(const wchar_t* name, const wchar_t* typeUid,
                                                const std::vector<TurningMember>& members) {
    std::vector<HostTypes::Row> rows;
    for (const TurningMember& m : members) rows.push_back({m.name, m.kind, m.value, m.uid, EnumOf(m.values)});
    return HostTypes::BuildTableType(name, typeUid, rows);
}

// ---------------------------------------------------------------------------
// Reading parameters
// ---------------------------------------------------------------------------

// Reads a tool's values by name against the logic's own type, so a set of
// another type reads the defaults.
class ValueReader {
public:
    ValueReader(const Parameters& parameters, const ParametersType& type, std::wstring prefix = {})
        : parameters_(parameters), type_(type), prefix_(std::move(prefix)) {}

    double Length(const wchar_t* name) const { return Double(name, KVUnits::Meter); }
    double Angle(const wchar_t* name) const { return Double(name, KVUnits::Radian); }
    double Degrees(const wchar_t* name) const { return Double(name, KVUnits::Degree); }
    int Int(const wchar_t* name) const {
        const BaseValue* v = Value(name);
        return v && v->AsInt() ? v->AsInt()->GetValue() : 0;
    }

private:
    const BaseValue* Value(const wchar_t* name) const {
        const auto d = type_.FindDescriptorByName(CString(prefix_ + name));
        return d ? parameters_.GetValueOrDefaultSafe(*d) : nullptr;
    }
    double Double(const wchar_t* name, const kvtypes::Unit* unit) const {
        const BaseValue* v = Value(name);
        return v && v->AsDouble() ? v->AsDouble()->GetValueAs(unit) : 0.0;
    }

    const Parameters& parameters_;
    const ParametersType& type_;
    std::wstring prefix_;
};

Shapes::HolderSize HolderOf(const ValueReader& r, const wchar_t* extension) {
    Shapes::HolderSize s;
    s.round = r.Int(L"HolderType") == static_cast<int>(HolderType::Round);
    s.length = r.Length(L"HolderLength");
    s.width = r.Length(L"HolderWidth");
    s.diameter = r.Length(L"HolderDiameter");
    s.workingLength = r.Length(L"HolderWorkingLength");
    s.workingWidth = r.Length(L"HolderWorkingWidth");
    s.extension = r.Length(extension);
    return s;
}

ToolGeometrySide SideOf(int value) {
    return value == 1 ? ToolGeometrySideRight : value == 2 ? ToolGeometrySideLeft : ToolGeometrySideNone;
}

ToolGeometryDirection DirectionOf(int value) {
    return value >= 1 && value <= 3 ? static_cast<ToolGeometryDirection>(value) : ToolGeometryDirectionNone;
}

// Mounts the insert and holder drawn for a right-hand tool pointing at the
// axis as the side and direction say.
TurningToolGeometry Mount(const Shapes::Insert& insert, const Shapes::Holder& holder, const Shapes::HolderSize& size,
                          ToolGeometrySide side, ToolGeometryDirection direction) {
    TurningToolGeometry g;
    const Matrix3d m = Shapes::MountingMatrix(side == ToolGeometrySideLeft, static_cast<int>(direction));
    g.insertWidth = insert.contour.IsEmpty() ? 0.0 : insert.contour.GetBoundRect().Height();
    g.insert = insert.contour;
    g.insert *= m;
    g.noseCenter = m.TransformPoint(insert.noseCenter);
    g.noseRadius = insert.noseRadius;
    g.holder = holder.outline;
    g.holder *= m;
    g.holderHead = holder.head;
    g.holderHead *= m;
    g.holderShank = holder.shank;
    g.holderShank *= m;
    g.workingWidth = size.workingWidth;
    g.side = side;
    g.direction = direction;
    g.hand = side == ToolGeometrySideLeft ? -1 : 1;
    return g;
}

// The insert of a turning cutter's plate kind and the names of the values
// that differ between the kinds.
struct Plate {
    Shapes::Insert insert;
    const wchar_t* direction;
    const wchar_t* thickness;
    const wchar_t* clearance;
};

Plate PlateOf(PlateType type, const ValueReader& r) {
    switch (type) {
        case PlateType::TwoEdge:
            return {Shapes::TwoEdgeInsert(r.Angle(L"MainAngle"), r.Angle(L"AuxiliaryAngle"), r.Length(L"FrontEdgeLength"),
                                          r.Length(L"RearEdgeLength"), r.Length(L"RadiusCorner")),
                    L"TwoEdge.Direction", L"ThicknessPlate", L"RearAngle"};
        case PlateType::Rhombic: {
            const double corner = r.Angle(L"SharpeningAngle");
            const double side = std::sin(corner) > 0.0 ? r.Length(L"InscribedCircle") / std::sin(corner) : 0.0;
            return {Shapes::ParallelogramInsert({r.Angle(L"EnteringAngle"), corner}, side, side, r.Length(L"RadiusCorner")),
                    L"Rhombic.Direction", L"ThicknessPlate", L"EnteringAngle"};
        }
        case PlateType::Parallelogram: {
            const double corner = r.Angle(L"SharpeningAngle");
            const double side = std::sin(corner) > 0.0 ? r.Length(L"InsertWidth") / std::sin(corner) : 0.0;
            return {Shapes::ParallelogramInsert({r.Angle(L"PlaneAngle"), corner}, r.Length(L"InsertLength"), side,
                                                r.Length(L"InsertCornerRadius")),
                    L"TwoEdge.Direction", L"InsertThickness", L"RearAngle"};
        }
        case PlateType::Triangle:
            return {Shapes::RegularInsert(3, r.Length(L"InscribedCircle"), r.Angle(L"PlaneAngle"), r.Length(L"RadiusCorner")),
                    L"Rhombic.Direction", L"ThicknessPlate", L"RearAngle"};
        case PlateType::Circle:
            return {Shapes::RoundInsert(r.Length(L"InscribedCircle")), L"Rhombic.Direction", L"ThicknessPlate",
                    L"RearAngle"};
        case PlateType::Polygonal:
            return {Shapes::RegularInsert(r.Int(L"Shape"), r.Length(L"InscribedCircle"), r.Angle(L"PlaneAngle"),
                                          r.Length(L"RadiusCorner")),
                    L"Rhombic.Direction", L"ThicknessPlate", L"RearAngle"};
    }
    return {};
}

const wchar_t* PrefixOf(PlateType type) {
    switch (type) {
        case PlateType::TwoEdge: return L"TwoEdge.";
        case PlateType::Rhombic: return L"Rhombic.";
        case PlateType::Parallelogram: return L"Parallelogram.";
        case PlateType::Triangle: return L"Triangle.";
        case PlateType::Circle: return L"Circle.";
        case PlateType::Polygonal: return L"Polygonal.";
    }
    return L"";
}

}  // namespace

// ---------------------------------------------------------------------------
// Logic base
// ---------------------------------------------------------------------------

TurningToolLogic::TurningToolLogic(const UniqueIdentifier& uid, const wchar_t* name,
                                   std::shared_ptr<const ParametersType> type)
    : IToolLogic(uid), name_(name), type_(std::move(type)) {}

ToolLogicInfo TurningToolLogic::GetInfo() const {
    ToolLogicInfo info;
    info.UID = GetUID();
    info.Name = name_;
    info.ToolClass = static_cast<uint32_t>(ToolClass::Turning);
    return info;
}

bool TurningToolLogic::FillGeometry(ToolGeometryRequest& request) const {
    if (!request.tool) return false;
    const TurningToolGeometry g = GetGeometry(request.tool->GetParameters());
    const bool cutting = request.side != ToolPartSide::NonCutting;
    const Curve& profile = cutting ? g.insert : g.holder;
    bool answered = false;
    if (request.partMask & ToolGeometryParts::Contour) {
        request.contour = profile;
        answered = answered || !profile.IsEmpty();
    }
    if (request.partMask & ToolGeometryParts::Bodies)
        answered = FillExtrudedBody(request, profile, cutting ? g.insertThickness : g.holderThickness) || answered;
    // A side or direction the parameters do not name is no answer.
    if (request.partMask & ToolGeometryParts::Side) {
        request.geometrySide = g.side;
        answered = answered || g.side != ToolGeometrySideNone;
    }
    if (request.partMask & ToolGeometryParts::Direction) {
        request.geometryDirection = g.direction;
        answered = answered || g.direction != ToolGeometryDirectionNone;
    }
    return answered;
}

// ---------------------------------------------------------------------------
// Turning cutter
// ---------------------------------------------------------------------------

const UniqueIdentifier TurningCutter::UID = UniqueIdentifier::FromString(L"6659157b-c180-47be-be31-ed0752d613e8");

TurningCutter::TurningCutter() : TurningToolLogic(UID, L"TurningCutter", GetType()) {}

std::shared_ptr<const ParametersType> TurningCutter::GetType() {
    static const auto type = BuildTurningType(L"TurningCutter", L"A5D7313E-8C2B-40D8-84B0-34E82A4F8DFB", kTurningCutterMembers);
    return type;
}

TurningToolGeometry TurningCutter::GetGeometry(const Parameters& parameters) const {
    const ValueReader common(parameters, *GetType());
    const int plateValue = common.Int(L"PlateType");
    if (plateValue < 0 || plateValue > static_cast<int>(PlateType::Polygonal)) return {};
    const auto plateType = static_cast<PlateType>(plateValue);
    const ValueReader r(parameters, *GetType(), PrefixOf(plateType));
    const Plate plate = PlateOf(plateType, r);
    const Shapes::HolderSize size = HolderOf(r, L"HolderExtension");
    TurningToolGeometry g = Mount(plate.insert, Shapes::MakeHolder(size, plate.insert.contour), size,
                                  SideOf(common.Int(L"ToolSide")),
                                  DirectionOf(common.Int(plate.direction)));
    g.insertThickness = r.Length(plate.thickness);
    g.holderThickness = r.Length(L"HolderThickness");
    g.clearanceAngle = r.Degrees(plate.clearance);
    return g;
}

// ---------------------------------------------------------------------------
// Groove cutter
// ---------------------------------------------------------------------------

const UniqueIdentifier GrooveTurningCutter::UID = UniqueIdentifier::FromString(L"9e289392-3776-43ff-a4f9-35d5c73e444d");

GrooveTurningCutter::GrooveTurningCutter()
    : TurningToolLogic(UID, L"GrooveTurningCutter", ParallelogramGrooveParametersAccessor::GetType()) {}

std::shared_ptr<const ParametersType> ParallelogramGrooveParametersAccessor::GetType() {
    static const auto type = BuildTurningType(L"ParallelogramGroove", L"0EFE14A4-65CF-4654-8619-87D331740EFC", kGrooveMembers);
    return type;
}

ParallelogramGrooveParametersAccessor::ParallelogramGrooveParametersAccessor(Parameters* parameters)
    : ToolParametersAccessorBase(parameters, GetType()), KAVRI_BIND(PlateType), KAVRI_BIND(ToolSide),
      KAVRI_BIND(Direction), KAVRI_BIND(InsertLength), KAVRI_BIND(InsertWidth), KAVRI_BIND(FirstAngle),
      KAVRI_BIND(SecondAngle), KAVRI_BIND(PlaneAngle), KAVRI_BIND(ApexAngle), KAVRI_BIND(RearAngle),
      KAVRI_BIND(RadiusType), KAVRI_BIND(FirstRadius), KAVRI_BIND(SecondRadius), KAVRI_BIND(InsertThickness),
      KAVRI_BIND(HolderType), KAVRI_BIND(HolderLength), KAVRI_BIND(HolderWidth), KAVRI_BIND(HolderWorkingLength),
      KAVRI_BIND(HolderWorkingWidth), KAVRI_BIND(CutterExtension), KAVRI_BIND(HolderDiameter),
      KAVRI_BIND(HolderThickness) {
    Finish();
}

namespace {

Shapes::GrooveBlade BladeOf(const ValueReader& r) {
    Shapes::GrooveBlade blade;
    blade.length = r.Length(L"InsertLength");
    blade.width = r.Length(L"InsertWidth");
    blade.apexAngle = r.Angle(L"ApexAngle");
    blade.firstClearance = r.Angle(L"FirstAngle");
    blade.secondClearance = r.Angle(L"SecondAngle");
    blade.firstRadius = r.Length(L"FirstRadius");
    blade.secondRadius =
        r.Int(L"RadiusType") == static_cast<int>(RadiusType::Separate) ? r.Length(L"SecondRadius") : blade.firstRadius;
    return blade;
}

}  // namespace

double GrooveTurningCutter::LongestBlade(const Parameters& parameters) {
    return Shapes::GrooveBladeLongest(BladeOf(ValueReader(parameters, *ParallelogramGrooveParametersAccessor::GetType())));
}

TurningToolGeometry GrooveTurningCutter::GetGeometry(const Parameters& parameters) const {
    const ValueReader r(parameters, *ParallelogramGrooveParametersAccessor::GetType());
    const Shapes::GrooveBlade blade = BladeOf(r);
    const Shapes::HolderSize size = HolderOf(r, L"CutterExtension");
    const Shapes::Insert groove = Shapes::GrooveInsert(blade);
    TurningToolGeometry g = Mount(groove, Shapes::MakeHolder(size, groove.contour), size,
                                  SideOf(r.Int(L"ToolSide")), DirectionOf(r.Int(L"Direction")));
    g.insertThickness = r.Length(L"InsertThickness");
    g.holderThickness = r.Length(L"HolderThickness");
    g.clearanceAngle = r.Degrees(L"RearAngle");
    // The width a blade cuts is its front, whatever its corners and sides take off.
    g.insertWidth = g.insert.IsEmpty() ? 0.0 : r.Length(L"InsertWidth");
    return g;
}

// ---------------------------------------------------------------------------
// Thread cutter
// ---------------------------------------------------------------------------

const UniqueIdentifier ThreadTurningCutter::UID = UniqueIdentifier::FromString(L"6EAEC1BD-3CA0-425D-8968-BF31874A8146");

ThreadTurningCutter::ThreadTurningCutter()
    : TurningToolLogic(UID, L"ThreadTurningCutter", ThreadCutterParametersAccessor::GetType()) {}

std::shared_ptr<const ParametersType> ThreadCutterParametersAccessor::GetType() {
    static const auto type = BuildTurningType(L"ThreadCutter", L"957871AC-8F1A-4591-AF5B-2AEF249DF3A9", kThreadMembers);
    return type;
}

ThreadCutterParametersAccessor::ThreadCutterParametersAccessor(Parameters* parameters)
    : ToolParametersAccessorBase(parameters, GetType()), KAVRI_BIND(Hand), KAVRI_BIND(ToolSide),
      KAVRI_BIND(ProfileAngle), KAVRI_BIND(Direction), KAVRI_BIND(InsertLength), KAVRI_BIND(InsertWidth),
      KAVRI_BIND(Depth), KAVRI_BIND(RadiusCorner), KAVRI_BIND(InsertThickness), KAVRI_BIND(Angle),
      KAVRI_BIND(RearAngle), KAVRI_BIND(HolderType), KAVRI_BIND(HolderLength), KAVRI_BIND(PitchRange),
      KAVRI_BIND(MinPitch), KAVRI_BIND(MaxPitch), KAVRI_BIND(HolderWidth), KAVRI_BIND(HolderWorkingLength),
      KAVRI_BIND(HolderWorkingWidth), KAVRI_BIND(HolderExtension), KAVRI_BIND(HolderDiameter),
      KAVRI_BIND(HolderThickness) {
    Finish();
}

TurningToolGeometry ThreadTurningCutter::GetGeometry(const Parameters& parameters) const {
    const ValueReader r(parameters, *ThreadCutterParametersAccessor::GetType());
    Shapes::Insert insert = Shapes::ThreadInsert(r.Int(L"ProfileAngle") * kDegree, r.Length(L"InsertWidth"),
                                                 r.Length(L"InsertLength"), r.Length(L"RadiusCorner"));
    // The V is drawn at right angles to the shank; the cutter angle sets it.
    const Matrix3d turn = Shapes::Rotation(std::numbers::pi / 2.0 - r.Angle(L"Angle"));
    insert.contour *= turn;
    insert.noseCenter = turn.TransformPoint(insert.noseCenter);
    const Shapes::HolderSize size = HolderOf(r, L"HolderExtension");
    TurningToolGeometry g = Mount(insert, Shapes::MakeHolder(size, insert.contour), size, SideOf(r.Int(L"ToolSide")),
                                  DirectionOf(r.Int(L"Direction")));
    g.insertThickness = r.Length(L"InsertThickness");
    g.holderThickness = r.Length(L"HolderThickness");
    g.clearanceAngle = r.Degrees(L"RearAngle");
    g.hand = r.Int(L"Hand");
    return g;
}

// ---------------------------------------------------------------------------
// Host functions
// ---------------------------------------------------------------------------

bool CutsAtItsNoseOnly(Tool& tool) {
    if (!dynamic_cast<const TurningCutter*>(tool.GetLogic())) return false;
    const int plate = ValueReader(tool.GetParameters(), *TurningCutter::GetType()).Int(L"PlateType");
    return plate >= 0 && plate <= static_cast<int>(PlateType::Polygonal) && plate != static_cast<int>(PlateType::Circle);
}

std::wstring PlateKindPrefix(const Parameters& parameters) {
    if (!parameters.GetType() || parameters.GetType()->GetUID() != TurningCutter::GetType()->GetUID()) return {};
    const int plate = ValueReader(parameters, *TurningCutter::GetType()).Int(L"PlateType");
    if (plate < 0 || plate > static_cast<int>(PlateType::Polygonal)) return {};
    return PrefixOf(static_cast<PlateType>(plate));
}

DoubleValue GetRadiusCorner(Tool* tool) {
    const auto* logic = tool ? dynamic_cast<const TurningToolLogic*>(tool->GetLogic()) : nullptr;
    const double r = logic ? logic->GetGeometry(tool->GetParameters()).noseRadius : 0.0;
    return DoubleValue(r, KVUnits::Meter);
}

}  // namespace Kavri::Cam::ToolLogics

namespace Kavri::Cam::Tools {

DoubleValue GetInsertWidth(const Machining* machining) {
    Tool* tool = machining ? machining->GetTool().GetReferencedTool() : nullptr;
    const auto* logic = tool ? dynamic_cast<const ToolLogics::TurningToolLogic*>(tool->GetLogic()) : nullptr;
    const double width = logic ? logic->GetGeometry(tool->GetParameters()).insertWidth : 0.0;
    return DoubleValue(width, KVUnits::Meter);
}

}  // namespace Kavri::Cam::Tools
