#include "classification/DaySummarizer.h"

#include "classification/AIClassifier.h"
#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "classification/Rule.h"
#include "platform/LanguageModel.h"
#include "platform/Log.h"
#include "reports/Report.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <algorithm>
#include <map>

namespace {

// A phrase of a dozen words, with room to spare.
constexpr int answerTokens = 120;
constexpr double minimumSeconds = 300;
constexpr int maximumLines = 12;
constexpr int maximumTopics = 8;

const QRegularExpression& categoryPrefix() {
    static const QRegularExpression re(QStringLiteral("^\\[[^\\]]*\\] "));
    return re;
}

QString withoutPrefix(const QString& line) {
    QString text = line;
    return text.remove(categoryPrefix());
}

// The first `count` user-perceived characters of a text.
QString leftCharacters(const QString& text, int count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = next;
    }
    return text.left(end);
}

// Work a phrase is made of and written on: neither idle, private nor distraction time.
bool isWork(const Classified& item) {
    const Activity::Kind kind = item.activity.kind;
    return (kind == Activity::Kind::app || kind == Activity::Kind::manual) &&
           !(item.category && item.category->isDistraction);
}

QSet<QString> lowerWords(const QString& text) {
    QSet<QString> set;
    for (const QString& w : text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        set.insert(w);
    return set;
}

}

DaySummarizer::DaySummarizer(QObject* parent) : QObject(parent) {}
DaySummarizer::~DaySummarizer() = default;

void DaySummarizer::setWorking(bool working) {
    if (working_ == working)
        return;
    working_ = working;
    Q_EMIT workingChanged();
}

// ---- material --------------------------------------------------------------

QStringList DaySummarizer::describe(const Activity& a) {
    QStringList lines;
    if (a.kind == Activity::Kind::manual)
        lines.append(a.appName);
    if (a.title) {
        const QString title = Rule::trimSpaces(*a.title);
        if (Rule::characterCount(title) >= 3 && title != a.appName)
            lines.append(leftCharacters(title, 90));
    }
    if (a.path)
        lines.append(Insights::documentName(*a.path));
    if (a.domain && lines.isEmpty())
        lines.append(*a.domain);
    return lines;
}

std::vector<DaySummarizer::Material> DaySummarizer::material(const std::vector<Classified>& items) {
    struct Entry {
        Material material;
        std::vector<std::pair<QString, double>> weights;  // in the order first met
        QHash<QString, std::size_t> index;
    };
    std::vector<Entry> entries;
    QHash<std::int64_t, std::size_t> byProject;
    for (const Classified& item : items) {
        const Activity& a = item.activity;
        if (!isWork(item))
            continue;
        const std::int64_t key = item.project ? item.project->id : 0;
        auto found = byProject.constFind(key);
        if (found == byProject.constEnd()) {
            Entry e;
            e.material.project = item.project;
            entries.push_back(std::move(e));
            found = byProject.insert(key, entries.size() - 1);
        }
        Entry& entry = entries[*found];
        const double d = Insights::seconds(item);
        entry.material.seconds += d;
        entry.material.activityIDs.push_back(a.id);
        const QString prefix = item.category ? QLatin1Char('[') + item.category->name + QStringLiteral("] ") : QString();
        for (const QString& line : describe(a)) {
            const QString text = prefix + line;
            const auto at = entry.index.constFind(text);
            if (at == entry.index.constEnd()) {
                entry.index.insert(text, entry.weights.size());
                entry.weights.emplace_back(text, d);
            } else {
                entry.weights[*at].second += d;
            }
        }
    }

    std::vector<Material> result;
    for (Entry& e : entries) {
        if (e.material.seconds < minimumSeconds)
            continue;
        std::stable_sort(e.weights.begin(), e.weights.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        for (std::size_t i = 0; i < e.weights.size() && i < std::size_t(maximumLines); ++i)
            e.material.lines.append(e.weights[i].first);
        result.push_back(std::move(e.material));
    }
    std::stable_sort(result.begin(), result.end(), [](const Material& a, const Material& b) { return a.seconds > b.seconds; });
    return result;
}

// ---- phrases ---------------------------------------------------------------

QString DaySummarizer::plainSummary(const QStringList& lines) {
    QStringList parts;
    for (const QString& line : lines) {
        if (parts.size() == 3)
            break;
        const QString text = withoutPrefix(line);
        parts.append(Rule::characterCount(text) > 40 ? leftCharacters(text, 39) + QChar(0x2026) : text);
    }
    if (parts.isEmpty())
        return tr("Travail sur le projet");
    return parts.join(QStringLiteral(", "));
}

QString DaySummarizer::nature(const QStringList& lines) {
    static const QRegularExpression name(QStringLiteral("^\\[([^\\]]*)\\]"));
    const bool french = !L10n::isEnglish();
    std::vector<std::pair<QString, int>> counts;  // in the order first met
    for (const QString& line : lines) {
        const auto m = name.match(line);
        if (!m.hasMatch())
            continue;
        QString n = m.captured(0);
        while (n.startsWith(QLatin1Char('[')) || n.startsWith(QLatin1Char(']')))
            n.remove(0, 1);
        while (n.endsWith(QLatin1Char('[')) || n.endsWith(QLatin1Char(']')))
            n.chop(1);
        const auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == n; });
        if (it == counts.end())
            counts.emplace_back(n, 1);
        else
            ++it->second;
    }
    const QString fallback = french ? QStringLiteral("travail") : QStringLiteral("work");
    if (counts.empty())
        return fallback;
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    struct Kind {
        const char* key;
        const char* french;
        const char* english;
    };
    static const Kind kinds[] = {
        {"Code", "développement", "development"},
        {"Design", "conception graphique", "graphic design"},
        {"Communication", "échanges écrits", "written exchanges"},
        {"Réunions", "réunion", "meeting"},
        {"Rédaction", "rédaction", "writing"},
        {"Administratif", "gestion administrative", "administration"},
        {"Navigation", "recherches", "research"},
    };
    const QString key = Catalog::defaultKey(top->first);
    for (const Kind& k : kinds)
        if (key == QString::fromUtf8(k.key))
            return QString::fromUtf8(french ? k.french : k.english);
    return fallback;
}

QStringList DaySummarizer::topics(const QStringList& lines, const QString& project) {
    static const QRegularExpression separators(QStringLiteral("[—–|·]"));
    static const QRegularExpression extension(
        QStringLiteral("\\.(swift|js|ts|tsx|py|md|pages|docx?|xlsx?|pdf|key|fig|sketch|html|css)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    const QSet<QString> projectWords = lowerWords(project);
    QStringList subjects;
    QSet<QString> seen;
    for (const QString& line : lines) {
        QStringList kept;
        for (const QString& piece : withoutPrefix(line).split(separators)) {
            const QString part = Rule::trimSpaces(piece);
            if (Rule::characterCount(part) < 3)
                continue;
            // A part made only of the project's own words says nothing new.
            if (lowerWords(part).subtract(projectWords).isEmpty())
                continue;
            kept.append(part);
        }
        QString subject = kept.join(QStringLiteral(", "));
        subject.remove(extension);
        subject.replace(camel, QStringLiteral("\\1 \\2"));
        const QString lower = subject.toLower();
        if (subject.isEmpty() || seen.contains(lower))
            continue;
        seen.insert(lower);
        subjects.append(subject);
    }
    return subjects.mid(0, maximumTopics);
}

QString DaySummarizer::prompt(const QString& project, const QStringList& lines) {
    QStringList subjects;
    for (const QString& s : topics(lines, project))
        subjects.append(QStringLiteral("- ") + s);
    if (!L10n::isEnglish())
        return QStringLiteral("Nature du travail : ") + nature(lines) +
               QStringLiteral("\nSujets, du plus important au moins important :\n") + subjects.join(QLatin1Char('\n'));
    return QStringLiteral("Kind of work: ") + nature(lines) + QStringLiteral("\nSubjects, most important first:\n") +
           subjects.join(QLatin1Char('\n'));
}

QString DaySummarizer::instructions() {
    if (!L10n::isEnglish())
        return QStringLiteral(
            "Tu écris la ligne de description d'une facture de freelance pour une journée de travail sur un projet. "
            "On te donne la nature du travail et les sujets lus dans les titres de fenêtres. Écris UNE phrase "
            "nominale en français de 4 à 12 mots : la nature du travail, puis les sujets principaux. Utilise "
            "uniquement les informations fournies, traduis les sujets en français si besoin, n'ajoute rien d'autre. "
            "Pas de noms d'applis, pas de guillemets, pas de point final.");
    return QStringLiteral(
        "You write the description line of a freelancer's invoice for one day of work on a project. You are given "
        "the kind of work and the subjects read in window titles. Write ONE noun phrase in English of 4 to 12 "
        "words: the kind of work, then the main subjects. Only use the information given, translate the subjects "
        "into English if needed, add nothing else. No app names, no quotes, no final period.");
}

QString DaySummarizer::retryPrompt() {
    if (!L10n::isEnglish())
        return QStringLiteral("Trop long. Même idée en 12 mots maximum.");
    return QStringLiteral("Too long. Same idea in 12 words at most.");
}

QString DaySummarizer::clean(const QString& answer) {
    static const QRegularExpression breaks(QStringLiteral("[\\n\\x{000B}\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    const QStringList pieces = answer.split(breaks, Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QString();
    static const QString strip = QStringLiteral(" «»\"'“”-–—•*.:");
    QString text = pieces.front();
    qsizetype begin = 0, end = text.size();
    while (begin < end && strip.contains(text[begin]))
        ++begin;
    while (end > begin && strip.contains(text[end - 1]))
        --end;
    text = text.mid(begin, end - begin);
    if (Rule::characterCount(text) > 240) {
        const QString head = leftCharacters(text, 240);
        const qsizetype space = head.lastIndexOf(QLatin1Char(' '));
        if (space >= 0)
            text = head.left(space);
    }
    if (text.isEmpty())
        return text;
    const QString first = leftCharacters(text, 1);
    return first.toUpper() + text.mid(first.size());
}

int DaySummarizer::words(const QString& text) {
    int count = 0;
    bool inWord = false;
    for (const uint c : text.toUcs4()) {
        const bool space = QChar::isSpace(c);
        if (!space && !inWord)
            ++count;
        inWord = !space;
    }
    return count;
}

// ---- the model ---------------------------------------------------------------

void DaySummarizer::ask(const QString& prompt, std::function<void(std::optional<QString>)> done) {
    if (!AIClassifier::availability().available) {
        done(std::nullopt);
        return;
    }
    // Both prompts go to one conversation, so the retry sees the first answer.
    std::shared_ptr<LanguageModelSession> session = LanguageModel::shared().makeSession(instructions());
    session->respond(prompt, AnswerForm{answerTokens, {}}, [session, done](const LanguageModelAnswer& answer) {
        if (!answer.ok()) {
            qCCritical(logSummary, "Résumé IA impossible : %s", qUtf8Printable(answer.error));
            done(std::nullopt);
            return;
        }
        const QString first = clean(*answer.text);
        if (words(first) < 15) {
            done(first);
            return;
        }
        session->respond(retryPrompt(), AnswerForm{answerTokens, {}}, [session, done, first](const LanguageModelAnswer& retry) {
            if (!retry.ok()) {
                qCCritical(logSummary, "Résumé IA impossible : %s", qUtf8Printable(retry.error));
                done(std::nullopt);
                return;
            }
            const QString second = clean(*retry.text);
            if (second.isEmpty())
                done(first);
            else
                done(words(second) < words(first) ? second : first);
        });
    });
}

void DaySummarizer::compute(const std::vector<Classified>& items, std::function<void(Summaries)> done) {
    struct State {
        std::vector<Material> material;
        Summaries summaries;
        std::size_t next = 0;
        bool useModel = false;
        std::function<void(Summaries)> done;
    };
    auto state = std::make_shared<State>();
    state->useModel = AIClassifier::availability().available;
    state->material = material(items);
    state->done = std::move(done);

    // One project at a time: each may wait for the model's answer.
    QPointer<DaySummarizer> self(this);
    auto step = std::make_shared<std::function<void()>>();
    *step = [self, state, step] {
        if (!self || state->next >= state->material.size()) {
            // Clearing the step ends the cycle between it and itself; the lambda
            // is gone afterwards, so only locals are used from here on.
            const auto kept = state;
            const bool alive = self;
            *step = nullptr;
            if (alive)
                kept->done(std::move(kept->summaries));
            return;
        }
        const Material& m = state->material[state->next++];
        ProjectSummary s;
        s.projectID = m.project ? std::optional<std::int64_t>(m.project->id) : std::nullopt;
        s.projectName = m.project ? m.project->name : tr("Sans projet");
        s.seconds = m.seconds;
        s.activityIDs = m.activityIDs;
        s.text = plainSummary(m.lines);
        state->summaries.push_back(s);
        if (!state->useModel || m.lines.isEmpty()) {
            (*step)();
            return;
        }
        self->ask(prompt(s.projectName, m.lines), [self, state, step](std::optional<QString> answer) {
            if (!self) {
                (*step)();  // only clears the step
                return;
            }
            if (answer && !answer->isEmpty()) {
                state->summaries.back().text = *answer;
                state->summaries.back().byAI = true;
            }
            (*step)();
        });
    };
    // The first step runs on a later turn, like every answer of the model.
    QTimer::singleShot(0, this, [step] { (*step)(); });
}

void DaySummarizer::summarize(const std::vector<Classified>& items, std::function<void(Summaries)> done) {
    setWorking(true);
    QPointer<DaySummarizer> self(this);
    compute(items, [self, done = std::move(done)](Summaries summaries) {
        if (self)
            self->setWorking(false);
        done(std::move(summaries));
    });
}

void DaySummarizer::describeMissing(const std::vector<ReportLine>& lines, const std::vector<Classified>& items,
                                    Catalog& catalog, std::function<void(int)> done) {
    auto kept = std::make_shared<const std::vector<Classified>>(items);
    describeMissing(
        lines,
        [kept](double day) {
            const ProgramCalendar calendar = Format::calendar();
            std::vector<Classified> dayItems;
            for (const Classified& item : *kept)
                if (calendar.isSameDay(item.activity.start, day) || calendar.isSameDay(item.billedAt(), day))
                    dayItems.push_back(item);
            return dayItems;
        },
        catalog, std::move(done));
}

void DaySummarizer::describeMissing(const std::vector<ReportLine>& lines,
                                    std::function<std::vector<Classified>(double day)> dayItems, Catalog& catalog,
                                    std::function<void(int)> done) {
    struct State {
        std::vector<std::pair<double, std::vector<ReportLine>>> days;  // ascending
        std::function<std::vector<Classified>(double)> dayItems;
        std::size_t next = 0;
        int described = 0;
        QPointer<Catalog> catalog;
        std::function<void(int)> done;
    };
    auto state = std::make_shared<State>();
    std::map<double, std::vector<ReportLine>> byDay;
    for (const ReportLine& line : lines)
        if (line.notes.isEmpty() && !line.activityIDs.empty())
            byDay[line.day].push_back(line);
    state->days.assign(byDay.begin(), byDay.end());
    state->dayItems = std::move(dayItems);
    state->catalog = &catalog;
    state->done = std::move(done);
    setWorking(true);

    QPointer<DaySummarizer> self(this);
    auto step = std::make_shared<std::function<void()>>();
    *step = [self, state, step] {
        if (!self || state->next >= state->days.size() || !state->catalog) {
            const auto kept = state;
            const QPointer<DaySummarizer> owner = self;
            *step = nullptr;
            if (owner) {
                owner->setWorking(false);
                kept->done(kept->described);
            }
            return;
        }
        const auto& [day, dayLines] = state->days[state->next++];
        // The phrase is made of the work that starts on the day; a line's run
        // goes on past midnight, and its later rows take the phrase too.
        const ProgramCalendar calendar = Format::calendar();
        std::vector<Classified> started;
        QHash<std::int64_t, std::int64_t> workProject;  // activity id → project id
        for (Classified& item : state->dayItems(day)) {
            if (item.project && isWork(item))
                workProject.insert(item.activity.id, item.project->id);
            if (calendar.isSameDay(item.activity.start, day))
                started.push_back(std::move(item));
        }
        self->compute(started, [self, state, step, dayLines, workProject](Summaries summaries) {
            if (!self) {
                (*step)();
                return;
            }
            for (const ReportLine& line : dayLines) {
                const auto summary = std::find_if(summaries.begin(), summaries.end(), [&](const ProjectSummary& s) {
                    return s.projectID && *s.projectID == line.project.id;
                });
                if (summary == summaries.end() || !state->catalog)
                    continue;
                std::vector<std::int64_t> ids;
                for (std::int64_t id : line.activityIDs)
                    if (workProject.value(id) == line.project.id)
                        ids.push_back(id);
                // Without a database (demonstration) the line is only counted; a
                // write that was rolled back is logged by the catalog and not counted.
                if (!state->catalog->database() || state->catalog->setNote(ids, summary->text))
                    ++state->described;
            }
            (*step)();
        });
    };
    QTimer::singleShot(0, this, [step] { (*step)(); });
}
