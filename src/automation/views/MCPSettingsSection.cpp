#include "automation/views/MCPSettingsSection.h"

#include "app/ui/Disclosure.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Switch.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "automation/MCPCardTexts.h"
#include "automation/MCPService.h"
#include "platform/Settings.h"
#include "settings/views/SettingsCards.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QFont mono(double size) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(size));
    return f;
}

// A configuration text on the subtle background, both resolved when painted so
// they follow the appearance.
class CodeBlock final : public QLabel {
public:
    CodeBlock() {
        setFont(mono(11.5));
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setContentsMargins(10, 10, 10, 10);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QColor text = Theme::secondaryText();
        if (palette().color(QPalette::WindowText) != text) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, text);
            setPalette(p);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::subtle.color());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        painter.end();
        QLabel::paintEvent(event);
    }
};

QLabel* codeLabel() { return new CodeBlock;
}

}

MCPSettingsSection::MCPSettingsSection(MCPService& service, QWidget* parent) : QWidget(parent), service_(service) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(
        QStringLiteral("point.3.connected.trianglepath.dotted"), Palette::lavender, tr("Agents IA (MCP)"),
        tr("Permet à Claude, ChatGPT ou Cursor de consulter et classer votre temps, sur cet ordinateur uniquement."));
    outer->addWidget(card);
    QVBoxLayout* c = card->controls();

    // The switch and its status line.
    auto* switchRow = new QHBoxLayout;
    enabled_ = new Switch;
    enabled_->setAccessibleName(tr("Activer le serveur MCP local"));
    auto* labels = new QVBoxLayout;
    labels->setSpacing(2);
    labels->addWidget(new KitLabel(tr("Activer le serveur MCP local"), 13, QFont::Normal));
    status_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    status_->setWordWrap(true);
    labels->addWidget(status_);
    switchRow->addLayout(labels, 1);
    switchRow->addWidget(enabled_, 0, Qt::AlignRight | Qt::AlignVCenter);
    c->addLayout(switchRow);
    connect(enabled_, &Switch::clicked, this, &MCPSettingsSection::setEnabledByUser);

    auto* portRow = new QHBoxLayout;
    portRow->setSpacing(8);
    portRow->addWidget(new KitLabel(tr("Port"), 13, QFont::Normal));
    port_ = new QLineEdit;
    port_->setFixedWidth(80);
    port_->setPlaceholderText(QStringLiteral("8473"));
    port_->setValidator(new QIntValidator(0, 99999, port_));
    portRow->addWidget(port_);
    address_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    address_->setFont(mono(12));
    portRow->addWidget(address_);
    portRow->addStretch(1);
    c->addLayout(portRow);
    connect(port_, &QLineEdit::textEdited, this, &MCPSettingsSection::setPortText);
    connect(port_, &QLineEdit::returnPressed, this, &MCPSettingsSection::submitPort);

    auto* tokenRow = new QHBoxLayout;
    tokenRow->setSpacing(8);
    tokenRow->addWidget(new KitLabel(tr("Jeton"), 13, QFont::Normal));
    token_ = new QLabel;
    token_->setFont(mono(12));
    token_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tokenRow->addWidget(token_);
    tokenRow->addStretch(1);
    reveal_ = new SoftButton(tr("Afficher"));
    auto* renew = new SoftButton(tr("Régénérer"));
    renew->setToolTip(tr("L'ancien jeton cesse de fonctionner : mettez à jour vos agents."));
    tokenRow->addWidget(reveal_);
    tokenRow->addWidget(renew);
    c->addLayout(tokenRow);
    connect(reveal_, &QAbstractButton::clicked, this, &MCPSettingsSection::toggleToken);
    connect(renew, &QAbstractButton::clicked, this, &MCPSettingsSection::regenerate);
    location_ = new KitLabel(QString(), 12, QFont::Normal, KitLabel::Tone::secondary);
    location_->setWordWrap(true);
    c->addWidget(location_);
    tokenError_ = new KitLabel(QString(), 12, QFont::Normal);
    tokenError_->setColor(Palette::vospel.strong);
    tokenError_->setWordWrap(true);
    c->addWidget(tokenError_);

    configButton_ = new Disclosure(tr("Configurer un agent (Claude Code, Claude Desktop)"), 12.5);
    c->addWidget(configButton_, 0, Qt::AlignLeft);
    connect(configButton_, &Disclosure::openChanged, this, [this](bool open) {
        showConfig_ = open;
        refresh();
    });

    configs_ = new QWidget;
    auto* configLayout = new QVBoxLayout(configs_);
    configLayout->setContentsMargins(0, 0, 0, 0);
    const auto addConfig = [&](const QString& title, SoftButton*& button, QLabel*& text) {
        auto* header = new QHBoxLayout;
        header->addWidget(new KitLabel(title, 12.5, QFont::DemiBold));
        header->addStretch(1);
        button = new SoftButton(tr("Copier"));
        header->addWidget(button);
        configLayout->addLayout(header);
        text = codeLabel();
        configLayout->addWidget(text);
        connect(button, &QAbstractButton::clicked, this, [this, title] { copy(title); });
    };
    addConfig(claudeCodeTitle(), copyCode_, codeText_);
    addConfig(claudeDesktopTitle(), copyDesktop_, desktopText_);
    c->addWidget(configs_);
    configButton_->setBody(configs_);

    auto* note = new QHBoxLayout;
    auto* shield = new QLabel;
    shield->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.shield"), 14, Theme::secondaryText(), devicePixelRatioF()));
    note->addWidget(shield, 0, Qt::AlignTop);
    auto* noteText = new KitLabel(tr("Rien ne quitte cet ordinateur : le serveur n'écoute que sur 127.0.0.1 et exige le jeton. "
                                     "Mais l'agent IA que vous connectez, lui, peut envoyer ce qu'il lit à son fournisseur."),
                                  12, QFont::Normal, KitLabel::Tone::secondary);
    noteText->setWordWrap(true);
    note->addWidget(noteText, 1);
    c->addLayout(note);

    const qint64 stored = storedPort();
    port_->setText(Settings::standard().contains(QStringLiteral("mcpPort")) ? QString::number(stored)
                                                                            : QStringLiteral("8473"));
    connect(&service_, &MCPService::changed, this, &MCPSettingsSection::refresh);
    refresh();
}

QString MCPSettingsSection::claudeCodeTitle() { return QStringLiteral("Claude Code"); }
QString MCPSettingsSection::claudeDesktopTitle() { return QStringLiteral("Claude Desktop (claude_desktop_config.json)"); }

qint64 MCPSettingsSection::storedPort() const {
    return Settings::standard().intValue(QStringLiteral("mcpPort"), MCPService::defaultPort);
}

QString MCPSettingsSection::endpoint() const { return MCPCardTexts::endpoint(storedPort()); }

QString MCPSettingsSection::statusText() const {
    return MCPCardTexts::status(service_.running(), service_.lastError().value_or(QString()), endpoint());
}

QString MCPSettingsSection::tokenText() const { return showToken_ ? service_.token() : QString(24, QChar(0x2022)); }

QString MCPSettingsSection::claudeCodeShown() const {
    return MCPCardTexts::displayed(MCPCardTexts::claudeCode(endpoint(), service_.token()), service_.token(), showToken_);
}

QString MCPSettingsSection::claudeDesktopShown() const {
    return MCPCardTexts::displayed(MCPCardTexts::claudeDesktop(endpoint(), service_.token()), service_.token(), showToken_);
}

void MCPSettingsSection::setEnabledByUser(bool on) {
    Settings::standard().setValue(QStringLiteral("mcpEnabled"), on);
    service_.apply();
    refresh();
}

void MCPSettingsSection::setPortText(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        Settings::standard().setValue(QStringLiteral("mcpPort"), value);
    else
        Settings::standard().remove(QStringLiteral("mcpPort"));
    refresh();
}

void MCPSettingsSection::submitPort() {
    setPortText(port_->text());
    service_.apply();
}

void MCPSettingsSection::toggleToken() {
    service_.revealToken();
    showToken_ = !showToken_;
    refresh();
}

void MCPSettingsSection::regenerate() {
    // A token that could not be stored is not shown: the old one stays in use.
    if (service_.regenerateToken())
        showToken_ = true;
    refresh();
}

void MCPSettingsSection::toggleConfig() { configButton_->setOpen(!showConfig_); }

void MCPSettingsSection::copy(const QString& title) {
    service_.revealToken();
    if (service_.token().isEmpty())
        return;
    const QString text = title.startsWith(QLatin1String("Claude Code"))
                             ? MCPCardTexts::claudeCode(endpoint(), service_.token())
                             : MCPCardTexts::claudeDesktop(endpoint(), service_.token());
    auto* data = new QMimeData;
    data->setText(text);
    // Clipboard managers that honour this hint do not keep the token in their history.
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setMimeData(data);
    copied_ = title;
    refresh();
}

void MCPSettingsSection::refresh() {
    enabled_->setChecked(Settings::standard().boolValue(QStringLiteral("mcpEnabled"), false));
    status_->setText(statusText());
    if (service_.lastError())
        status_->setColor(Palette::vospel.strong);
    else
        status_->setTone(KitLabel::Tone::secondary);
    address_->setText(tr("adresse : ") + endpoint());
    token_->setText(tokenText());
    reveal_->setText(showToken_ ? tr("Masquer") : tr("Afficher"));
    location_->setText(service_.token().isEmpty() ? QString() : tr("Conservé dans le %1.").arg(service_.tokenLocation()));
    location_->setVisible(!service_.token().isEmpty());
    tokenError_->setText(service_.tokenError().value_or(QString()));
    tokenError_->setVisible(service_.tokenError().has_value());
    codeText_->setText(claudeCodeShown());
    desktopText_->setText(claudeDesktopShown());
    copyCode_->setText(copied_ == claudeCodeTitle() ? tr("Copié") : tr("Copier"));
    copyDesktop_->setText(copied_ == claudeDesktopTitle() ? tr("Copié") : tr("Copier"));
}
