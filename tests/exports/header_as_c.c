/* Compiled as C11 by the build: the public header must stay valid C. */
#include "talvekuni.h"

int header_as_c_uses_a_prototype(void) { return UNIRC_OK + (int)sizeof(unichar); }
