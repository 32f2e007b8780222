#include "engine/strategies/wireframe/ThreeAxisProfileStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, Wireframe::ThreeAxisProfileStrategy)
