#include "engine/strategies/wireframe/FaceValidator.h"
#include "engine/strategies/milling/MillingTargetElements.h"

#include "engine/framework/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/framework/ValueBounds.h"
#include "engine/strategies/wireframe/FaceChecker.h"
#include "engine/strategies/wireframe/FaceConversion.h"
#include "engine/strategies/wireframe/FaceEnums.h"
#include "engine/strategies/wireframe/FaceStrategyTraits.h"
#include "kavri/host/Text.h"

#include <cmath>
#include <optional>

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

std::unique_ptr<ParameterUsageChecker> FaceValidator::CreateUsageChecker() {
    return std::make_unique<FaceChecker>(*GetContext().GetMachining());
}

bool FaceValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = FaceStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.AuxiliaryTransformation.Get();
    FaceChecker usage(machining);
    bool hasTool = false;
    const double diameter = CF::GetMillingToolDiameter(&machining, hasTool).GetValueAs(Mm());
    const CString none;
    const auto fromSource = [](const DoubleParameterAccessor& p) { return p.GetValue().IsFromSource(); };

    if (g.SourceGeometry.GetValue() == static_cast<int>(FaceSourceGeometry::UserDefined))
        ExpectChosenElements(checker, root.Geometry, g, static_cast<int>(FaceSourceGeometry::Part),
                             CamGeometryWrap::Create(CF::ConvertModelRefValues(g.Elements, DocumentOf(machining))));
    ExpectGreaterOrEqual(checker, g.SafeGap, DoubleValue(0.0, KVUnits::Meter.GetUnit()), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.MachiningAngleInYX, Degrees(-180.0), none), s.MachiningAngleInYX,
                      Degrees(180.0), none);
    ExpectGreater(checker, s.LayersNumber, IntValue(0), none);
    if (!fromSource(s.MaxStepover))
        ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none), s.MaxStepover,
                          Millimetres(hasTool ? diameter : kLongest), none);
    {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    ExpectGreaterOrEqual(checker, s.CutTolerance, DoubleValue(0.0001), none);
    if (hasTool) {
        const CString message =
            FormatString(L"%ls < 0.1 * %ls", s.CutTolerance.GetParameterDescriptor()->GetName().GetString(),
                         Kavri::I18n::Translate(L"KavriCAM:Tools.Radius").GetString());
        ExpectLessOrEqual(checker, s.CutTolerance, DoubleValue(diameter / 20.0), message);
    }

    // The border grown past the part's size faces the air far round the part.
    if (hasTool && diameter > 0 && usage(g.BorderExpansion))
        if (const std::optional<double> size = PartSizeOf(machining)) {
            const int location = g.ToolLocation.GetValue();
            const double percent = g.BorderExpansion.GetValue().GetValue();
            const double most = Face::BorderExpansionFor(*size, diameter, location);
            if (std::isfinite(percent) && percent > most + 1e-9) {
                auto scope = checker.ForceAssertedParameter(g.BorderExpansion);
                const auto shown = [](double v) { return FormatString(L"%.6g", v); };
                checker.ExpectTrue(false, FormatString(L"%ls is %ls %%: it grows the border by %ls mm with the \u00d8%ls "
                                                       L"mm tool, more than the part's size, %ls mm: the passes would "
                                                       L"face the air far round the part. Give at most %ls %%.",
                                                       NameOf(g.BorderExpansion).GetString(), shown(percent).GetString(),
                                                       shown(Face::BorderExpansionMm(diameter, percent, location)).GetString(),
                                                       shown(diameter).GetString(), shown(*size).GetString(),
                                                       shown(most).GetString()));
            }
        }

    Milling::MillingMachiningRegimesChecker<FaceStrategy>::Validate(checker, GetContext());

    auto& links = *aux.LinksParameters.Get();
    if (usage(links.GapSize) && !fromSource(links.GapSize))
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest),
                   none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, Millimetres(0.0), none);

    // Only the lead-in is checked; the lead-out takes no part in facing.
    auto& lead = *aux.LeadInOut->LeadIn.Get();
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.Length, Millimetres(-kLongest), none), lead.Length,
                      Millimetres(kLongest), none);
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead.DirectionAngle, Degrees(0.0), none), lead.DirectionAngle,
                      Degrees(360.0), none);
    ExpectGreater(checker, lead.ArcDiameterAsToolPercent, DoubleValue(0.0), none);
    ExpectLess(ExpectGreater(checker, lead.InclinationAngle, Degrees(-90.0), none), lead.InclinationAngle,
               Degrees(90.0), none);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Wireframe
