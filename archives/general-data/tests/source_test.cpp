#include "PraediaTestFixture.h"
