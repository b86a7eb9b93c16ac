// Every page, window and panel drawn in English: no French text that has an
// English translation shows on it, and no text is cut by the box it is drawn
// in. A text whose table context no longer matches its code (moved between
// tables, or looked up under another context) shows here in French.
#include "LanguageScope.h"
#include "TextRecorder.h"
#include "app/AppModel.h"
#include "app/AreaViews.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "storage/L10n.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The French texts of the English tables whose translation differs from them.
struct FrenchTexts {
    std::set<QString> whole;                         // without placeholders
    std::vector<std::pair<QRegularExpression, QString>> patterns;  // with %1, %n …

    static FrenchTexts read(const QString& folder) {
        FrenchTexts texts;
        const QRegularExpression placeholder(QStringLiteral("%L?[0-9n]+|%lld|%s|%d"));
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*_en.ts")}, QDir::Files)) {
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QXmlStreamReader xml(&file);
            QString source, translation;
            bool unfinished = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
                    source = xml.readElementText();
                } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    unfinished = !type.isEmpty();
                    translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                    if (!unfinished && !translation.isEmpty() && translation != source)
                        texts.add(source, placeholder);
                    source.clear();
                    translation.clear();
                }
            }
        }
        return texts;
    }

    void add(const QString& source, const QRegularExpression& placeholder) {
        if (!source.contains(placeholder)) {
            whole.insert(source);
            return;
        }
        // The fixed parts must say enough to be told from another text.
        QString fixed = source;
        fixed.remove(placeholder);
        if (fixed.count(QRegularExpression(QStringLiteral("\\p{L}"))) < 6)
            return;
        QString pattern;
        qsizetype at = 0;
        for (auto it = placeholder.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            pattern += QRegularExpression::escape(source.mid(at, m.capturedStart() - at)) + QStringLiteral(".*?");
            at = m.capturedEnd();
        }
        pattern += QRegularExpression::escape(source.mid(at));
        patterns.emplace_back(QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"),
                                                 QRegularExpression::DotMatchesEverythingOption),
                              source);
    }

    // The French source the text shows, if any.
    std::optional<QString> match(const QString& text) const {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        if (whole.count(t))
            return t;
        for (const auto& [pattern, source] : patterns)
            if (pattern.match(t).hasMatch())
                return source;
        // A line of a wrapped paragraph: a long enough piece of one French text.
        if (t.size() >= 24 && t.count(QLatin1Char(' ')) >= 3)
            for (const QString& source : whole)
                if (source.size() > t.size() && source.contains(t))
                    return source;
        return std::nullopt;
    }
};

// A one-line label whose text is wider than the label: the end of the text is cut off.
bool cutLabel(const QLabel& label) {
    const QString text = label.text();
    if (text.isEmpty() || label.wordWrap() || Qt::mightBeRichText(text) || text.contains(QLatin1Char('\n')))
        return false;
    const double width = QFontMetricsF(label.font()).horizontalAdvance(text);
    return width > label.contentsRect().width() - 2 * label.margin() - label.indent() + 1;
}

// The texts the widgets hold, painted or not (a combo box's other items, a field's
// hint), and the labels that cut their text.
QStringList widgetTexts(QWidget& view, QStringList* cut) {
    QStringList texts;
    for (QWidget* w : view.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&view))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            texts << (Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text);
            if (cutLabel(*label))
                *cut << text;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text() << button->toolTip();
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            texts << field->placeholderText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
    }
    return texts;
}

QStringList pageNames() {
    QStringList names{QStringLiteral("menu"),         QStringLiteral("menu-focus"), QStringLiteral("break"),
                      QStringLiteral("away"),         QStringLiteral("import"),     QStringLiteral("project-editor"),
                      QStringLiteral("switcher"),     QStringLiteral("onboarding"), QStringLiteral("onboarding-1"),
                      QStringLiteral("onboarding-2"), QStringLiteral("onboarding-3")};
    for (Page page : Pages::all)
        if (page != Page::settings)
            names << Pages::rawValue(page);
    for (SettingsGroup group : SettingsGroups::all)
        names << QStringLiteral("settings-") + SettingsGroups::rawValue(group);
    for (const QString& report : PreviewRenderer::reportTemplates())
        names << QStringLiteral("reports-") + report;
    return names;
}

}  // namespace

TEST(EnglishPages, NoTranslatedFrenchTextAndNoCutText) {
    AreaViews::registerAll();
    const FrenchTexts french = FrenchTexts::read(QStringLiteral(ORVALIE_TRANSLATIONS_DIR));
    ASSERT_GT(french.whole.size(), 500u) << "the English tables were read";
    LanguageScope language(QStringLiteral("en"));
    ASSERT_TRUE(L10n::installTranslator());
    // The English tables are installed.
    ASSERT_EQ(QCoreApplication::translate("SettingsGroups", "Suivi"), QStringLiteral("Tracking"));

    for (const QString& name : pageNames()) {
        SCOPED_TRACE(name.toStdString());
        std::set<QString> french_shown, cut;
        int drawnTexts = 0;
        QString error;
        const QImage picture = PreviewRenderer::image(name, false, &error, [&](QWidget& view) {
            QStringList cutLabels;
            for (const QString& text : widgetTexts(view, &cutLabels))
                if (const auto source = french.match(text))
                    french_shown.insert(*source + QStringLiteral("  (") + text + QLatin1Char(')'));
            for (const QString& text : cutLabels)
                cut.insert(text);
            TextRecorder recorder(view.size());
            view.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
            for (const TextRecorder::Drawn& d : recorder.drawn()) {
                ++drawnTexts;
                if (const auto source = french.match(d.text))
                    french_shown.insert(*source + QStringLiteral("  (drawn: ") + d.text + QLatin1Char(')'));
            }
        });
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_GT(drawnTexts, 0) << "the page drew its texts";
        for (const QString& text : french_shown)
            ADD_FAILURE() << "French text on the English page: " << text.toStdString();
        for (const QString& text : cut)
            ADD_FAILURE() << "text cut by its box: " << text.toStdString();
    }
}
