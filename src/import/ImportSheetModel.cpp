#include "import/ImportSheetModel.h"

#include "classification/Workspace.h"
#include "reports/ReportFormat.h"
#include "storage/ActivityStore.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"
#include "storage/L10n.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

QLocale displayLocale() { return L10n::language() == QLatin1String("fr") ? Format::french() : Format::english(); }

Database* databaseOf(Workspace& workspace) { return workspace.store() ? &workspace.store()->db() : nullptr; }
}

ImportSheetModel::ImportSheetModel(Workspace& workspace, QObject* parent) : QObject(parent), workspace_(workspace) {
    readBatches();
}

ImportSheetModel::ImportSheetModel(Workspace& workspace, ImportPreview preview, QString fileName, QObject* parent)
    : QObject(parent), workspace_(workspace), preview_(std::move(preview)), fileName_(std::move(fileName)) {
    // A small sample, drawn at once: looked for here.
    overlaps_ = Importer::overlaps(*preview_, workspace_);
    readBatches();
}

ImportSheetModel::~ImportSheetModel() {
    if (job_ && QCoreApplication::instance()) {
        std::vector<std::unique_ptr<Importer::Job>> jobs;
        jobs.push_back(std::move(job_));
        Importer::finishInBackground(std::move(jobs), QCoreApplication::instance());
    }
}

// No import while the date order is asked: the rows it would leave out are the file's own.
bool ImportSheetModel::showsImportButton() const {
    return preview_ && !preview_->entries.empty() && !preview_->asksDateOrder() && !result_ && !readingFile();
}
bool ImportSheetModel::showsMappingEditor() const { return preview_ && preview_->source == ImportSource::generic; }
bool ImportSheetModel::showsDateOrder() const { return preview_ && preview_->dates != DateColumns::none; }
std::optional<DateOrder> ImportSheetModel::dateOrder() const { return preview_ ? preview_->dateOrder() : std::nullopt; }
int ImportSheetModel::entryCount() const { return preview_ ? int(preview_->entries.size()) : 0; }

std::vector<ImportEntry> ImportSheetModel::shownEntries() const {
    if (!preview_)
        return {};
    const auto& all = preview_->entries;
    return {all.begin(), all.begin() + std::min<std::size_t>(all.size(), rowLimit)};
}

QStringList ImportSheetModel::shownWarnings() const { return preview_ ? preview_->warnings.mid(0, warningLimit) : QStringList{}; }

std::vector<ImportBatch> ImportSheetModel::shownBatches() const {
    return {batches_.begin(), batches_.begin() + std::min<std::size_t>(batches_.size(), batchLimit)};
}

QString ImportSheetModel::pillText() const {
    if (!preview_ || preview_->source == ImportSource::generic)
        return QStringLiteral("CSV");
    return QCoreApplication::translate("ImportView", "Format %1").arg(ImportSources::rawValue(preview_->source));
}

// French counts 0 and 1 in the singular; the English table has its own forms.
QString ImportSheetModel::countText() const {
    const int n = entryCount();
    return (n <= 1 ? QCoreApplication::translate("ImportView", "%n entrée · %1", nullptr, n)
                   : QCoreApplication::translate("ImportView", "%n entrées · %1", nullptr, n))
        .arg(Format::duration(preview_ ? preview_->totalSeconds() : 0));
}

QString ImportSheetModel::importButtonText() const {
    const int n = entryCount();
    return n <= 1 ? QCoreApplication::translate("ImportView", "Importer %n entrée", nullptr, n)
                  : QCoreApplication::translate("ImportView", "Importer %n entrées", nullptr, n);
}

QString ImportSheetModel::warningsTitle() const {
    const int n = preview_ ? int(preview_->warnings.size()) : 0;
    return n <= 1 ? QCoreApplication::translate("ImportView", "%n ligne ignorée", nullptr, n)
                  : QCoreApplication::translate("ImportView", "%n lignes ignorées", nullptr, n);
}

QString ImportSheetModel::resultText() const { return result_ ? Importer::summary(*result_) : QString(); }

QString ImportSheetModel::dateOrderQuestion() const {
    if (!preview_ || !preview_->asksDateOrder())
        return {};
    return QCoreApplication::translate("ImportView", "Ces dates se lisent jour/mois ou mois/jour : choisissez l'ordre des dates pour les importer.");
}

QString ImportSheetModel::refusalText() const { return preview_ ? preview_->refusal.value_or(QString()) : QString(); }

QString ImportSheetModel::ignoredColumnsText() const {
    const QStringList columns = preview_ ? preview_->ignoredTagColumns() : QStringList{};
    if (columns.isEmpty())
        return {};
    return QCoreApplication::translate("ImportView", "Étiquettes non importées (colonne « %1 »)").arg(columns.join(QStringLiteral(", ")));
}

QStringList ImportSheetModel::headings() {
    return {QCoreApplication::translate("ImportView", "Date"), QCoreApplication::translate("ImportView", "Début"), QCoreApplication::translate("ImportView", "Fin"), QCoreApplication::translate("ImportView", "Durée"), QCoreApplication::translate("ImportView", "Client"), QCoreApplication::translate("ImportView", "Projet"), QCoreApplication::translate("ImportView", "Description")};
}

QStringList ImportSheetModel::cells(const ImportEntry& e) {
    return {ReportFormat::date(e.start),
            Format::clockTime(e.start),
            Format::clockTime(e.end),
            Format::duration(e.end - e.start),
            e.client.value_or(QStringLiteral("—")),
            e.project.value_or(QStringLiteral("—")),
            e.note.value_or(QString())};
}

QString ImportSheetModel::batchTitle(const ImportBatch& b) { return QCoreApplication::translate("ImportView", "%1 · %2").arg(b.source, b.file); }

QString ImportSheetModel::batchDetail(const ImportBatch& b) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(b.at * 1000));
    return QCoreApplication::translate("ImportView", "%1 entrées · %2").arg(b.count).arg(displayLocale().toString(at, QStringLiteral("d MMM HH:mm")));
}

// "Annuler" reads both as "cancel" and "undo": the buttons say what they do.
QString ImportSheetModel::undoButtonText() const {
    const std::int64_t count = undoing_ ? undoing_->count : 0;
    return count == 1 ? QCoreApplication::translate("ImportView", "Retirer l'entrée")
                      : QCoreApplication::translate("ImportView", "Retirer les %1 entrées").arg(count);
}
QString ImportSheetModel::keepButtonText() { return QCoreApplication::translate("ImportView", "Garder l'import"); }
QString ImportSheetModel::undoTitle() { return QCoreApplication::translate("ImportView", "Retirer cet import ?"); }

namespace {
// An overlap line, the lines' text left as %1: French in the singular for 0 and 1,
// the English table with its own forms for n.
QString overlapText(int n, bool tracked, bool skipped) {
    struct Forms {
        const char* one;
        const char* many;
    };
    static const Forms forms[2][2] = {
        {{QT_TRANSLATE_NOOP("ImportView", "%n entrée chevauche une entrée précédente du fichier (%1) : elle sera "
                                          "importée quand même."),
          QT_TRANSLATE_NOOP("ImportView", "%n entrées chevauchent une entrée précédente du fichier (%1) : elles "
                                          "seront importées quand même.")},
         {QT_TRANSLATE_NOOP("ImportView", "%n entrée chevauche une entrée précédente du fichier (%1) : elle sera "
                                          "ignorée."),
          QT_TRANSLATE_NOOP("ImportView", "%n entrées chevauchent une entrée précédente du fichier (%1) : elles "
                                          "seront ignorées.")}},
        {{QT_TRANSLATE_NOOP("ImportView", "%n entrée chevauche du temps déjà suivi (%1) : elle sera importée en "
                                          "double."),
          QT_TRANSLATE_NOOP("ImportView", "%n entrées chevauchent du temps déjà suivi (%1) : elles seront "
                                          "importées en double.")},
         {QT_TRANSLATE_NOOP("ImportView", "%n entrée chevauche du temps déjà suivi (%1) : elle sera ignorée."),
          QT_TRANSLATE_NOOP("ImportView", "%n entrées chevauchent du temps déjà suivi (%1) : elles seront "
                                          "ignorées.")}},
    };
    const Forms& f = forms[tracked][skipped];
    return QCoreApplication::translate("ImportView", n <= 1 ? f.one : f.many, nullptr, n);
}
}

QStringList ImportSheetModel::overlapTexts() const {
    if (!preview_ || result_)
        return {};
    const std::size_t entries = preview_->entries.size();
    if (skipOverlaps_ && entries > 0 && overlaps_.tracked.size() == entries)
        return {QCoreApplication::translate("ImportView", "Toutes les entrées chevauchent du temps déjà suivi (fichier déjà "
                                                          "importé ?) : aucune ne sera importée.")};
    QStringList lines;
    if (!overlaps_.earlier.empty())
        lines << overlapText(int(overlaps_.earlier.size()), false, skipOverlaps_).arg(Importer::linesText(overlaps_.earlier));
    if (!overlaps_.tracked.empty())
        lines << overlapText(int(overlaps_.tracked.size()), true, skipOverlaps_).arg(Importer::linesText(overlaps_.tracked));
    return lines;
}

QString ImportSheetModel::cautionsTitle() const {
    const int n = preview_ ? int(preview_->cautions.size()) : 0;
    return n <= 1 ? QCoreApplication::translate("ImportView", "%n ligne à vérifier", nullptr, n)
                  : QCoreApplication::translate("ImportView", "%n lignes à vérifier", nullptr, n);
}

QStringList ImportSheetModel::shownCautions() const { return preview_ ? preview_->cautions.mid(0, warningLimit) : QStringList{}; }

QString ImportSheetModel::checkingText() const {
    return QCoreApplication::translate("ImportView", "Recherche des chevauchements…");
}

void ImportSheetModel::readOverlaps() {
    // Looked for whether the switch is on or not: the preview says what each choice does.
    overlaps_ = {};
    std::optional<Importer::OverlapRead> read;
    if (preview_ && !preview_->entries.empty())
        read = Importer::overlapRead(*preview_, workspace_);
    if (!read) {
        overlapRead_.cancel();
        return;
    }
    overlapRead_.start([read = std::move(*read)](const LatestRead::Flag& stop) { return read.run(&stop); },
                       [this](Importer::Overlaps found) {
                           overlaps_ = std::move(found);
                           Q_EMIT changed();
                       });
}

void ImportSheetModel::reinterpret() {
    if (preview_->rows.size() <= readAtOnceRows) {
        fileRead_.cancel();
        ImportReader::interpret(*preview_);
        readOverlaps();
        return;
    }
    // The new columns show at once; the rows follow from the worker.
    fileRead_.start(
        [again = *preview_](const LatestRead::Flag& stop) mutable {
            ImportReader::interpret(again, &stop);
            Opened opened;
            opened.preview = std::move(again);
            return opened;
        },
        [this](Opened opened) {
            preview_ = std::move(opened.preview);
            readOverlaps();
            Q_EMIT changed();
        });
}

void ImportSheetModel::readBatches() {
    batches_ = Importer::batches(databaseOf(workspace_));
    Q_EMIT changed();
}

namespace {

// Windows-1252: Latin-1 except 0x80-0x9F; the five unassigned bytes keep their Latin-1 value.
void appendWindows1252(QString& text, QByteArrayView bytes) {
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b <= 0x9F ? QChar(high[b - 0x80]) : QChar(b));
    }
}

bool hasHighBytes(QByteArrayView bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

bool startsUtf16(const QByteArray& bytes) { return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"); }

}

QString ImportSheetModel::decode(const QByteArray& bytes) { return decodeFile(bytes).text; }

ImportSheetModel::Decoded ImportSheetModel::decodeFile(const QByteArray& bytes) {
    if (startsUtf16(bytes)) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = utf16(bytes.mid(2));
        if (!utf16.hasError())
            return {text, {}};
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return {text, {}};
    // Line by line: the lines that are not UTF-8 are named; when no other line
    // holds any UTF-8 beyond ASCII, the whole file is Windows-1252.
    text.clear();
    text.reserve(bytes.size());
    std::vector<int> foreign;
    bool utf8Seen = false;
    int line = 1;
    for (qsizetype at = 0; at < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, end - at);
        QStringDecoder lineDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = lineDecoder(piece);
        if (lineDecoder.hasError()) {
            foreign.push_back(line);
            appendWindows1252(text, piece);
        } else {
            utf8Seen = utf8Seen || hasHighBytes(piece);
            text += decoded;
        }
        at = end;
    }
    if (!utf8Seen) {
        text.clear();
        appendWindows1252(text, bytes);
        return {text, QCoreApplication::translate("ImportView", "Fichier lu en Windows-1252 (il n'est pas en UTF-8) : "
                                                                "vérifiez les accents dans l'aperçu.")};
    }
    const QString numbers = Importer::lineNumbers(foreign);
    return {text, foreign.size() == 1
                      ? QCoreApplication::translate("ImportView", "Fichier en UTF-8, sauf la ligne %1, lue en Windows-1252 : "
                                                                  "vérifiez-la.").arg(numbers)
                      : QCoreApplication::translate("ImportView", "Fichier en UTF-8, sauf les lignes %1, lues en "
                                                                  "Windows-1252 : vérifiez-les.").arg(numbers)};
}

QString ImportSheetModel::readingText() const { return QCoreApplication::translate("ImportView", "Lecture du fichier…"); }

void ImportSheetModel::chooseFile(const QString& path) {
    // A file too big is refused at once too.
    const qint64 size = QFileInfo(path).size();
    if (size <= readAtOnceBytes || size > maxFileBytes) {
        fileRead_.cancel();
        take(open(path));
        return;
    }
    fileRead_.start([path](const LatestRead::Flag& stop) { return open(path, &stop); },
                    [this](Opened opened) { take(std::move(opened)); });
    readingNewFile_ = true;
    Q_EMIT changed();
}

ImportSheetModel::Opened ImportSheetModel::open(const QString& path, const std::atomic<bool>* stop) {
    const QFileInfo info(path);
    QFile file(path);
    const auto unreadable = [](const char* text) {
        Opened opened;
        opened.kind = Opened::Kind::unreadable;
        opened.error = QCoreApplication::translate("ImportView", text);
        return opened;
    };
    if (!info.isFile())
        return unreadable(QT_TRANSLATE_NOOP("ImportView", "Fichier illisible."));
    if (info.size() > maxFileBytes)
        return unreadable(QT_TRANSLATE_NOOP("ImportView", "Fichier trop volumineux."));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(QT_TRANSLATE_NOOP("ImportView", "Fichier illisible."));
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable(QT_TRANSLATE_NOOP("ImportView", "Fichier illisible."));
    if (bytes.size() > maxFileBytes)
        return unreadable(QT_TRANSLATE_NOOP("ImportView", "Fichier trop volumineux."));
    if (bytes.left(4096).contains('\0') && !startsUtf16(bytes)) {
        Opened opened;
        opened.kind = Opened::Kind::notText;
        opened.fileName = info.fileName();
        opened.error = QCoreApplication::translate("ImportView", "Ce fichier n'est pas un texte : choisissez un export CSV "
                                                                 "ou un texte séparé par des tabulations.");
        return opened;
    }
    const Decoded decoded = decodeFile(bytes);
    Opened opened = fromText(decoded.text, info.fileName(), stop);
    if (opened.preview)
        opened.note = decoded.note;
    return opened;
}

ImportSheetModel::Opened ImportSheetModel::fromText(const QString& text, const QString& fileName,
                                                   const std::atomic<bool>* stop) {
    Opened opened;
    opened.fileName = fileName;
    opened.preview = ImportReader::preview(text, stop);
    if (!opened.preview) {
        // Say what is really wrong.
        bool blank = true;
        for (QChar c : text)
            blank = blank && (c.isSpace() || c == QChar(0xFEFF));
        opened.error = blank ? QCoreApplication::translate("ImportView", "Ce fichier est vide.")
                             : QCoreApplication::translate("ImportView", "Une seule colonne sur la première ligne : il faut une "
                                                                         "ligne d'en-têtes dont les colonnes sont séparées par des "
                                                                         "virgules, des points-virgules ou des tabulations.");
    }
    return opened;
}

void ImportSheetModel::useText(const QString& text, const QString& fileName) {
    fileRead_.cancel();
    take(fromText(text, fileName));
}

void ImportSheetModel::take(Opened opened) {
    readingNewFile_ = false;
    switch (opened.kind) {
    case Opened::Kind::unreadable:
        // What the sheet held stays.
        error_ = std::move(opened.error);
        break;
    case Opened::Kind::notText:
        error_ = std::move(opened.error);
        preview_.reset();
        result_.reset();
        fileName_ = std::move(opened.fileName);
        break;
    case Opened::Kind::text:
        error_ = std::move(opened.error);
        result_.reset();
        fileName_ = std::move(opened.fileName);
        preview_ = std::move(opened.preview);
        encodingNote_ = std::move(opened.note);
        readOverlaps();
        break;
    }
    Q_EMIT changed();
}

void ImportSheetModel::setSkipOverlaps(bool skip) {
    skipOverlaps_ = skip;
    Q_EMIT changed();
}

bool ImportSheetModel::columnsOpen() {
    if (!preview_)
        return false;
    // The preview shown is on its way out: the editor shows its columns again.
    if (readingNewFile_) {
        Q_EMIT changed();
        return false;
    }
    return true;
}

void ImportSheetModel::setColumn(ImportMapping::Role role, int column) {
    if (!columnsOpen())
        return;
    if (column < 0)
        preview_->mapping.column(role).reset();
    else
        preview_->mapping.column(role) = column;
    reinterpret();
    Q_EMIT changed();
}

void ImportSheetModel::setDateOrder(DateOrder order) {
    if (!columnsOpen())
        return;
    preview_->mapping.dateOrder = order;
    reinterpret();
    Q_EMIT changed();
}

void ImportSheetModel::runImport() {
    if (busy() || !showsImportButton())
        return;
    error_.reset();
    start(Importer::Job::importing(*preview_, fileName_, skipOverlaps_, workspace_), Work::importing);
}

void ImportSheetModel::requestUndo(const ImportBatch& batch) {
    if (busy())
        return;
    undoing_ = batch;
    Q_EMIT changed();
}

void ImportSheetModel::cancelUndo() {
    undoing_.reset();
    Q_EMIT changed();
}

void ImportSheetModel::confirmUndo() {
    if (busy())
        return;
    const std::optional<ImportBatch> batch = std::exchange(undoing_, std::nullopt);
    if (!batch)
        return;
    error_.reset();
    start(Importer::Job::undoing(batch->id, workspace_), Work::undoing);
}

std::int64_t ImportSheetModel::progressDone() const { return job_ ? job_->done() : 0; }
std::int64_t ImportSheetModel::progressTotal() const { return job_ ? job_->total() : 0; }

QString ImportSheetModel::progressText() const {
    return work_ == Work::importing ? QCoreApplication::translate("ImportView", "Import en cours…")
                                    : QCoreApplication::translate("ImportView", "Annulation de l'import…");
}

void ImportSheetModel::start(std::unique_ptr<Importer::Job> job, Work work) {
    job_ = std::move(job);
    work_ = work;
    if (!stepper_.isActive()) {
        stepper_.setInterval(0);
        connect(&stepper_, &QTimer::timeout, this, &ImportSheetModel::stepJob, Qt::UniqueConnection);
        stepper_.start();
    }
    Q_EMIT changed();
}

void ImportSheetModel::stepJob() {
    if (!job_) {
        stepper_.stop();
        return;
    }
    if (job_->step() == Importer::Job::Outcome::running) {
        Q_EMIT progressed();
        return;
    }
    stepper_.stop();
    jobEnded();
}

void ImportSheetModel::jobEnded() {
    const std::unique_ptr<Importer::Job> job = std::move(job_);
    const bool failed = job->outcome() == Importer::Job::Outcome::failed;
    if (work_ == Work::importing) {
        result_ = job->result();
        if (!result_)
            error_ = QCoreApplication::translate("ImportView", "L'import a échoué : rien n'a été modifié.");
    } else {
        if (failed)
            error_ = job->nothingChanged()
                         ? QCoreApplication::translate("ImportView", "L'import n'a pas pu être annulé : rien n'a été supprimé.")
                         : QCoreApplication::translate("ImportView", "L'import n'a pas pu être annulé entièrement : "
                                                                     "le reste sera retiré au prochain lancement.");
        result_.reset();
    }
    readOverlaps();
    readBatches();
}
