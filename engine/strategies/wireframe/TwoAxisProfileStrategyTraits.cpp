#include "engine/strategies/wireframe/TwoAxisProfileStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, Wireframe::TwoAxisProfileStrategy)
