#pragma once
// What a turning geometry page needs of its strategy: the usage checker, the
// default-value getter and the part's geometry items. The geometry group is
// reached through the strategy's own accessor (StrategyFormTraits).

#include "engine/strategies/turning/CutOffChecker.h"
#include "engine/strategies/turning/CutOffDefaultGetter.h"
#include "engine/strategies/turning/FaceDefaultGetter.h"
#include "engine/strategies/turning/CutOffStrategyAux.h"
#include "engine/strategies/turning/FaceChecker.h"
#include "engine/strategies/turning/FaceStrategyAux.h"
#include "engine/strategies/turning/GrooveChecker.h"
#include "engine/strategies/turning/GrooveDefaultGetter.h"
#include "engine/strategies/turning/ProfileChecker.h"
#include "engine/strategies/turning/TurningFamilies.h"
#include "engine/strategies/turning/RoughChecker.h"
#include "engine/strategies/turning/TurningDefaultGetter.h"
#include "ui/turning/TurningFormTraits.h"

namespace Kavri::Cam::MW::Turning {

template <class S>
struct TurningGeometryTraits;

template <>
struct TurningGeometryTraits<CutOffStrategy> {
    using Checker = CutOffChecker;
    using DefaultGetter = CutOffDefaultGetter;
    static std::vector<CamGeometryWrap> GeometriesFromPart(Part* part, MCS* mcs) {
        return CutOffStrategyAux::GetGeometriesFromPart(part, mcs);
    }
};

template <>
struct TurningGeometryTraits<FaceStrategy> {
    using Checker = FaceChecker;
    using DefaultGetter = FaceDefaultGetter;
    static std::vector<CamGeometryWrap> GeometriesFromPart(Part* part, MCS* mcs) {
        return CutOffStrategyAux::GetGeometriesFromPart(part, mcs);
    }
};

template <>
struct TurningGeometryTraits<GrooveStrategy> {
    using Checker = GrooveChecker;
    using DefaultGetter = GrooveDefaultGetter;
    static std::vector<CamGeometryWrap> GeometriesFromPart(Part* part, MCS* mcs) {
        return GrooveStrategyAux::GetGeometriesFromPart(part, mcs);
    }
};

template <>
struct TurningGeometryTraits<ProfileStrategy> {
    using Checker = ProfileChecker;
    using DefaultGetter = TurningDefaultGetter<ProfileStrategy>;
    static std::vector<CamGeometryWrap> GeometriesFromPart(Part* part, MCS* mcs) {
        return ProfileStrategyAux::GetGeometriesFromPart(part, mcs);
    }
};

template <>
struct TurningGeometryTraits<RoughStrategy> {
    using Checker = RoughChecker;
    using DefaultGetter = TurningDefaultGetter<RoughStrategy>;
    static std::vector<CamGeometryWrap> GeometriesFromPart(Part* part, MCS* mcs) {
        return TurningRoughStrategyAux::GetGeometriesFromPart(part, mcs);
    }
};

}  // namespace Kavri::Cam::MW::Turning
