#include "base/ContactGenerator.h"
