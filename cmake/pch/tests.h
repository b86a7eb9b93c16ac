// The tests' common headers, precompiled (see core.h).
#pragma once
#include "core.h"
#ifdef __cplusplus
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#endif
