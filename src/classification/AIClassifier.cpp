#include "classification/AIClassifier.h"

#include "classification/Catalog.h"
#include "platform/LanguageModel.h"
#include "platform/Log.h"
#include "storage/Database.h"
#include "storage/L10n.h"

#include <QPointer>
#include <map>

namespace {
// A category name is all that is expected back.
constexpr int answerTokens = 12;
}

struct AIClassifier::Run {
    std::vector<Block> candidates;
    std::size_t next = 0;
    QPointer<Catalog> catalog;
    QString instructions;
    QStringList choices;  // the category names, and the answer that names none
    int classified = 0;
    std::unique_ptr<LanguageModelSession> session;
};

AIClassifier::AIClassifier(QObject* parent) : QObject(parent) {}
AIClassifier::~AIClassifier() = default;

Availability AIClassifier::availability() {
    Availability a = LanguageModel::shared().availability();
    if (a.available && a.reason.isEmpty())
        a.reason = tr("Disponible sur cet ordinateur");
    return a;
}

std::vector<Block> AIClassifier::candidates(const std::vector<Block>& blocks) {
    std::vector<Block> list;
    for (const Block& b : blocks) {
        if (b.items.empty())
            continue;
        const Classified& first = b.items.front();
        if (first.activity.kind == Activity::Kind::app && !first.category && !b.manual())
            list.push_back(b);
    }
    return list;
}

QString AIClassifier::instructions(const std::vector<Category>& categories) {
    QStringList names;
    for (const Category& c : categories)
        names.append(c.name);
    const QString list = names.join(QStringLiteral(", "));
    if (!L10n::isEnglish())
        return QStringLiteral("Tu classes du temps de travail sur un ordinateur dans une catégorie. Réponds uniquement par le "
                              "nom exact d'une catégorie de cette liste, sans rien d'autre : ") +
               list + QStringLiteral(". Si aucune ne convient, réponds « Aucune ».");
    return QStringLiteral("You classify work time on a computer into a category. Answer only with the exact name of one "
                          "category from this list, nothing else: ") +
           list + QStringLiteral(". If none fits, answer \"None\".");
}

QStringList AIClassifier::choices(const std::vector<Category>& categories) {
    QStringList list;
    for (const Category& c : categories)
        list.append(c.name);
    list.append(L10n::isEnglish() ? QStringLiteral("None") : QStringLiteral("Aucune"));
    list.removeDuplicates();
    return list;
}

QString AIClassifier::prompt(const Activity& a) {
    if (!L10n::isEnglish())
        return QStringLiteral("Appli : ") + a.appName + QStringLiteral("\nTitre de la fenêtre : ") +
               a.title.value_or(QStringLiteral("inconnu")) + QStringLiteral("\nSite : ") +
               a.domain.value_or(QStringLiteral("aucun"));
    return QStringLiteral("App: ") + a.appName + QStringLiteral("\nWindow title: ") +
           a.title.value_or(QStringLiteral("unknown")) + QStringLiteral("\nSite: ") +
           a.domain.value_or(QStringLiteral("none"));
}

QString AIClassifier::clean(const QString& answer) {
    // Code points, not code units: a character outside the basic plane is one piece.
    const QList<uint> points = answer.toUcs4();
    const auto strip = [](uint c) {
        return QChar::isSpace(c) || QChar::isPunct(c) || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    qsizetype begin = 0, end = points.size();
    while (begin < end && strip(points[begin]))
        ++begin;
    while (end > begin && strip(points[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData() + begin), end - begin);
}

std::optional<Category> AIClassifier::match(const QString& answer, const std::vector<Category>& categories) {
    const QString folded = Rule::fold(clean(answer));
    for (const Category& c : categories)
        if (Rule::fold(c.name) == folded)
            return c;
    return std::nullopt;
}

bool AIClassifier::classify(const std::vector<Block>& blocks, Catalog& catalog) {
    if (working_) {
        qCInfo(logAI, "Classement IA déjà en cours : demande ignorée");
        return false;
    }
    auto run = std::make_shared<Run>();
    run->candidates = candidates(blocks);
    if (run->candidates.empty()) {
        setLastResult(tr("Tout est déjà classé."));
        Q_EMIT finished();
        return true;
    }
    const Availability model = availability();
    if (!model.available) {
        setLastResult(model.reason);
        Q_EMIT finished();
        return true;
    }
    setWorking(true);
    run->catalog = &catalog;
    run->instructions = instructions(catalog.categories());
    run->choices = choices(catalog.categories());
    step(run);
    return true;
}

void AIClassifier::step(std::shared_ptr<Run> run) {
    if (run->next >= run->candidates.size() || !run->catalog) {
        finish(run);
        return;
    }
    const Block& block = run->candidates[run->next];
    // Each block gets its own conversation, so no answer sees another block.
    run->session = LanguageModel::shared().makeSession(run->instructions);
    QPointer<AIClassifier> self(this);
    run->session->respond(prompt(block.items.front().activity), AnswerForm{answerTokens, run->choices},
                          [self, run](const LanguageModelAnswer& answer) {
                              if (!self)
                                  return;
                              const Block& current = run->candidates[run->next];
                              if (!answer.ok()) {
                                  qCCritical(logAI, "Classement IA impossible : %s", qUtf8Printable(answer.error));
                              } else if (run->catalog) {
                                  if (const auto category = match(*answer.text, run->catalog->categories()))
                                      if (self->store(*run->catalog, current, *category))
                                          ++run->classified;
                              }
                              ++run->next;
                              self->step(run);
                          });
}

bool AIClassifier::store(Catalog& catalog, const Block& block, const Category& category) {
    const std::vector<std::int64_t> ids = block.activityIDs();
    Database* db = catalog.database();
    // Without a database (demonstration) nothing is stored and the block counts.
    if (!db)
        return true;
    bool ok = true;
    try {
        // Time given to the active project keeps that project: its row stays
        // "active" and only gains the category; every other activity gets an
        // "ai" row carrying the category alone.
        const auto overrides = catalog.loadOverrides(ids);
        std::vector<std::int64_t> plain;
        std::map<std::int64_t, std::vector<std::int64_t>> byActiveProject;
        for (std::int64_t id : ids) {
            const auto row = overrides.constFind(id);
            if (row != overrides.constEnd() && row->source == QLatin1String("active") && row->project)
                byActiveProject[*row->project].push_back(id);
            else
                plain.push_back(id);
        }
        db->transaction([&] {
            if (!plain.empty())
                catalog.writeAssignments(plain, std::nullopt, category.id, QStringLiteral("ai"));
            for (const auto& [project, list] : byActiveProject)
                catalog.writeAssignments(list, project, category.id, QStringLiteral("active"));
        });
    } catch (const DatabaseError& e) {
        ok = false;
        qCCritical(logCatalog, "Affectation impossible : %s", qUtf8Printable(e.description()));
    }
    catalog.publishChange();
    return ok;
}

QString AIClassifier::resultText(int classified) {
    if (classified == 0)
        return tr("Aucune suggestion fiable.");
    // French counts 0 and 1 in the singular; the English table has its own forms.
    return classified <= 1 ? tr("%n bloc classé par l'IA locale.", nullptr, classified)
                           : tr("%n blocs classés par l'IA locale.", nullptr, classified);
}

void AIClassifier::finish(std::shared_ptr<Run> run) {
    run->session.reset();
    setLastResult(resultText(run->classified));
    setWorking(false);
    Q_EMIT finished();
}

void AIClassifier::setWorking(bool working) {
    if (working_ == working)
        return;
    working_ = working;
    Q_EMIT workingChanged();
}

void AIClassifier::setLastResult(const QString& text) {
    lastResult_ = text;
    Q_EMIT lastResultChanged();
}
