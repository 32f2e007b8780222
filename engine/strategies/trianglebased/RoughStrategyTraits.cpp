#include "engine/strategies/trianglebased/RoughStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, TriangleBased::RoughStrategy)
