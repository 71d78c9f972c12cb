#pragma once
// The library-wide result codes are the public header's UNIRC_ values.
#include "talvekuni.h"
