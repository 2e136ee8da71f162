#include "ControlsFixture.h"
