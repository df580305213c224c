#pragma once

#include "content_catalogue.h"
#include "field_shown.h"
#include "file_name_rules.h"
#include "form_texts.h"
#include "growing_name_list.h"
#include "load_stop.h"
#include "module_links.h"
#include "platform_file.h"
#include "record_kind.h"
#include "yaml_comments.h"
#include "yaml_in_place.h"
#include "yaml_reader.h"
#include "yaml_source.h"
#include "yaml_value.h"
#include "yaml_writer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Loading and saving for every kind, as its table's modes say. A load opens
// a file (or the head entry's defaults) into a session; a save is planned
// (refused, or worked out with the questions it needs) and then committed.
//
// The kinds that keep every key (templates, entries, gems) show each key's
// value in the widget that fits it, and a save writes back what the user
// changed and, as it was loaded, everything else. The equipment fills its
// widgets in the table's order up to the first value it cannot show, and a
// save rewrites the record from the form and the fixed values.
namespace kestrune {

// What a panel loaded, and so what a save starts from.
class RecordSession {
public:
    struct Field {
        std::optional<yaml::Value> value; // as loaded; none when the file lacks the key
        Face face = Face::Natural;
        std::string text; // as shown
    };

    // A form of the kind with nothing loaded.
    explicit RecordSession(const RecordKind& kind);

    const RecordKind& kind() const { return *kind_; }
    const std::string& fileName() const { return fileName_; }
    bool isNew() const { return isNew_; }
    bool loadFailed() const { return loadFailed_; }
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<FieldShown>& shown() const { return shown_; }

    // Whether the form's texts differ from what was loaded.
    bool hasChanges(const FormTexts& texts) const;
    // The file as it was read, if one was (for the check of what it holds).
    const std::string* loadedText() const { return loadedText_.get(); }

private:
    friend struct SessionBuilder; // in the source: builds sessions, and saves from them

    const RecordKind* kind_;
    std::string fileName_;
    bool isNew_ = false;
    bool loadFailed_ = false;
    std::vector<Field> fields_;                     // one per row of the table
    std::vector<yaml::Value> keys_;                 // each row's key as loaded (for its comments)
    std::vector<yaml::Value> otherKeys_;            // keys and values alternating, as loaded
    std::vector<FieldShown> shown_;                 // every widget's content after the load
    std::shared_ptr<const std::string> loadedText_; // the file as read, for changes in place
    std::shared_ptr<const yaml::Document> loadedDocument_;     // and what it read as
    std::shared_ptr<const yaml::SourceDocument> loadedSource_; // where its nodes stand
    // It gives a key twice: its load said that a save keeps only the last
    // value, so a save writes the whole record.
    bool duplicateKeys_ = false;
    std::shared_ptr<const yaml::Comments> comments_; // the file's, written back with it
};

struct SessionLoad {
    bool applies = false; // false: the name is not in the list
    RecordSession session;
    std::optional<yaml::ReadError> failure; // the file could not be loaded: the fields are empty
    bool rootNotMapping = false;            // ... because its root is not a mapping
    // Keys the file gives twice: the fields show, and a save keeps, the last value.
    std::vector<yaml::DuplicateKey> duplicateKeys = {};
    // A load in the table's order that stopped: why, and the widgets it did
    // not reach, which keep what they held.
    std::optional<LoadStop> stop = {};
    std::vector<std::size_t> unreached = {};
};

// What picking `fileName` from the kind's file box does (`reador1` for
// equipment): a new file's defaults for the head entry, else the file's
// values.
SessionLoad openRecord(const RecordKind& kind, std::string_view fileName,
                       const GrowingNameList& list, const ContentCatalogue& catalogue);

// The same for a text already read.
SessionLoad openRecordText(const RecordKind& kind, std::string_view fileName,
                           std::string_view bytes, const ContentCatalogue& catalogue);

// Why the form cannot be saved as it stands. Nothing is written.
struct SaveRefusal {
    enum class Reason {
        BadName,       // `nameProblem`
        WrongKind,     // the text of `field` no longer reads as `expected`
        BadYaml,       // the YAML of `field` does not read: `readError`
        OtherNotKeys,  // the other-keys box holds no mapping
        OtherKeyTaken, // the other-keys box names `key`, which has a widget of its own
        Unwritable,    // the record cannot be written: `writeError`
        LinkOutside,   // the file or its folder is `link`, which leads out of the content tree
    };
    SaveRefusal(Reason why, std::size_t at) : reason(why), field(at) {}

    Reason reason;
    std::size_t field; // the row of the kind's table
    std::optional<FileNameProblem> nameProblem;
    yaml::ValueKind expected = yaml::ValueKind::String;
    std::optional<yaml::ReadError> readError;
    std::optional<yaml::WriteError> writeError;
    std::optional<kestrune::LinkOutside> link;
    std::string key;
};

// What the user must agree to before a save goes ahead.
struct SaveQuestions {
    bool createFolder = false;     // the kind's folder does not exist
    bool overwriteUnread = false;  // the file exists, but this panel did not load it, or the
                                   // name typed differs from the file's in case only
    bool overwriteChanged = false; // the file changed on disk since this panel loaded it
    // The changes cannot be written into the file as it stands, for this
    // reason: the whole file is written in the module's form instead.
    std::optional<yaml::InPlaceProblem> rewriteWhole = std::nullopt;
};

// A save worked out and not yet written.
struct SavePlan {
    std::filesystem::path folder;
    std::filesystem::path file;
    std::string fileName;
    yaml::Value record;
    std::string bytes;
    SaveQuestions questions;
    bool listed = false; // the name is in the panel's list: the notice says "existing"
    // The file as loaded, saved without changes: left as it is when it
    // still holds these bytes.
    bool keepsUnchanged = false;
    // What `bytes` read as, where the save worked it out: the form reloads
    // from it without reading them again.
    std::shared_ptr<const yaml::Document> readBack;
    std::shared_ptr<const yaml::SourceDocument> readBackSource;
    // The file holds, as the plan read it, the bytes the session loaded
    // (loadedText()): what a save replaces, where nothing was asked.
    bool unchangedSinceLoad = false;
};

// Works out the save of the form's texts to the file its file box names
// (`rorw1` for equipment, with commitSave): a name that differs from an
// existing file's in case only names that file. Whether the file counts as
// existing is decided by `list`. A kind that does not ask gets no questions.
// A kind that keeps every key, saving the file it loaded, changes only what
// the user changed in the file as read, every other byte kept; a new file,
// or one the changes cannot be made in, is written in the module's form.
Expected<SavePlan, SaveRefusal> planSave(const RecordSession& session, const FormTexts& texts,
                                         const GrowingNameList& list,
                                         const ContentCatalogue& catalogue);

struct SessionSave {
    enum class Result { Overwritten, Created, WriteFailed };
    Result result = Result::WriteFailed;
    std::filesystem::path file;
    std::optional<platform::FileError> writeError;
};

// Writes a plan, creating the folder first when it is missing, and removes
// what earlier saves of the file left behind when killed. A kind that keeps
// every key leaves a file that holds the plan's bytes already untouched. A
// new name is then the caller's to add to its list.
SessionSave commitSave(const SavePlan& plan);

// What the form shows after a save: the file as the plan wrote it.
SessionLoad openSaved(const RecordKind& kind, const SavePlan& plan,
                      const ContentCatalogue& catalogue);

// The elements a box of lines holds, as a save writes them: one a line,
// blank lines as empty strings, a final line break ignored.
std::vector<std::string> linesOf(std::string_view text);

// The value a field's text stands for, for a field without a loaded value:
// the table's default for the new file.
std::optional<yaml::Value> defaultValueOf(const FieldSpec& field);

} // namespace kestrune
