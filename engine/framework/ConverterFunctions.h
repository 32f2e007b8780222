#pragma once
// The geometry queries of the strategies, defaults, checks and conversions:
// namespace Kavri::Cam::MW::ConverterFunctions, one header per topic.

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsTools.h"
