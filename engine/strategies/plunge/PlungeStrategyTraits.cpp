#include "engine/strategies/plunge/PlungeStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, Plunge::PlungeStrategy)
