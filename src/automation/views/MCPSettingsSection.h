#pragma once
#include <QString>
#include <QWidget>
#include <optional>

class KitLabel;
class MCPService;
class Switch;
class QLabel;
class QLineEdit;
class SoftButton;
class Disclosure;

// The settings card of the agent endpoint: on and off, the port, the status and
// address, the token (masked, shown, copied, renewed) and where it is kept, and
// ready-made configurations for two assistants. Everything goes through the
// service and the preferences `mcpEnabled` and `mcpPort`.
class MCPSettingsSection final : public QWidget {
    Q_OBJECT
public:
    explicit MCPSettingsSection(MCPService& service, QWidget* parent = nullptr);

    // What the buttons do, for tests and the keyboard alike.
    void setEnabledByUser(bool on);
    void setPortText(const QString& text);
    void submitPort();
    void toggleToken();
    void regenerate();
    void toggleConfig();
    // Copies "Claude Code" or the Claude Desktop configuration, the real token in it.
    void copy(const QString& title);

    bool tokenShown() const { return showToken_; }
    bool configShown() const { return showConfig_; }
    Disclosure* configButton() const { return configButton_; }
    QWidget* configs() const { return configs_; }
    const std::optional<QString>& copied() const { return copied_; }
    QString endpoint() const;
    QString statusText() const;
    QString tokenText() const;
    QString claudeCodeShown() const;
    QString claudeDesktopShown() const;

    static QString claudeCodeTitle();
    static QString claudeDesktopTitle();

private:
    void refresh();
    qint64 storedPort() const;

    MCPService& service_;
    bool showToken_ = false;
    bool showConfig_ = false;
    std::optional<QString> copied_;

    Switch* enabled_;
    KitLabel* status_;
    QLineEdit* port_;
    KitLabel* address_;
    QLabel* token_;
    SoftButton* reveal_;
    KitLabel* location_;
    KitLabel* tokenError_;
    Disclosure* configButton_;
    QWidget* configs_;
    SoftButton* copyCode_;
    SoftButton* copyDesktop_;
    QLabel* codeText_;
    QLabel* desktopText_;
};
