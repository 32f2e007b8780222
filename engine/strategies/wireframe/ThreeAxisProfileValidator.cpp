#include "engine/strategies/wireframe/ThreeAxisProfileValidator.h"

#include "engine/convert/UnitHelpers.h"
#include "engine/framework/ConverterFunctions.h"
#include "engine/framework/UncomputedOptions.h"
#include "engine/framework/ValidationComparisons.h"
#include "engine/strategies/wireframe/ThreeAxisProfileChecker.h"
#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"
#include "engine/task/TranslateKey.h"
#include "kavri/host/Text.h"

namespace Kavri::Cam::MW::Wireframe {
namespace CF = ConverterFunctions;
using Auxiliary::BaseValidityChecker;

std::unique_ptr<ParameterUsageChecker> ThreeAxisProfileValidator::CreateUsageChecker() {
    return std::make_unique<ThreeAxisProfileChecker>(*GetContext().GetMachining());
}

namespace {
constexpr int kArcLead = 0, kLineLeadIn = 1, kIgnoreRamp = 1;

// The curve's leads come from the lead-in and lead-out pages (their shape,
// height and length); the choices below are not computed along a curve.
void RefuseUncomputedLeads(BaseValidityChecker& checker, ThreeAxisProfileParametersAccessor& root) {
    auto& aux = *root.ProfileAuxiliaryTransformation.Get();
    auto& leads = *aux.LeadInOut.Get();
    for (auto* group : {&leads.LeadIn, &leads.LeadOut}) {
        auto path = checker.WithParametersPath({&root.ProfileAuxiliaryTransformation, &aux.LeadInOut, group});
        auto& lead = *group->Get();
        RefuseUncomputed(checker, lead.Type, lead.Type.GetValue() != kArcLead,
                         TranslatedFormat(L"KavriCAM:MW.Wireframe.ThreeAxisProfile.Uncomputed.LeadType",
                                          L"This lead type is not computed along a curve; keep the arc and give the "
                                          L"lead's shape on the lead-in and lead-out pages"));
    }
    {
        auto path = checker.WithParametersPath({&root.ProfileAuxiliaryTransformation, &aux.ExtLeadInOut});
        auto& ext = *aux.ExtLeadInOut.Get();
        RefuseUncomputed(checker, ext.LeadInType, ext.LeadInType.GetValue() == kLineLeadIn,
                         TranslatedFormat(L"KavriCAM:MW.Wireframe.ThreeAxisProfile.Uncomputed.LineLeadIn",
                                          L"A line lead-in is not computed along a curve; choose the automatic "
                                          L"lead-in"));
    }
    auto path = checker.WithParametersPath({&root.ProfileAuxiliaryTransformation, &aux.EntryAndExit});
    auto& entry = *aux.EntryAndExit.Get();
    RefuseUncomputed(checker, entry.UseRampOnEntry, entry.UseRampOnEntry.GetValue() == kIgnoreRamp,
                     TranslatedFormat(L"KavriCAM:MW.Wireframe.ThreeAxisProfile.Uncomputed.RampOnEntry",
                                      L"Entering without the lead's ramp is not computed along a curve; employ the "
                                      L"ramp on entry"));
}
}  // namespace

bool ThreeAxisProfileValidator::Validate(BaseValidityChecker& checker) const {
    Machining& machining = *GetContext().GetMachining();
    auto root = ThreeAxisProfileStrategy::GetParameters(machining);
    auto& g = *root.Geometry.Get();
    auto& s = *root.Strategy.Get();
    auto& aux = *root.ProfileAuxiliaryTransformation.Get();
    ThreeAxisProfileChecker usage(machining);
    const CString none;

    // The tolerance limit: a tenth of the tool radius plus the radial offset.
    bool hasTool = false;
    const DoubleValue diameter = CF::GetMillingToolDiameter(&machining, hasTool);
    const double radial = usage(g.RadialOffset) ? g.RadialOffset.GetAbsValue().GetValueAs(Mm()) : 0.0;
    const double limit = 0.1 * (diameter.GetValueAs(Mm()) * 0.5 + radial);
    const CString message = FormatString(L"%ls < 0.1 * (%ls + |%ls|)", NameOf(s.CutTolerance).GetString(),
                                         Kavri::I18n::Translate(L"KavriCAM:Tools.Radius").GetString(),
                                         NameOf(g.RadialOffset).GetString());

    ExpectLessOrEqual(ExpectGreater(checker, s.MaxStepover, Millimetres(0.0), none), s.MaxStepover,
                      Millimetres(kLongest), none);
    ExpectGreaterOrEqual(checker, s.MultiPassesNumber, IntValue(1), none);
    ExpectGreaterOrEqual(checker, s.LayersNumber, IntValue(1), none);
    {
        auto rightSide = checker.WithRightSideForUnit(true);
        ExpectLessOrEqual(ExpectGreaterCoarse(checker, s.DepthStep, Millimetres(0.0), none), s.DepthStep,
                          Millimetres(kLongest), none);
    }
    ExpectLessOrEqual(ExpectGreaterOrEqual(checker, s.ArcFitTolerance, Number(0.1), none), s.ArcFitTolerance,
                      Number(2.0), none);
    ExpectGreaterOrEqual(checker, s.CutTolerance, Number(0.0001), none);
    if (hasTool) {
        ExpectLessOrEqual(checker, s.CutTolerance, Number(limit), message);
        ExpectLessOrEqual(checker, s.MaxStepover, diameter, none);
    }

    Milling::MillingMachiningRegimesChecker<ThreeAxisProfileStrategy>::Validate(checker, GetContext());

    auto& links = *aux.LinksParameters.Get();
    if (usage(links.GapSize) && !links.GapSize.GetValue().IsFromSource())
        ExpectLess(ExpectGreater(checker, links.GapSize, Millimetres(0.0), none), links.GapSize, Millimetres(kLongest),
                   none);
    ExpectGreaterOrEqual(checker, links.RetractPlaneIncremental, Millimetres(0.0), none);

    auto& leads = *aux.LeadInOut.Get();
    for (auto* lead : {leads.LeadIn.Get(), leads.LeadOut.Get()}) {
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->Length, Millimetres(-kLongest), none), lead->Length,
                          Millimetres(kLongest), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->DirectionAngle, Degrees(0.0), none), lead->DirectionAngle,
                          Degrees(360.0), none);
        ExpectGreater(checker, lead->ArcDiameterAsToolPercent, Number(0.0), none);
        ExpectLessOrEqual(ExpectGreaterOrEqual(checker, lead->InclinationAngle, Degrees(-90.0), none),
                          lead->InclinationAngle, Degrees(90.0), none);
    }
    RefuseUncomputedLeads(checker, root);
    return checker.IsValid();
}

}  // namespace Kavri::Cam::MW::Wireframe
