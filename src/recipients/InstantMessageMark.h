#pragma once

#include "send/InstantMessageMark.h"
