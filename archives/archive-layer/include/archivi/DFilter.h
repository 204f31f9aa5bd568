#pragma once

// The filter framework in one include: the items and data of DFilterItem.h, the
// value filters, the date filters and the database tree filters.

#include <archivi/DFilterDBTree.h>
#include <archivi/DFilterDate.h>
#include <archivi/DFilterItem.h>
#include <archivi/DFilterValue.h>
