#pragma once

// The one-time copy of the former product's data and settings.
namespace LegacyMigration {
void runIfNeeded();
}
