#include <gtest/gtest.h>
#include "processor/LunaportProcessor.h"
