#pragma once
#include "app/AppModel.h"
#include "app/ShellServices.h"
#include "app/ui/WriteErrorAlert.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class Catalog;

// The one mapping from a page to its view. A subsystem registers its page when
// its view exists; until then the page shows its header alone.
namespace PageFactory {
using Builder = std::function<QWidget*(const ShellServices&)>;
void registerPage(Page page, Builder builder);
bool isRegistered(Page page);
// The page's view, or its header when none is registered.
QWidget* build(Page page, const ShellServices& services);
QWidget* placeholder(Page page, SettingsGroup group);
// The project list under the sidebar's pages, once the projects area provides it.
void registerSidebarProjects(Builder builder);
QWidget* sidebarProjects(const ShellServices& services);
}

namespace RootLayout {
inline constexpr int maxPageWidth = 1120;
// "dashboard", …, or "settings-" + the group for the settings page: a new
// identity means a new page, scrolled to the top.
QString scrollIdentity(Page page, SettingsGroup group);
// The page's rectangle in a column of that width: at most 1120 wide inside the
// 40-point side padding, centred.
QRect pageBlockGeometry(int columnWidth);
}

// The main window's content: sidebar, a one-point separator and the current page.
// Scrollable in the window; at full height for the page renderer.
class RootView final : public QWidget {
    Q_OBJECT
public:
    RootView(const ShellServices& services, bool scrollable, QWidget* parent = nullptr);
    ~RootView() override;

    QWidget* currentPage() const { return page_; }
    QString identity() const { return identity_; }
    // The catalog's failed writes for the window's alert, with what an
    // assignment cut midway left written.
    static WriteErrorAlert::Source alertSource(Catalog* catalog);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showPage();
    void retire(QWidget* block);
    void release(const QPointer<QWidget>& block);

    ShellServices services_;
    bool scrollable_;
    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QWidget* page_ = nullptr;
    QString identity_;
    WriteErrorAlert* alert_ = nullptr;
};
