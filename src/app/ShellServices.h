#pragma once
#include <QString>

class ActivityTracker;
class AppModel;
class BillingStore;
class CalendarSource;
class Catalog;
class FocusController;
class ProjectStore;
class Workspace;

// The shared objects every window and page reads, handed down instead of globals.
// The main program fills it from its stores; the page renderer from demonstration ones.
struct ShellServices {
    AppModel* model = nullptr;
    FocusController* focus = nullptr;
    ActivityTracker* tracker = nullptr;
    ProjectStore* projects = nullptr;
    Catalog* catalog = nullptr;
    Workspace* workspace = nullptr;
    BillingStore* billing = nullptr;
    CalendarSource* calendar = nullptr;  // the day's calendar events
};
