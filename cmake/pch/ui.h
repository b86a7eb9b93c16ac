// The widget layer's common headers, precompiled (see core.h).
#pragma once
#include "core.h"
#ifdef __cplusplus
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QWidget>
#endif
