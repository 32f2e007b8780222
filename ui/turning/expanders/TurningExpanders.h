#pragma once
// The auxiliary pages of the turning forms: five pages per
// strategy (start and end, entry and exit, leads, transitions, movement
// level), each the strategy's instance of a turning page template. The face
// level is axial (tested along Z by the material side); a groove offers no
// lead-out.

#include "ui/turning/expanders/TurningGeneralMarkups.h"

namespace Kavri::Cam::MW::Turning {

namespace TurningUI = Kavri::Cam::MW::UI::Turning;

class CutOffStartEndExpander final : public TurningUI::GeneralStartEndMarkup<CutOffStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class CutOffEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<CutOffStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
class CutOffLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<CutOffStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
};
class CutOffTransitionExpander final : public TurningUI::GeneralTransitionMarkup<CutOffStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
class CutOffMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<CutOffStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
};

class FaceStartEndExpander final : public TurningUI::GeneralStartEndMarkup<FaceStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class FaceEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<FaceStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
class FaceLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<FaceStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
};
class FaceTransitionExpander final : public TurningUI::GeneralTransitionMarkup<FaceStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
// The face level is an axial position: below the bound means on the
// material's side of the faces (and of the stock with its offset).
class FaceMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<FaceStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
    bool isXBelowLimit() override;
};

class GrooveStartEndExpander final : public TurningUI::GeneralStartEndMarkup<GrooveStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class GrooveEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<GrooveStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
// A groove is left the way it was entered: no lead-outs.
class GrooveLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<GrooveStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
    void onControlsBuilt() override;
};
class GrooveTransitionExpander final : public TurningUI::GeneralTransitionMarkup<GrooveStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
class GrooveMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<GrooveStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
};

class ProfileStartEndExpander final : public TurningUI::GeneralStartEndMarkup<ProfileStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class ProfileEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<ProfileStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
class ProfileLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<ProfileStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
};
class ProfileTransitionExpander final : public TurningUI::GeneralTransitionMarkup<ProfileStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
class ProfileMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<ProfileStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
};

class RoughStartEndExpander final : public TurningUI::GeneralStartEndMarkup<RoughStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class RoughEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<RoughStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
class RoughLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<RoughStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
};
class RoughTransitionExpander final : public TurningUI::GeneralTransitionMarkup<RoughStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
class RoughMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<RoughStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
};

class ThreadingStartEndExpander final : public TurningUI::GeneralStartEndMarkup<ThreadingStrategy> {
public:
    using GeneralStartEndMarkup::GeneralStartEndMarkup;
};
class ThreadingEntryExitExpander final : public TurningUI::GeneralApproachRetractMarkup<ThreadingStrategy> {
public:
    using GeneralApproachRetractMarkup::GeneralApproachRetractMarkup;
};
class ThreadingLeadInOutExpander final : public TurningUI::GeneralLeadInOutMarkup<ThreadingStrategy> {
public:
    using GeneralLeadInOutMarkup::GeneralLeadInOutMarkup;
};
class ThreadingTransitionExpander final : public TurningUI::GeneralTransitionMarkup<ThreadingStrategy> {
public:
    using GeneralTransitionMarkup::GeneralTransitionMarkup;
};
class ThreadingMovementLevelExpander final : public TurningUI::GeneralMovementLevelMarkup<ThreadingStrategy> {
public:
    using GeneralMovementLevelMarkup::GeneralMovementLevelMarkup;
};

}  // namespace Kavri::Cam::MW::Turning
