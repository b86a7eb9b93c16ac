#pragma once

// The reports area's pictures and tools of the interface layer.
namespace ReportsViews {
// The "Rapports" page, and the "reports-<template>" and "reports-pdf" pictures.
void registerViews();
}
