// The machinings' tools as verifier tools: which elements a tool becomes, the
// kernel tool of each element and the settings record it is applied with.

#include "engine/simulation/MwVerifierSession.h"

#include "engine/convert/ToolConverter.h"
#include "engine/convert/TurningToolConverter.h"
#include "engine/framework/ConverterFunctionsTools.h"

#include "kavri/host/CurveOutlines.h"
#include "kavri/host/Machining.h"
#include "kavri/host/Parameters.h"
#include "kavri/host/ParametersType.h"
#include "kavri/host/Tool.h"
#include "kavri/host/ToolLogics.h"
#include "kavri/host/TurningTools.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <numbers>
#include <optional>

namespace Kavri::Cam::MW {

namespace {

double Metres(const kvaux::RealParameter& value) { return value.GetValueAs(KVUnits::Meter); }

bool IsTouchCopy(std::int32_t kind) { return kind == ExtensionTouch || kind == HolderTouch; }

// The extension's or holder's base height: above the tool's body and shank.
struct ElementContours {
    Geometry2D::Curve cutting, nonCutting, arbor, holder;
    double holderBase = 0.0;
    // How far an enlarged part stands below where its contour would put it.
    double nonCuttingDrop = 0.0, arborDrop = 0.0;
    // How far the cutting part's lowest point stands above the tool's tip.
    double cuttingLift = 0.0;
};

// The profile grown all round by a few microns (shrunk for a negative
// length): each segment moved out along its normal (an arc about its
// centre), neighbouring lines meeting where their moved lines cross and other
// neighbours joined by a short line. The length is far below any segment's, so
// this is as good as exact; the profile closed along the axis when it is open,
// and kept off the axis's other side. (The modeller's outline offsets cost
// tens of milliseconds a profile, more than the play of most jobs.)
Geometry2D::Curve Enlarged(const Geometry2D::Curve& curve, double metres) {
    using KVM::SSE::Vector2d;
    if (curve.IsEmpty()) return curve;
    struct Moved {
        bool arc;
        Vector2d from, to, centre;
        bool clockwise;
    };
    std::vector<Moved> moved;
    // Twice the signed area: the chords' and each arc's circular segment.
    double area2 = 0.0;
    for (const auto& segment : curve) {
        const Vector2d& a = segment->GetStart();
        const Vector2d& b = segment->GetEnd();
        area2 += a.x * b.y - a.y * b.x;
        if (const auto* arc = dynamic_cast<const Geometry2D::Arc*>(segment.get())) {
            const double r = arc->GetRadius(), sweep = arc->GetSweep();
            area2 += r * r * (sweep - std::sin(sweep));
        }
    }
    const Vector2d first = curve.GetAt(0).GetStart(), last = curve.GetAt(curve.GetCount() - 1).GetEnd();
    area2 += last.x * first.y - last.y * first.x;
    const double outward = area2 >= 0.0 ? 1.0 : -1.0;  // counter-clockwise: out is to the right
    auto moveLine = [&](const Vector2d& a, const Vector2d& b) {
        const Vector2d d = b - a;
        const double length = d.Length();
        if (!(length > 1e-15)) return;
        const Vector2d n = Vector2d(d.y, -d.x) * (outward * metres / length);
        moved.push_back({false, a + n, b + n, {}, false});
    };
    for (const auto& segment : curve) {
        const Vector2d& a = segment->GetStart();
        const Vector2d& b = segment->GetEnd();
        if (const auto* arc = dynamic_cast<const Geometry2D::Arc*>(segment.get())) {
            const Vector2d& c = arc->GetCenter();
            const double r = arc->GetRadius();
            if (!(r > 0.0)) continue;
            // An arc turning with the profile bulges out: it grows; one turning against it shrinks.
            const bool convex = (arc->GetSweep() > 0.0) == (outward > 0.0);
            const double scale = (convex ? r + metres : std::max(r - metres, 0.0)) / r;
            moved.push_back({true, c + (a - c) * scale, c + (b - c) * scale, c, arc->IsClockwise()});
        } else {
            moveLine(a, b);
        }
    }
    if ((first - last).Length() > 1e-12) moveLine(last, first);
    // Neighbouring lines meet where they cross, unless they are nearly parallel
    // or meet at so sharp a corner that the point lies far out.
    const double reach = 4.0 * std::abs(metres);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        Moved& p = moved[i];
        Moved& q = moved[(i + 1) % moved.size()];
        if (p.arc || q.arc || &p == &q) continue;
        const Vector2d u = p.to - p.from, v = q.to - q.from, w = q.from - p.from;
        const double cross = u.x * v.y - u.y * v.x;
        if (std::abs(cross) < 1e-12 * u.Length() * v.Length()) continue;
        const Vector2d meet = p.from + u * ((w.x * v.y - w.y * v.x) / cross);
        if ((meet - p.to).Length() > reach || (meet - q.from).Length() > reach) continue;
        p.to = meet, q.from = meet;
    }
    const bool offAxis = curve.GetBoundRect().left >= -1e-12;
    auto kept = [&](Vector2d p) {
        if (offAxis && p.x < 0.0) p.x = 0.0;
        return p;
    };
    Geometry2D::Curve grown;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const Moved& m = moved[i];
        const Vector2d from = kept(m.from), to = kept(m.to);
        if (m.arc) grown.AddArc(m.centre, from, to, m.clockwise);
        else if ((to - from).Length() > 1e-15) grown.AddLine(from, to);
        const Vector2d next = kept(moved[(i + 1) % moved.size()].from);
        if ((next - to).Length() > 1e-12) grown.AddLine(to, next);
    }
    return grown;
}

// A turning tool as the simulation shows it: the insert and holder as the tool
// stands in the machine (the profile conversion's mirror decision), with the
// tip point at the tool's origin. The tool path guides the tip point, and the
// verifier puts the contours' origin on the path; the profile conversion keeps
// them about the drawing frame's origin, the export origin away from the tip.
misc::mwAutoPointer<cadcam::mwTool> TurningToolAtItsTip(Tool& tool) {
    TurningToolContourData data = GetTurningToolContourData(tool, true);
    data = AdjustTurningToolContourData(data, -GetExportOrigin(tool), std::numbers::pi);
    const bool sideTwo = ConverterFunctions::GetGeometryParamTool(&tool).first == 2;
    if (TurningConverter::IsReflectTool(tool) != sideTwo) {
        // The mirror across the axis of the tool's radial direction keeps the tip.
        KVM::SSE::Matrix3d m;
        m(0, 0) = -1.0;
        for (Geometry2D::Curve* curve :
             {&data.toolContour, &data.holderContour, &data.holderHeadContour, &data.holderShankContour})
            *curve *= m;
    }
    return MakeTurningToolFromContours(data);
}

// The turning tool of a machining (as its passes place it, else at its tip)
// with the edges of its insert that cut: the rest of a cornered insert, its
// back edges and far corner, is a part that must not cut, judged within the
// machining's cut tolerance.
misc::mwAutoPointer<cadcam::mwTool> TurningToolForTheCheck(Tool& tool, const misc::mwAutoPointer<cadcam::mwTool>& placed,
                                                           float toleranceMm) {
    misc::mwAutoPointer<cadcam::mwTool> kernelTool = placed ? misc::mwAutoPointer<cadcam::mwTool>(placed->Clone())
                                                            : TurningToolAtItsTip(tool);
    if (auto* turning = dynamic_cast<cadcam::mwContourTurningTool*>(kernelTool.get());
        turning && ToolLogics::CutsAtItsNoseOnly(tool))
        turning->SetCuttingEdges(cadcam::mwInsertCuttingEdges::AtTheNose,
                                 std::max(toleranceMm, MwVerifierSession::kCutToleranceMm));
    return kernelTool;
}

}  // namespace

namespace {
// The first double parameter named `CutTolerance` of the set or its groups, in metres.
std::optional<double> FindCutTolerance(const Parameters& set) {
    if (!set.GetType()) return std::nullopt;
    for (const auto& descriptor : set.GetType()->GetDescriptors()) {
        const BaseValue* value = set.GetValueOrDefaultSafe(*descriptor);
        if (!value) continue;
        if (const auto* group = value->AsAggregate()) {
            if (auto found = FindCutTolerance(group->GetValue())) return found;
        } else if (const auto* number = value->AsDouble(); number && descriptor->GetSystemName() == L"CutTolerance") {
            return number->GetUnit() ? number->GetValueAs(KVUnits::Meter) : number->GetValue() / 1000.0;
        }
    }
    return std::nullopt;
}
}  // namespace

float MwVerifierSession::CutToleranceOf(const Machining& machining) {
    const std::optional<double> metres = FindCutTolerance(machining.GetParameters());
    if (!metres || !(*metres * 1000.0 > kCutToleranceMm)) return kCutToleranceMm;
    return static_cast<float>(*metres * 1000.0);
}

misc::mwAutoPointer<cadcam::mwTool> MwVerifierSession::CreateVerifierTool(
    Tool& tool, std::int32_t kind, SourceBodyType type, const misc::mwAutoPointer<cadcam::mwTool>& placed,
    float toleranceMm) {
    const IToolLogic* logic = tool.GetLogic();
    if (!logic) return {};
    bool specialThreadMill = false;
    if (dynamic_cast<const Tools2::ThreadMillLogic*>(logic))
        specialThreadMill = Tools2::ThreadMillLogic::GetParameters(tool).TurnKind.GetValue() == 1;
    if (logic->GetInfo().ToolClass == static_cast<uint32_t>(ToolClass::Turning)) {
        misc::mwAutoPointer<cadcam::mwTool> turning = TurningToolForTheCheck(tool, placed, toleranceMm);
        // Against the finished part the insert is judged within the
        // machining's cut tolerance, as a mill's flutes are: a blade a micron
        // off a groove's round wall touches it rather than notching it.
        if (auto* insert = dynamic_cast<cadcam::mwContourTurningTool*>(turning.get());
            insert && type == SourceBodyType::Part)
            insert->SetJudgedWithin(std::max(toleranceMm, kCutToleranceMm));
        return turning;
    }
    if (kind == WholeTool && !specialThreadMill) {
        std::optional<DoubleValue> unused;
        return ConvertTool(tool, true, nullptr, false, unused);
    }

    ToolGeometryRequest cutting(&tool, 0, ToolGeometryParts::Contour, ToolPartSide::Cutting);
    ToolGeometryRequest nonCutting(&tool, 0, ToolGeometryParts::Contour, ToolPartSide::NonCutting);
    // A tool whose flutes reach its working length has no non-cutting part: its
    // flutes stand up to the shank or holder.
    nonCutting.Fill();
    if (!cutting.Fill()) return {};

    const kvaux::RealParameter enlargement(3e-6, L"m");
    const double e = Metres(enlargement);
    auto enlarge = [&](const Geometry2D::Curve& curve) { return Enlarged(curve, e); };

    const bool hasShank = tool.GetToolShankProp().HasShank();
    const bool hasExtension = tool.GetExtensionProp().HasExtension();
    const bool hasHolder = tool.GetHolderProp().HasHolder();
    const double X = Tools::ExtensionHeightAsMounted(tool);
    const Geometry2D::Curve shank = hasShank ? tool.GetToolShankProp().GetContour(false) : Geometry2D::Curve();
    const Geometry2D::Curve extension = hasExtension ? tool.GetExtensionProp().GetContour(true) : Geometry2D::Curve();
    const Geometry2D::Curve holder = hasHolder ? tool.GetHolderProp().GetContour(true) : Geometry2D::Curve();
    const double aboveBody = HolderBase(tool);

    ElementContours c;
    c.cutting = cutting.contour;
    c.nonCutting = nonCutting.contour;
    c.arbor = shank;
    switch (kind) {
    case WholeTool:
        c.holder = hasExtension && hasHolder ? GeometryHelper::GetOutlineCurve(extension, HolderOnItsExtension(tool))
                                             : (hasExtension ? extension : holder);
        c.holderBase = aboveBody;
        break;
    case ToolWithExtension:
        c.holder = extension;
        c.holderBase = hasExtension ? aboveBody : 0.0;
        break;
    case ToolWithHolder:
        c.holder = holder;
        c.holderBase = hasHolder ? aboveBody + (hasExtension ? X : 0.0) : 0.0;
        break;
    case ExtensionTouch:
    case HolderTouch: {
        if (type == SourceBodyType::Fixture) c.cutting = enlarge(cutting.contour);
        c.nonCutting = enlarge(nonCutting.contour);
        c.arbor = enlarge(shank);
        const bool present = kind == ExtensionTouch ? hasExtension : hasHolder;
        c.holder = present ? enlarge(kind == ExtensionTouch ? extension : holder) : Geometry2D::Curve();
        c.holderBase = present ? aboveBody - e + (kind == HolderTouch && hasExtension ? X : 0.0) : 0.0;
        // The verifier stands each part on the top of the one before it, and an
        // enlarged profile is 2e taller: the non-cutting part and the arbor stand
        // that much lower, so the tops stay where the tool's are and the holder,
        // lowered by e, reaches e below the tool's holder.
        c.nonCuttingDrop = 2.0 * e + (type == SourceBodyType::Fixture ? 2.0 * e : 0.0);
        c.arborDrop = 2.0 * e;
        break;
    }
    default:
        return {};
    }
    // Against the finished part the flutes are judged within the machining's
    // cut tolerance: a tool of its hole's size touches the wall rather than
    // notching it, and the chords of a path calculated to a tolerance may cut
    // that far into a round wall. They are shrunk by the tolerance all round,
    // and the non-cutting part, which the verifier stands on their top, is
    // raised back to where it was.
    if (type == SourceBodyType::Part && (kind == ToolWithExtension || kind == ToolWithHolder)) {
        const double tolerance = std::max(toleranceMm, kCutToleranceMm) / 1000.0;
        if (Geometry2D::Curve shrunk = Enlarged(cutting.contour, -tolerance); !shrunk.IsEmpty()) {
            c.cutting = std::move(shrunk);
            c.cuttingLift = tolerance;
            c.nonCuttingDrop = -tolerance;
        }
    }

    // The verifier stands the non-cutting part on the cutting part; a counterbore's
    // and a tap's starts down at the tip instead.
    const KVRect cuttingBox = cutting.contour.GetBoundRect();
    const bool fromTip = dynamic_cast<const Tools2::CounterboreAxialToolLogic*>(logic) ||
                                dynamic_cast<const Tools2::TapAxialToolLogic*>(logic);
    const MwContour cuttingContour = MakeMwContour(std::move(c.cutting), cuttingBox.lower + c.cuttingLift);
    const MwContour nonCuttingContour =
        MakeMwContour(std::move(c.nonCutting), (fromTip ? -cuttingBox.upper : 0.0) - c.nonCuttingDrop);
    const MwContour arborContour = MakeMwContour(std::move(c.arbor), -c.arborDrop);
    const MwContour holderContour = MakeMwContour(std::move(c.holder), c.holderBase);

    using Solid = cadcam::mwRevolvedSolidDefinition<double>;
    std::vector<cadcam::mwGenericRevolvedTool::PartPtr> parts{
        cadcam::mwGenericRevolvedTool::PartPtr(new cadcam::mwCuttingPartDefinition<double>(Solid(cuttingContour, 1))),
        cadcam::mwGenericRevolvedTool::PartPtr(
            new cadcam::mwNonCuttingPartDefinition<double>(Solid(nonCuttingContour, 1)))};
    const cadcam::mwHolderDefinition<double> holderPart(Solid(holderContour, 1));
    const cadcam::mwArborDefinition<double> arborPart(Solid(arborContour, 1));
    return misc::mwAutoPointer<cadcam::mwTool>(new cadcam::mwGenericRevolvedTool(holderPart, arborPart, parts, 1));
}

mwvToolSettings MwVerifierSession::MakeToolSettings(const Tool& tool, std::int32_t kind, SourceBodyType type) {
    mwvToolSettings s;
    const std::uint8_t t0 = type == SourceBodyType::Stock;
    const std::uint8_t t2 = type == SourceBodyType::Fixture;
    const std::uint8_t tn = type != SourceBodyType::Stock;
    const bool withExtension = tool.GetExtensionProp().HasExtension();
    // Bytes are numbered from 1 within a group; group g is s.groups[g - 1].
    auto set = [&](int group, int byte, std::uint8_t value) { s.groups[group - 1][byte - 1] = value; };
    auto extensionGroups = [&] {
        set(1, 1, 1);
        set(1, 2, tn);
        for (int g = 2; g <= 4; ++g) set(g, 1, 1), set(g, 2, 1);
    };
    auto touchGroup = [&](int g) { set(g, 1, tn), set(g, 2, 1), set(g, 8, t0); };
    auto extensionTouchGroups = [&] {
        set(1, 1, t2);
        set(1, 2, t2);
        for (int g = 2; g <= 4; ++g) touchGroup(g);
    };
    switch (kind) {
    case WholeTool:
        for (int g = 1; g <= 4; ++g) set(g, 1, 1), set(g, 3, 1);
        break;
    case ToolWithExtension:
        extensionGroups();
        break;
    case ToolWithHolder:
        if (withExtension) set(4, 1, 1), set(4, 2, 1);
        else extensionGroups();
        break;
    case ExtensionTouch:
        extensionTouchGroups();
        break;
    case HolderTouch:
        if (withExtension) touchGroup(4);
        else extensionTouchGroups();
        break;
    default:
        return s;
    }
    // The part and a fixture stay whole: a tool that reaches into them removes
    // nothing, so that every later contact with the same spot is met and
    // reported too.
    if (tn && kind != WholeTool)
        for (auto& group : s.groups) group[mwvToolSettings::Removes] = 0;
    s.touchDistance = IsTouchCopy(kind) && t0 ? 0.0f : -1.0f;
    return s;
}

void MwVerifierSession::AddTool(Tool& tool, Rgb color, std::int32_t machiningIndex, SourceBodyType type,
                                const misc::mwAutoPointer<cadcam::mwTool>& placed, float toleranceMm) {
    if (machiningIndex < 0) return;
    const auto index = static_cast<std::size_t>(machiningIndex);
    mwvColorMap& colors = verifier_->GetColorMap(mwMachSimVerifier::ColorByToolId);
    auto colourOf = [&](std::int32_t kind) { return IsTouchCopy(kind) ? touchingColor_ : color; };

    if (index < toolElements_.size()) {
        // Registered already: recolour the entries that carry the elements' ids.
        const auto& entries = colors.GetEntries();
        for (const auto& [kind, id] : toolElements_[index]) {
            const Rgb rgb = colourOf(kind);
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].key == static_cast<float>(id))
                    colors.SetEntry(static_cast<int>(i), entries[i].key, rgb.red, rgb.green, rgb.blue);
        }
        return;
    }
    toolElements_.resize(index + 1);
    alongAxisOnly_.resize(index + 1);
    alongAxisOnly_[index] = tool.GetLogic() && tool.GetLogic()->GetInfo().ToolClass == static_cast<uint32_t>(ToolClass::Axial);

    const bool hasHolder = tool.GetHolderProp().HasHolder();
    const bool hasExtension = tool.GetExtensionProp().HasExtension();
    std::vector<std::int32_t> kinds;
    if (type == SourceBodyType::Stock && !alsoRemove_ && !markTouching_) {
        kinds.push_back(WholeTool);
    } else {
        const bool withExtension = hasExtension || !hasHolder;
        if (withExtension) kinds.push_back(ToolWithExtension);
        if (hasHolder) kinds.push_back(ToolWithHolder);
        if (markTouching_ && withExtension) kinds.push_back(ExtensionTouch);
        if (markTouching_ && hasHolder) kinds.push_back(HolderTouch);
    }

    for (std::int32_t kind : kinds) {
        const misc::mwAutoPointer<cadcam::mwTool> kernelTool = CreateVerifierTool(tool, kind, type, placed, toleranceMm);
        if (!kernelTool) continue;
        const std::int32_t id = nextToolId_;
        toolElements_[index].emplace(kind, id);
        verifier_->AddTool(kernelTool, id);
        const Rgb rgb = colourOf(kind);
        colors.AddEntry(static_cast<float>(id), rgb.red, rgb.green, rgb.blue);
        verifier_->SetCurrentTool(id);
        ++nextToolId_;
        verifier_->SetToolSettings(MakeToolSettings(tool, kind, type), true);
    }
}

}  // namespace Kavri::Cam::MW
