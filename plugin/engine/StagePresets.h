#pragma once

#include "engine/StageSettings.h"

// The three compiled-in stage voicings, in processing order.
StageSettings variMuStageSettings();
StageSettings optoStageSettings();
StageSettings fetStageSettings();
