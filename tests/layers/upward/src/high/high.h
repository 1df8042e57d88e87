// Fine: the high layer uses the low one.
#pragma once
#include "low/low.h"
