#pragma once
// The geometry queries of the strategies, defaults, checks and conversions:
// namespace Kavri::Cam::MW::ConverterFunctions, one header per topic.

#include "engine/framework/ConverterFunctionsLcs.h"
#include "engine/framework/ConverterFunctionsHoles.h"
#include "engine/framework/ConverterFunctionsTools.h"
#include "engine/framework/ConverterFunctionsBoxes.h"
#include "engine/framework/ConverterFunctionsExtents.h"
#include "engine/framework/ConverterFunctionsZones.h"
#include "engine/framework/ConverterFunctionsTolerances.h"
#include "engine/framework/ConverterFunctionsElements.h"
#include "engine/framework/ConverterFunctionsBodies.h"
#include "engine/framework/ConverterFunctionsSheets.h"
#include "engine/framework/ConverterFunctionsChains.h"
