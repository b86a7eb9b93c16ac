#pragma once
#include "import/Importer.h"
#include "projects/LatestRead.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class Workspace;

// The state of the import sheet and every rule about what it shows; the sheet
// view only draws it. Publishes `changed()` after every change.
class ImportSheetModel final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
    // A file up to this size is read at once (a few tens of milliseconds, no
    // flash of a reading line); a bigger one on a worker thread.
    static constexpr qint64 readAtOnceBytes = 512 * 1024;
    // The same for the rows read again after a change of columns.
    static constexpr std::size_t readAtOnceRows = 10000;
    static constexpr int rowLimit = 10;
    static constexpr int warningLimit = 4;
    static constexpr int batchLimit = 5;

    explicit ImportSheetModel(Workspace& workspace, QObject* parent = nullptr);
    // Already holding a file (the page renderer's sample).
    ImportSheetModel(Workspace& workspace, ImportPreview preview, QString fileName, QObject* parent = nullptr);
    // Work still going on goes on without the sheet.
    ~ImportSheetModel() override;

    const std::optional<ImportPreview>& preview() const { return preview_; }
    const QString& fileName() const { return fileName_; }
    bool skipOverlaps() const { return skipOverlaps_; }
    const std::optional<Importer::Result>& result() const { return result_; }
    const std::optional<QString>& error() const { return error_; }
    const std::vector<ImportBatch>& batches() const { return batches_; }
    const std::optional<ImportBatch>& undoing() const { return undoing_; }
    // An import or an undo going on, slice by slice from the event loop; a
    // second one cannot start meanwhile.
    bool busy() const { return job_ != nullptr; }
    enum class Work { importing, undoing };
    Work work() const { return work_; }
    std::int64_t progressDone() const;
    std::int64_t progressTotal() const;
    QString progressText() const;  // "Import en cours…", "Annulation de l'import…"

    // The rules of what is shown.
    bool showsImportButton() const;
    bool showsMappingEditor() const;
    // The date order is offered whenever the file's dates have a day and a month
    // to tell apart, for every source.
    bool showsDateOrder() const;
    // The order shown in its menu: the user's choice, else what the dates show; none while asked.
    std::optional<DateOrder> dateOrder() const;
    int entryCount() const;
    std::vector<ImportEntry> shownEntries() const;
    QStringList shownWarnings() const;
    std::vector<ImportBatch> shownBatches() const;

    // Texts.
    QString pillText() const;
    QString countText() const;          // "3 entrées · 3 h 30"
    QString importButtonText() const;   // "Importer 3 entrées"
    QString warningsTitle() const;      // "7 lignes ignorées"
    QString resultText() const;
    // Lines under the summary: the question of the date order, the refusal of the
    // whole file, the tag columns left out. Empty when there is nothing to say.
    QString dateOrderQuestion() const;
    QString refusalText() const;
    QString ignoredColumnsText() const;
    // How the file was decoded, when it was not plain UTF-8.
    const QString& encodingNote() const { return encodingNote_; }
    // What skipping overlaps leaves out, said before importing; empty when nothing
    // overlaps, and while it is looked for.
    QStringList overlapTexts() const;
    const Importer::Overlaps& overlaps() const { return overlaps_; }
    // Overlaps are looked for on a worker thread after each file, change of
    // columns and import; `changed()` follows the answer. A newer look, or the
    // sheet's end, drops the answer of the one before.
    bool checkingOverlaps() const { return overlapRead_.reading(); }
    QString checkingText() const;  // "Recherche des chevauchements…"
    // A big file being read and turned into a preview, or its rows read again
    // after a change of columns; `changed()` follows. What the sheet held
    // stays meanwhile, without its import button.
    bool readingFile() const { return fileRead_.reading(); }
    QString readingText() const;  // "Lecture du fichier…"
    // Rows read on a guess the user should check: "2 lignes à vérifier" and the first four.
    QString cautionsTitle() const;
    QStringList shownCautions() const;
    static QStringList cells(const ImportEntry& entry);  // the seven cells of a table row
    static QStringList headings();
    static QString batchTitle(const ImportBatch& batch);
    static QString batchDetail(const ImportBatch& batch);
    QString undoButtonText() const;     // "Retirer les 14 entrées"
    static QString keepButtonText();    // "Garder l'import"
    static QString undoTitle();

    // Actions.
    void readBatches();
    // Reads a chosen file; a cancelled panel never calls it. A newer choice
    // drops the file still being read.
    void chooseFile(const QString& path);
    // Takes decoded text (chooseFile's second half).
    void useText(const QString& text, const QString& fileName);
    void setSkipOverlaps(bool skip);
    void setColumn(ImportMapping::Role role, int column);  // negative: no column
    void setDateOrder(DateOrder order);
    // Both start their work and return; `changed()` follows its end.
    void runImport();
    void requestUndo(const ImportBatch& batch);
    void cancelUndo();
    void confirmUndo();

    // UTF-8, else Windows-1252 (Latin-1 plus the "€", "œ" … of spreadsheet exports).
    static QString decode(const QByteArray& bytes);
    // The same with what the user should know of it: a UTF-8 file with a few
    // lines in another encoding keeps UTF-8 for the rest and names those lines;
    // a file read as Windows-1252 says so. UTF-16 with its mark is read as such.
    struct Decoded {
        QString text;
        QString note;
    };
    static Decoded decodeFile(const QByteArray& bytes);

Q_SIGNALS:
    void changed();
    // After each slice of the work going on.
    void progressed();

private:
    Workspace& workspace_;
    std::optional<ImportPreview> preview_;
    QString fileName_;
    bool skipOverlaps_ = true;
    std::optional<Importer::Result> result_;
    std::optional<QString> error_;
    std::vector<ImportBatch> batches_;
    std::optional<ImportBatch> undoing_;
    QString encodingNote_;
    Importer::Overlaps overlaps_;
    LatestRead overlapRead_;
    LatestRead fileRead_;
    bool readingNewFile_ = false;  // else the rows of the file held
    std::unique_ptr<Importer::Job> job_;
    Work work_ = Work::importing;
    QTimer stepper_;

    void start(std::unique_ptr<Importer::Job> job, Work work);
    void stepJob();
    void jobEnded();

    // What reading a file or a text gave, for the sheet to take.
    struct Opened {
        enum class Kind { unreadable, notText, text } kind = Kind::text;
        QString fileName;
        std::optional<QString> error;
        std::optional<ImportPreview> preview;
        QString note;
    };
    // Both end early once `stop` is set (what they give is then dropped).
    static Opened open(const QString& path, const std::atomic<bool>* stop = nullptr);
    static Opened fromText(const QString& text, const QString& fileName, const std::atomic<bool>* stop = nullptr);
    void take(Opened opened);

    // Whether the preview's columns may change now.
    bool columnsOpen();
    // Reads the preview's entries again and what skipping overlaps would leave out.
    void reinterpret();
    void readOverlaps();
};
