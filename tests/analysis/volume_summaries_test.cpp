#include "analysis_fixture.h"
