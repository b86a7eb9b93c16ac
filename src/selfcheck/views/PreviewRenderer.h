#pragma once
#include "app/AppModel.h"
#include "app/ShellServices.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class AwayPrompt;
class QWidget;

// "--render-page <page> <dark|other> <path>": one page, window, panel or sheet
// drawn from the demonstration data into a PNG file, without a database and
// without touching the user's data or preferences.
namespace PreviewRenderer {

// What a page name asks for; the first matching rule wins.
struct Route {
    enum class Kind {
        icon, projectEditor, reportsPdf, reports, import, switcherSite, switcher, away, menuFocus, breakView,
        onboarding, menu, main
    };
    Kind kind = Kind::main;
    Page page = Page::dashboard;                     // main
    SettingsGroup group = SettingsGroup::tracking;   // main, settings page
    QString reportTemplate;                          // reports
    int step = 0;                                    // onboarding
    // The picture's width and least height in points (a taller view is drawn
    // whole); empty: the view's natural size.
    QSize frame;
    int inset = 0;                                   // margin around the view, on the window colour
    double scale = 1;
    bool operator==(const Route&) const = default;
};

Route route(const QString& name);
// Height of the main window for a full page name (900 when not listed).
int mainHeight(const QString& name);
// The report templates a "reports-<template>" name may carry.
const QStringList& reportTemplates();

// The demonstration stores every page reads.
struct DemoStores;

// Views of other areas register here when they exist; until then their names
// are refused with a clear error instead of a misleading picture.
using ViewBuilder = std::function<QWidget*(const Route& route, const ShellServices& services)>;
void registerView(Route::Kind kind, ViewBuilder builder);

// The picture of a page; a null image when nothing can be drawn for that name.
// `inspect`, when given, sees the laid-out view just before it is drawn (the
// checks that read every text of a page).
QImage image(const QString& name, bool dark, QString* error = nullptr,
             const std::function<void(QWidget& view)>& inspect = {});
// Writes the PNG. Returns the exit status: 0 when written; 1, with a line on
// standard error, when the page cannot be drawn or the file cannot be written.
int run(const QString& name, const QString& appearance, const QString& path);

}
