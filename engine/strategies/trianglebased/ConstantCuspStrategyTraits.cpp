#include "engine/strategies/trianglebased/ConstantCuspStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, TriangleBased::ConstantCuspStrategy)
