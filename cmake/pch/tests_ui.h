// The widget tests' common headers, precompiled (see core.h).
#pragma once
#include "ui.h"
#include "tests.h"
#ifdef __cplusplus
#include <QTest>
#endif
