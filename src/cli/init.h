// korvlib init: a new data set from the shipped template, made by the store
// (store/dataset_maker.h), which the first start from the desktop menu uses as well.
#pragma once

#include "store/dataset_maker.h"
