#include "engine/strategies/wireframe/FaceStrategyTraits.h"

KAVRI_MILLING_STRATEGY_INSTANCES(, Wireframe::FaceStrategy)
