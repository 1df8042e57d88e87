// Wrong: the low layer reaches up.
#pragma once
#include "high/high.h"
