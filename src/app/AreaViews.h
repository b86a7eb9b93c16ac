#pragma once

// Every area that has views registers them here, once, before the command line
// is dispatched: its pages with PageFactory, its sidebar and menu sections, its
// settings cards and its pictures with the page renderer.
namespace AreaViews {
void registerAll();
}
